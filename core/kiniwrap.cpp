#include "kiniwrap.h"

#include "sysapi/savedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <unordered_set>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// UTF-16 in host order unless a byte-order mark says otherwise; stops at the first zero unit.
QString decodeUtf16(const QByteArray& data)
{
    const qsizetype count = data.size() / 2;
    QString text;
    text.reserve(count);
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    bool swap = false;
    qsizetype i = 0;
    if (count > 0) {
        const char16_t first = qFromUnaligned<char16_t>(bytes);
        if (first == 0xFEFF) {
            i = 1;
        } else if (first == 0xFFFE) {
            swap = true;
            i = 1;
        }
    }
    for (; i < count; ++i) {
        char16_t unit = qFromUnaligned<char16_t>(bytes + 2 * i);
        if (swap)
            unit = qbswap(unit);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

// A file kept with the user's dotfiles and linked here stays where it is: saves write through
// the link.
constexpr sysapi::files::Links kLinks = sysapi::files::Links::Follow;

// The file holds a password hash and the user's habits: nobody but its owner reads it.
constexpr mode_t kPrivateBits = S_IRWXU;

// A replaced file of the user's keeps its owner's permissions and loses everyone else's; a new
// one, also one that takes the place of another user's file, is 0600.
mode_t savedMode(const QString& target, const QFileInfo& existing, bool* ok)
{
    *ok = true;
    if (!existing.exists())
        return S_IRUSR | S_IWUSR;
    struct stat st {};
    *ok = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    return st.st_uid == ::geteuid() ? st.st_mode & kPrivateBits : S_IRUSR | S_IWUSR;
}

// True when target already holds exactly bytes: a save then has nothing to write. Its
// permissions are still made owner-only.
bool alreadyHolds(const QString& target, const QByteArray& bytes)
{
    if (!sysapi::files::holds(target, bytes))
        return false;
    const QByteArray native = QFile::encodeName(target);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(native.constData(), st.st_mode & kPrivateBits) == 0;
}

// A stored number, or the default for text that is none.
int intOr(const QString* text, int defaultValue)
{
    if (!text)
        return defaultValue;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : defaultValue;
}

// The lines of the text format: every measure of the saved text and the text itself come from
// these two.
void appendHeader(QString& text, const QString& section)
{
    text += QLatin1Char('[') + section + QLatin1String("]\n");
}

void appendLine(QString& text, const QString& key, const QString& value)
{
    text += key + QLatin1Char('=') + value + QLatin1Char('\n');
}

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

} // namespace

// One shared copy of each text a parse meets: the sections of a file's thousands of monitors
// repeat the same key names and the same few values, and a copy shared costs no allocation.
class KIniWrap::SharedTexts {
public:
    QString get(QStringView text)
    {
        const auto it = m_texts.find(text);
        return it != m_texts.end() ? *it : *m_texts.insert(text.toString()).first;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> m_texts;
};

bool KIniWrap::IsStorable(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == 0)
            return false;
    }
    return true;
}

int KIniWrap::RemoveStaleTemporaries(const QString& path)
{
    return sysapi::files::removeLeftovers(path, kLinks);
}

bool KIniWrap::LoadFile(const QString& path, int encoding, QString* notRead, std::optional<QByteArray>* bytes)
{
    Clear();
    QString why;
    QByteArray data;
    const bool loaded = LoadFileToBuffer(path, data, &why);
    const bool parsed = loaded && parse(data, encoding);
    if (loaded && !parsed && m_sections.isEmpty())
        why = whyNothingRead(data, encoding);
    if (notRead)
        *notRead = why;
    if (bytes)
        *bytes = loaded ? std::optional(data) : std::nullopt;
    return parsed;
}

bool KIniWrap::HoldsNoText(const QByteArray& data, int encoding)
{
    return data.isEmpty() || (encoding == Utf8 && kUtf8Mark.startsWith(data));
}

bool KIniWrap::parse(const QByteArray& data, int encoding)
{
    if (data.size() < 3)
        return false;

    QString text;
    switch (encoding) {
    case Local8Bit:
        text = QString::fromLocal8Bit(data);
        break;
    case Utf8:
        text = QString::fromUtf8(data);
        break;
    case Utf16:
        text = decodeUtf16(data);
        break;
    default:
        return false;
    }
    if (text.isEmpty())
        return false;

    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Parse(text);
}

QString KIniWrap::whyNothingRead(const QByteArray& data, int encoding)
{
    if (HoldsNoText(data, encoding))
        return QStringLiteral("it is empty");
    // Settings are text: a zero byte, or for UTF-8 bytes that are none of it, tell another kind
    // of file (or one damaged past reading).
    bool text = encoding == Utf16 || !data.contains('\0');
    if (text && encoding == Utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(data);
        text = !decoder.hasError() && !decoded.isEmpty();
    }
    return text ? QStringLiteral("it holds no line of settings") : QStringLiteral("it is not text");
}

bool KIniWrap::LoadFileToBuffer(const QString& path, QByteArray& data, QString* why)
{
    data.clear();
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString tooLarge = QStringLiteral("it is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024));
    // Devices, pipes and folders are refused before opening: reading them could block or never end.
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(QString());
    if (const QString kind = sysapi::files::notARegularFile(path); !kind.isEmpty())
        return refuse(kind);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    const qint64 size = file.size();
    if (size > kMaxFileSize)
        return refuse(tooLarge);
    data.resize(qsizetype(size));
    const qint64 got = file.read(data.data(), size);
    if (got < 0) {
        data.clear();
        return refuse(file.errorString());
    }
    data.resize(qsizetype(got));
    // The file may have grown since its size was taken: never take more than one byte past the limit.
    char more = 0;
    if (file.read(&more, 1) == 1) {
        data += more;
        data += file.read(kMaxFileSize + 1 - data.size());
        if (data.size() > kMaxFileSize) {
            data.clear();
            return refuse(tooLarge);
        }
    }
    if (why)
        why->clear();
    return true;
}

void KIniWrap::Clear()
{
    m_sections.clear();
    m_currentSection.clear();
    m_endsWithinLine = false;
    m_sectionsInOrder = true;
    m_unfinishedKey.clear();
    m_lastHeader.clear();
}

void KIniWrap::DropUnfinishedLine()
{
    const auto section = m_sections.find(m_currentSection.toLower());
    if (m_endsWithinLine && !m_unfinishedKey.isEmpty() && section != m_sections.end()) {
        section->remove(m_unfinishedKey);
        // As a parse leaves a header without keys.
        if (section->isEmpty())
            m_sections.erase(section);
    }
    m_unfinishedKey.clear();
}

bool KIniWrap::Parse(const QString& text)
{
    if (text.isEmpty())
        return false;
    const qsizetype start = text.indexOf(QLatin1Char('['));
    if (start < 0)
        return false;

    bool allRead = true;
    Section* current = nullptr;
    SharedTexts texts;
    qsizetype pos = start;
    m_endsWithinLine = false;
    m_sectionsInOrder = true;
    m_unfinishedKey.clear();
    m_lastHeader.clear();
    while (pos < text.size()) {
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), pos);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        const QStringView line = QStringView(text).sliced(pos, end - pos);
        pos = end;
        // A line we cannot read is skipped, so a stray hand edit does not cost the rest of the file.
        const bool read = processLine(line, current, texts);
        if (!read)
            allRead = false;
        if (feed < 0 && !line.trimmed().isEmpty()) {
            m_endsWithinLine = true;
            QStringView section;
            QStringView key;
            QStringView value;
            if (read && parseLine(line.trimmed(), section, key, value) && !key.isEmpty())
                m_unfinishedKey = key.toString().toLower();
        }
    }
    return allRead;
}

bool KIniWrap::GetLine(const QString& text, QString& line)
{
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed < 0) {
        line = text;
        return true;
    }
    line = text.left(feed + 1);
    return false;
}

bool KIniWrap::ProcessLine(QString& line)
{
    line = line.trimmed();
    Section* current = nullptr;
    SharedTexts texts;
    return processLine(line, current, texts);
}

bool KIniWrap::processLine(QStringView line, Section*& current, SharedTexts& texts)
{
    line = line.trimmed();
    if (line.isEmpty())
        return true;
    QStringView section;
    QStringView key;
    QStringView value;
    if (!parseLine(line, section, key, value)) {
        // A broken header: its keys must not land in the section before it.
        if (line.startsWith(QLatin1Char('['))) {
            m_currentSection.clear();
            current = nullptr;
        }
        return false;
    }
    if (!section.isEmpty()) {
        m_currentSection = section.toString();
        QString name = m_currentSection.toLower();
        if (!m_lastHeader.isEmpty() && name <= m_lastHeader)
            m_sectionsInOrder = false;
        m_lastHeader = std::move(name);
        current = nullptr;
        return true;
    }
    // Every key belongs to a named section; one without cannot be written back readably.
    if (m_currentSection.isEmpty() || !IsStorable(key) || !IsStorable(value))
        return false;
    // The section is looked up once for all its keys, and keys in the order a save writes them
    // go in at the end without a search: a file lists thousands of monitors.
    if (!current)
        current = &m_sections[m_currentSection.toLower()];
    current->insert(current->cend(), texts.get(key).toLower(), texts.get(value));
    return true;
}

bool KIniWrap::ParseLine(QString& line, QString& section, QString& key, QString& value)
{
    QStringView sectionText;
    QStringView keyText;
    QStringView valueText;
    const bool parsed = parseLine(line, sectionText, keyText, valueText);
    section = sectionText.toString();
    key = keyText.toString();
    value = valueText.toString();
    return parsed;
}

bool KIniWrap::parseLine(QStringView line, QStringView& section, QStringView& key, QStringView& value)
{
    section = {};
    key = {};
    value = {};
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
        section = line.sliced(1, line.size() - 2).trimmed();
        return !section.isEmpty() && IsStorable(section);
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = line.first(eq).trimmed();
    value = line.sliced(eq + 1).trimmed();
    return !key.isEmpty();
}

bool KIniWrap::AddItem(QString& section, QString& key, const QString& value)
{
    // What a save could not write back as the same one line is refused here too.
    if (!IsStorable(section) || !IsStorable(key) || !IsStorable(value))
        return false;
    section = section.toLower();
    key = key.toLower();
    m_sections[section][key] = value;
    return true;
}

const QString* KIniWrap::find(const QString& section, const QString& key) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.constEnd())
        return nullptr;
    const auto k = s->constFind(key.toLower());
    if (k == s->constEnd())
        return nullptr;
    return &k.value();
}

bool KIniWrap::store(const QString& section, const QString& key, const QString& value)
{
    if (!IsStorable(section) || !IsStorable(key) || !IsStorable(value))
        return false;
    m_sections[section.toLower()][key.toLower()] = value;
    return true;
}

int KIniWrap::Read(const QString& section, const QString& key, int defaultValue) const
{
    return intOr(find(section, key), defaultValue);
}

int KIniWrap::Read(const Section& section, const QString& key, int defaultValue)
{
    const auto k = section.constFind(key.toLower());
    return intOr(k != section.cend() ? &k.value() : nullptr, defaultValue);
}

unsigned int KIniWrap::Read(const QString& section, const QString& key, unsigned int defaultValue) const
{
    const QString* text = find(section, key);
    if (!text || text->startsWith(QLatin1Char('-')))
        return defaultValue;
    bool ok = false;
    const uint value = text->toUInt(&ok, 10);
    return ok ? value : defaultValue;
}

QString KIniWrap::Read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* text = find(section, key);
    return text ? *text : defaultValue;
}

QString KIniWrap::Read(const QString& section, const QString& key, const char* defaultValue) const
{
    return Read(section, key, QString::fromUtf8(defaultValue));
}

double KIniWrap::Read(const QString& section, const QString& key, double defaultValue) const
{
    const QString text = Read(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    return text.toDouble();
}

int KIniWrap::Read(const QString& section, const QString& key, QByteArray& data) const
{
    const QString* text = find(section, key);
    if (!text)
        return 0;
    const qsizetype half = text->size() / 2;
    data.resize(half);
    if (!StringToBinary(*text, data))
        return 0;
    return int(half);
}

bool KIniWrap::Write(const QString& section, const QString& key, int value)
{
    return store(section, key, QString::number(value));
}

bool KIniWrap::Write(const QString& section, const QString& key, unsigned int value)
{
    return store(section, key, QString::number(value));
}

bool KIniWrap::Write(const QString& section, const QString& key, double value)
{
    return store(section, key, QString::number(value, 'f', 6));
}

bool KIniWrap::Write(const QString& section, const QString& key, const QString& value)
{
    return store(section, key, value);
}

bool KIniWrap::Write(const QString& section, const QString& key, const char* value)
{
    return Write(section, key, QString::fromUtf8(value));
}

bool KIniWrap::Write(const QString& section, const QString& key, const QByteArray& data)
{
    QString text;
    BinaryToString(data, text);
    return store(section, key, text);
}

bool KIniWrap::DeleteKey(const QString& section, const QString& key)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    const auto s = m_sections.find(section.toLower());
    if (s != m_sections.end())
        s->remove(key.toLower());
    return true;
}

bool KIniWrap::DeleteSection(const QString& section)
{
    if (section.isEmpty())
        return false;
    m_sections.remove(section.toLower());
    return true;
}

bool KIniWrap::ToString(QString& text) const
{
    text.clear();
    for (auto s = m_sections.cbegin(); s != m_sections.cend(); ++s) {
        appendHeader(text, s.key());
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            appendLine(text, k.key(), k.value());
    }
    return true;
}

qint64 KIniWrap::SavedSize(int encoding) const
{
    const std::optional<QByteArray> bytes = savedBytes(encoding, nullptr);
    return bytes ? bytes->size() : -1;
}

qint64 KIniWrap::Utf8SectionSize(const QString& section) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.cend())
        return 0;
    QString text;
    appendHeader(text, s.key());
    for (auto k = s->cbegin(); k != s->cend(); ++k)
        appendLine(text, k.key(), k.value());
    return text.toUtf8().size();
}

qint64 KIniWrap::Utf8KeySize(const QString& section, const QString& key) const
{
    const QString* value = find(section, key);
    if (!value)
        return 0;
    QString text;
    appendLine(text, key.toLower(), *value);
    return text.toUtf8().size();
}

std::optional<QByteArray> KIniWrap::savedBytes(int encoding, QString* why) const
{
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QString text;
    ToString(text);
    switch (encoding) {
    case Local8Bit:
        return text.toLocal8Bit();
    case Utf8:
        return kUtf8Mark + text.toUtf8();
    case Utf16: {
        QByteArray bom("\xFF\xFE", 2);
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            bom = QByteArray("\xFE\xFF", 2);
        // A zero unit would end the text for the reader.
        if (text.contains(QChar(0)))
            return refuse(QStringLiteral("the text holds a zero character"));
        return bom + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    default:
        // An unknown encoding would leave an empty file behind: keep the old one.
        return refuse(QStringLiteral("unknown encoding %1").arg(encoding));
    }
}

bool KIniWrap::SaveFile(const QString& path, int encoding, QString* error, QByteArray* written) const
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    const std::optional<QByteArray> saved = savedBytes(encoding, &why);
    if (!saved)
        return refuse(why);
    const QByteArray& bytes = *saved;

    // What the reader would refuse is not written: the next start would lose every setting.
    if (bytes.size() > kMaxFileSize)
        return refuse(QStringLiteral("the text is larger than the reader accepts"));

    const QString target = sysapi::files::fileToReplace(path, kLinks);
    if (target.isEmpty())
        return refuse(qt_error_string(ELOOP));
    // Only a regular file is ever replaced: renaming over a device or a folder would destroy it.
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isFile())
        return refuse(QStringLiteral("%1 is not a regular file").arg(target));
    // A file the user made read-only stays as it is, as they asked.
    if (!sysapi::files::keptReadOnly(target).isEmpty())
        return refuse(QStringLiteral("it is read-only"));

    const auto done = [&] {
        if (written)
            *written = bytes;
        return true;
    };
    if (alreadyHolds(target, bytes))
        return done();
    bool modeKnown = false;
    const mode_t mode = savedMode(target, existing, &modeKnown);
    if (!modeKnown)
        return refuse(qt_error_string(errno));
    return sysapi::files::replace(target, kLinks, bytes, mode, error) && done();
}

bool KIniWrap::StringToBinary(const QString& text, QByteArray& data)
{
    if (text.size() % 2 != 0 || data.size() < text.size() / 2)
        return false;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        if (!isHexDigit(text.at(i)) || !isHexDigit(text.at(i + 1)))
            return false;
        data[i / 2] = char(text.mid(i, 2).toInt(nullptr, 16) & 0xff);
    }
    return true;
}

bool KIniWrap::BinaryToString(const QByteArray& data, QString& text)
{
    text = QString::fromLatin1(data.toHex());
    return true;
}
