#include "checks.h"

#include "controls/lineedittext.h"
#include "tests/common/openlist.h"
#include "tests/common/tsfile.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollBar>
#include <QResource>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include <private/qabstractfileengine_p.h>

#include <algorithm>

namespace gallery {
namespace {

// A text may overhang its box by this much before it counts as cut off (anti-aliasing, rounding).
constexpr int kSlack = 1;
constexpr int kToolButtonSheetExtra = 3;
// A text under an icon in a framed box keeps this far from either side: the border and a gap.
constexpr int kEdgeClearance = 6;

bool hasLetters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A value with at most a one-letter unit ("6500K", "80%", "24:10") is data, not words.
bool isValue(const QString& text)
{
    const bool digit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return !hasLetters(text) || (digit && std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) <= 1);
}

bool isRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QString plainText(const QString& text, bool rich)
{
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The text a button shows: "&&" is an ampersand, a single "&" marks the mnemonic.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int linesWidth(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = qMax(width, fm.horizontalAdvance(line));
    return width;
}

// The widget under its window, as Class#objectName, leaving out the middle of deep trees.
QString where(const QWidget* widget)
{
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            part += QLatin1Char('#') + w->objectName();
        parts.prepend(part);
        if (w->isWindow())
            break;
    }
    if (parts.size() > 4)
        parts = QStringList{parts.first(), QStringLiteral("…"), parts.at(parts.size() - 2), parts.last()};
    return parts.join(QStringLiteral(" > "));
}

Finding cutOff(const QWidget* w, const QString& text, int need, int room, const char* axis = "wide")
{
    return {QStringLiteral("cut off"), where(w), text,
            QStringLiteral("needs %1 px, has %2 px %3").arg(need).arg(room).arg(QLatin1String(axis))};
}

// --- Does each text fit ------------------------------------------------------------------

// The box QLabel lays its text out in: contents, margin, and the indent a framed label gets.
QRect labelTextRect(const QLabel* label)
{
    QRect r = label->contentsRect();
    const int margin = label->margin();
    r.adjust(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth())
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    return r;
}

// The size the label's text takes when laid out in box.
QSize labelTextNeed(const QLabel* label, const QRect& box)
{
    const QString text = label->text();
    const QFontMetrics fm = label->fontMetrics();
    if (isRichText(label)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(box.width());
        return {qCeil(doc.idealWidth()), qCeil(doc.size().height())};
    }
    if (label->wordWrap())
        return fm.boundingRect(QRect(0, 0, box.width(), 100000), int(label->alignment()) | Qt::TextWordWrap, text).size();
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return {linesWidth(fm, text), lines * fm.height()};
}

// Whether the label draws a text the fit checks look at.
bool hasCheckedText(const QLabel* label)
{
    // A tip bubble sizes itself to its text and wraps at the screen's width.
    return !label->text().isEmpty() && label->pixmap().isNull() && !label->inherits("TipLabel");
}

// Whether the layout, or one nested in it, places w.
bool holds(QLayout* layout, const QWidget* w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && holds(item->layout(), w)))
            return true;
    }
    return false;
}

// The layout holding w gives it less than the least it takes: the layout is out of room.
bool squeezed(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow() || !parent->layout() || !holds(parent->layout(), w))
        return false;
    const QSize least = QWidgetItem(const_cast<QWidget*>(w)).minimumSize();
    return w->width() < least.width() || w->height() < least.height();
}

void checkLabel(const QLabel* label, QList<Finding>& out)
{
    if (!hasCheckedText(label))
        return;
    const QRect box = labelTextRect(label);
    const QFontMetrics fm = label->fontMetrics();
    const bool rich = isRichText(label);
    QSize need = labelTextNeed(label, box);
    const QString shown = plainText(label->text(), rich);
    // A label its layout holds at its measured minimum has just room for its text; one the layout
    // squeezes below it loses the end of its last glyph however little it is short, so its width
    // is measured to the fraction of a pixel and given no slack.
    const bool outOfRoom = squeezed(label);
    int slack = kSlack;
    if (outOfRoom) {
        slack = 0;
        if (!rich && !label->wordWrap()) {
            const QFontMetricsF fmf(label->font());
            qreal width = 0;
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                width = qMax(width, fmf.horizontalAdvance(line));
            need.setWidth(qCeil(width));
        }
    }
    if (need.width() > box.width() + slack)
        out << cutOff(label, shown, need.width(), box.width(), outOfRoom ? "wide, its layout out of room" : "wide");
    else if (need.height() > box.height() + kSlack + (label->wordWrap() || rich ? 0 : fm.descent()))
        out << cutOff(label, shown, need.height(), box.height(), "high");
}

void checkButton(const QAbstractButton* button, QList<Finding>& out)
{
    const QString text = withoutMnemonic(button->text());
    if (text.isEmpty())
        return;
    const QFontMetrics fm = button->fontMetrics();
    const int textWidth = linesWidth(fm, text);
    const QString className = QString::fromLatin1(button->metaObject()->className());

    // Buttons that paint their own text, in the box they paint it in.
    if (className == QLatin1String("Switch")) {
        // The switch elides its text on purpose; a shortened one is worth a look, not a failure.
        if (button->width() < button->sizeHint().width())
            out << Finding{QStringLiteral("elided"), where(button), text,
                           QStringLiteral("needs %1 px, has %2 px").arg(button->sizeHint().width()).arg(button->width())};
        return;
    }
    int room = -1;
    if (className == QLatin1String("PaintedPushButton"))
        room = button->width() - 2 * button->property("horizontalPadding").toInt();
    else if (className == QLatin1String("SkipWaitButton"))
        room = button->width() - 36;   // it keeps 18 px clear on either side of its text

    const QStyle* style = button->style();
    int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (room < 0) {
        if (const auto* push = qobject_cast<const QPushButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            opt.icon = push->icon();
            opt.iconSize = push->iconSize();
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->menu())
                opt.features |= QStyleOptionButton::HasMenu;
            if (push->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
        } else if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            const bool check = qobject_cast<const QCheckBox*>(button);
            room = style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button)
                       .width();
        } else if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            // Room is what the style wants around the label; the label is text and icon side by side
            // or stacked. A style sheet that styles a tool button adds 3 px to its size hint that it
            // never paints in, so a button held at its sheet's size is not short by them; a sheet
            // that fixes the size leaves the text out of the hint, so the text counts by itself.
            const bool sheet = qstrcmp(tool->style()->metaObject()->className(), "QStyleSheetStyle") == 0;
            const bool stacked = tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
            const int need = std::max(tool->sizeHint().width() - (sheet ? kToolButtonSheetExtra : 0),
                                      stacked ? textWidth : textWidth + iconWidth);
            if (tool->width() + kSlack < need)
                out << cutOff(tool, text, need, tool->width());
            else if (sheet && stacked && textWidth + 2 * kEdgeClearance > tool->width())
                out << Finding{QStringLiteral("touches its edge"), where(tool), text,
                               QStringLiteral("%1 px of text in a %2 px box").arg(textWidth).arg(tool->width())};
            return;
        } else {
            room = button->width();
        }
    }
    const int need = textWidth + iconWidth;
    if (need > room + kSlack)
        out << cutOff(button, text, need, room);
}

void checkCombo(const QComboBox* combo, QList<Finding>& out)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = text;
    opt.currentIcon = combo->itemIcon(combo->currentIndex());
    opt.iconSize = combo->iconSize();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const int need = combo->fontMetrics().horizontalAdvance(text) + (opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4);
    if (need > field.width() + kSlack)
        out << cutOff(combo, text, need, field.width());
}

// A line edit scrolls a text wider than the room between its padding and the buttons of its
// actions: the start or the end of it no longer shows.
void checkLineEdit(const QLineEdit* edit, QList<Finding>& out)
{
    const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (text.isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    const int need = lineedittext::need(edit, text);
    const int room = lineedittext::room(edit);
    if (need > room)
        out << cutOff(edit, text, need, room, "wide, so it scrolls");
}

// The combo box whose open list w is, if it is one.
const QComboBox* listOwner(const QWidget* w)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(w);
    const auto* combo = view ? qobject_cast<const QComboBox*>(view->window()->parentWidget()) : nullptr;
    return combo && combo->view() == view ? combo : nullptr;
}

// An open list that fits on the screen shows every entry whole, without scrolling.
void checkList(const QComboBox* combo, QList<Finding>& out)
{
    const openlist::Shown shown = openlist::shown(combo);
    if (!shown.fits() || shown.allWhole())
        return;
    const int cut = shown.firstCut >= 0 ? shown.firstCut : combo->count() - 1;
    out << Finding{QStringLiteral("list cut"), where(combo), combo->itemText(cut),
                   QStringLiteral("%1 of %2 entries show whole%3; all need %4 px, the screen has %5 px")
                       .arg(shown.whole)
                       .arg(shown.entries)
                       .arg(shown.scrolls ? QStringLiteral(" and the list scrolls") : QString())
                       .arg(shown.need)
                       .arg(shown.room)};
}

void checkFits(const QWidget* w, QList<Finding>& out)
{
    if (const QComboBox* owner = listOwner(w))
        checkList(owner, out);
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        checkLabel(label, out);
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        checkButton(button, out);
    else if (const auto* combo = qobject_cast<const QComboBox*>(w))
        checkCombo(combo, out);
    else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        checkLineEdit(edit, out);
}

// The gallery's own captions and frames, named "gallery...".
bool isGalleryOwn(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("gallery"));
}

// --- Does each text show whole where it sits -------------------------------------------

// Where the widget draws its text, in its own coordinates and within its own rect; empty when
// it draws none the checks look at.
QRect textArea(const QWidget* w)
{
    QRect area;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (!hasCheckedText(label))
            return {};
        const QRect box = labelTextRect(label);
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        area = QStyle::alignedRect(Qt::LeftToRight, align, labelTextNeed(label, box), box);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return {};
        const int need = linesWidth(button->fontMetrics(), text) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            const bool check = qobject_cast<const QCheckBox*>(button);
            const QRect contents = button->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, button);
            area = QRect(contents.left(), contents.top(), need, contents.height());
        } else if (qobject_cast<const QPushButton*>(button)) {
            area = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(need, button->fontMetrics().height()),
                                       button->rect());
        } else {
            area = button->rect();   // a switch or a tool button: text and mark together
        }
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        if (combo->currentText().isEmpty())
            return {};
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        area = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (edit->text().isEmpty() && edit->placeholderText().isEmpty())
            return {};
        area = edit->rect();
    }
    return area.intersected(w->rect());
}

// The axes along which a scroll area's viewport shows part of its contents on purpose.
Qt::Orientations scrolledAxes(const QWidget* w)
{
    const auto* area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    if (!area || area->viewport() != w)
        return {};
    Qt::Orientations axes;
    if (area->horizontalScrollBar()->maximum() > 0)
        axes |= Qt::Horizontal;
    if (area->verticalScrollBar()->maximum() > 0)
        axes |= Qt::Vertical;
    return axes;
}

// How far rect reaches past room, along the axes that are not scrolled; 0 when inside.
int overhang(const QRect& rect, const QRect& room, Qt::Orientations scrolled)
{
    int past = 0;
    if (!(scrolled & Qt::Horizontal))
        past = std::max({past, room.left() - rect.left(), rect.right() - room.right()});
    if (!(scrolled & Qt::Vertical))
        past = std::max({past, room.top() - rect.top(), rect.bottom() - room.bottom()});
    return past;
}

// A text shows whole only where no sibling of its widget (or of a widget holding it) lies over
// or under it, and where every widget holding it has room for it: a layout out of room lets a
// row run past its parent, and a widget placed by hand may cover the text beside it.
void checkRoom(const QWidget* w, const QWidget* root, QList<Finding>& out)
{
    const QRect area = textArea(w);
    if (area.isEmpty())
        return;
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = plainText(label->text(), isRichText(label));
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = withoutMnemonic(button->text());
    else if (const auto* combo = qobject_cast<const QComboBox*>(w))
        text = combo->currentText();
    else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();

    QRect shown = area;   // the part of the text in view so far, in held's coordinates
    for (const QWidget* held = w; held != root && !held->isWindow(); held = held->parentWidget()) {
        const QWidget* parent = held->parentWidget();
        if (!parent)
            break;
        QRect inParent = shown.translated(held->pos());
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (!sibling || sibling == held || sibling->isWindow() || !sibling->isVisibleTo(root) || isGalleryOwn(sibling))
                continue;
            const QRect shared = sibling->geometry().intersected(inParent);
            if (shared.width() > kSlack && shared.height() > kSlack) {
                out << Finding{QStringLiteral("overlapped"), where(w), text,
                               QStringLiteral("%1 px of it lie under %2").arg(shared.width()).arg(where(sibling))};
                return;
            }
        }
        const QRect room = parent->rect();
        const Qt::Orientations scrolled = scrolledAxes(parent);
        const int past = overhang(inParent, room, scrolled);
        if (past > kSlack) {
            out << Finding{QStringLiteral("clipped"), where(w), text,
                           QStringLiteral("runs %1 px past %2").arg(past).arg(where(parent))};
            return;
        }
        // What a scroll area shows of it is all the widgets further out hold.
        if (scrolled & Qt::Horizontal) {
            inParent.setLeft(qMax(inParent.left(), room.left()));
            inParent.setRight(qMin(inParent.right(), room.right()));
        }
        if (scrolled & Qt::Vertical) {
            inParent.setTop(qMax(inParent.top(), room.top()));
            inParent.setBottom(qMin(inParent.bottom(), room.bottom()));
        }
        if (inParent.isEmpty())
            return;
        shown = inParent;
    }
}

// --- Which texts a person meets ----------------------------------------------------------

struct ShownText {
    QString text;     // as the code set it (rich text as markup, mnemonics kept)
    QString visible;  // what is drawn
};

QList<ShownText> shownTexts(const QWidget* w)
{
    QList<ShownText> texts;
    auto add = [&texts](const QString& text, const QString& visible) {
        if (!text.isEmpty())
            texts << ShownText{text, visible};
    };
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        add(label->text(), plainText(label->text(), isRichText(label)));
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        add(button->text(), withoutMnemonic(button->text()));
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            add(combo->itemText(i), combo->itemText(i));
    } else if (const auto* menu = qobject_cast<const QMenu*>(w)) {
        for (const QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                add(action->text(), withoutMnemonic(action->text()));
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        add(edit->placeholderText(), edit->placeholderText());
        // What the user typed is theirs; a key sequence is named by Qt.
        if (edit->isReadOnly() && !w->inherits("CustomKeySequenceEdit"))
            add(edit->text(), edit->text());
    } else if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
        if (const QAbstractItemModel* model = header->model())
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i)) {
                    const QString text = model->headerData(i, header->orientation()).toString();
                    add(text, text);
                }
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        // The cells in view; a long list is sampled from its start.
        if (const QAbstractItemModel* model = view->model())
            for (int row = 0; row < qMin(model->rowCount(view->rootIndex()), 50); ++row)
                for (int column = 0; column < qMin(model->columnCount(view->rootIndex()), 10); ++column) {
                    const QString text = model->index(row, column, view->rootIndex()).data().toString();
                    add(text, text);
                }
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        add(plain->placeholderText(), plain->placeholderText());
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
        add(rich->placeholderText(), rich->placeholderText());
    }
    if (!w->toolTip().isEmpty())
        texts << ShownText{w->toolTip(), plainText(w->toolTip(), Qt::mightBeRichText(w->toolTip()))};
    return texts;
}

// Whether some installed font draws the character; the answer for each is kept.
bool drawable(char32_t c)
{
    static QHash<char32_t, bool> known;
    static QList<QRawFont> fonts;
    if (fonts.isEmpty()) {
        for (const QString& family : QFontDatabase::families()) {
            QFont font(family);
            font.setPixelSize(12);
            const QRawFont raw = QRawFont::fromFont(font);
            if (raw.isValid())
                fonts << raw;
        }
    }
    auto it = known.find(c);
    if (it == known.end()) {
        const bool found = std::any_of(fonts.cbegin(), fonts.cend(), [c](const QRawFont& f) { return f.supportsCharacter(c); });
        it = known.insert(c, found);
    }
    return *it;
}

void checkGlyphs(const QWidget* w, const ShownText& shown, QList<Finding>& out)
{
    QString missing;
    for (const char32_t c : shown.visible.toUcs4()) {
        if (c < 0x80 || QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format || drawable(c))
            continue;
        const QString s = QString::fromUcs4(&c, 1);
        if (!missing.contains(s))
            missing += s;
    }
    if (!missing.isEmpty()) {
        QStringList codes;
        for (const char32_t c : missing.toUcs4())
            codes << QStringLiteral("U+%1").arg(QString::number(quint32(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        out << Finding{QStringLiteral("no glyph"), where(w), shown.visible,
                       QStringLiteral("no installed font draws %1 (%2)").arg(missing, codes.join(QLatin1Char(' ')))};
    }
}

bool shownOnScreen(const QWidget* w, const QWidget* root)
{
    if (qobject_cast<const QMenu*>(w))
        return w == root;
    return w == root || (w->isVisibleTo(root) && w->width() > 0 && w->height() > 0);
}

} // namespace

// --- Translations ------------------------------------------------------------------------

namespace {

// "%1 min" matches "25 min"; the rest of the text must match as it stands.
QRegularExpression patternOf(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d+|n)"));
    QString pattern;
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pattern += QRegularExpression::escape(text.mid(at, m.capturedStart() - at)) + QStringLiteral("(.+?)");
        at = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(at));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool hasPlaceholder(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d+|n)"));
    return text.contains(placeholder);
}

} // namespace

bool TextCatalog::load(const QString& tsPath, QString* error)
{
    const TsFile file = TsFile::read(tsPath);
    if (!file.error.isEmpty()) {
        *error = file.error;
        return false;
    }
    for (const TsMessage& m : file.messages) {
        const QStringList translations = m.translations();
        for (const QString& t : translations) {
            if (t.trimmed().isEmpty())
                continue;
            m_translations.insert(t.trimmed());
            if (hasPlaceholder(t))
                m_translationPatterns << patternOf(t.trimmed());
        }
        if (!translations.contains(m.source)) {
            m_sources.insert(m.source.trimmed());
            if (hasPlaceholder(m.source))
                m_sourcePatterns << patternOf(m.source.trimmed());
        }
    }
    m_loaded = true;
    return true;
}

QString TextCatalog::judge(const QString& shown) const
{
    // Spaces around a text only place it.
    const QString text = shown.trimmed();
    if (isValue(text) || m_translations.contains(text))
        return {};
    if (m_sources.contains(text))
        return QStringLiteral("the English text; the translation has its own");
    for (const QRegularExpression& p : m_translationPatterns)
        if (p.match(text).hasMatch())
            return {};
    for (const QRegularExpression& p : m_sourcePatterns)
        if (p.match(text).hasMatch())
            return QStringLiteral("the English text; the translation has its own");
    return QStringLiteral("not in the translation file");
}

QList<Finding> checkWidgets(QWidget* root, const CheckContext& context)
{
    QList<Finding> out;
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : std::as_const(widgets)) {
        if (!shownOnScreen(w, root) || isGalleryOwn(w))
            continue;
        const qsizetype before = out.size();
        checkFits(w, out);
        if (out.size() == before)   // one finding a text is enough
            checkRoom(w, root, out);
        for (const ShownText& shown : shownTexts(w)) {
            checkGlyphs(w, shown, out);
            if (!context.catalog || context.dataTexts.contains(shown.text))
                continue;
            const QString why = context.catalog->judge(shown.text);
            if (!why.isEmpty())
                out << Finding{QStringLiteral("untranslated"), where(w), shown.visible, why};
        }
    }
    return out;
}

// --- Resources ---------------------------------------------------------------------------

namespace {

QMutex g_touchedLock;
QStringList g_touched;

// Sees every file name Qt opens and notes the compiled-in resources; opens nothing itself.
class ResourceWatcher : public QAbstractFileEngineHandler {
public:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    std::unique_ptr<QAbstractFileEngine> create(const QString& fileName) const override
    {
        note(fileName);
        return {};
    }
#else
    QAbstractFileEngine* create(const QString& fileName) const override
    {
        note(fileName);
        return nullptr;
    }
#endif

private:
    static void note(const QString& fileName)
    {
        if (!fileName.startsWith(QLatin1String(":/res/")))
            return;
        const QMutexLocker lock(&g_touchedLock);
        if (!g_touched.contains(fileName))
            g_touched << fileName;
    }
};

bool isImagePath(const QString& path)
{
    static const QStringList suffixes{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".svg"),
                                      QStringLiteral(".ico"), QStringLiteral(".icns"), QStringLiteral(".gif")};
    return std::any_of(suffixes.begin(), suffixes.end(), [&path](const QString& s) { return path.endsWith(s, Qt::CaseInsensitive); });
}

// Empty when the resource is there and, for an image, decodes.
QString resourceProblem(const QString& path)
{
    static QHash<QString, QString> known;
    auto it = known.find(path);
    if (it != known.end())
        return *it;
    QString problem;
    if (!QResource(path).isValid()) {
        problem = QStringLiteral("not compiled in");
    } else if (isImagePath(path)) {
        QImageReader reader(path);
        if (reader.read().isNull())
            problem = QStringLiteral("does not decode: %1").arg(reader.errorString());
    }
    known.insert(path, problem);
    return problem;
}

QStringList sheetReferences(QWidget* root)
{
    static const QRegularExpression ref(QStringLiteral(":/res/[^)'\"\\s;,]+"));
    QStringList sheets{qApp->styleSheet()};
    for (QWidget* w = root; w; w = w->parentWidget())
        sheets << w->styleSheet();
    for (QWidget* w : root->findChildren<QWidget*>())
        sheets << w->styleSheet();
    QStringList refs;
    for (const QString& sheet : std::as_const(sheets))
        for (auto it = ref.globalMatch(sheet); it.hasNext();)
            refs << it.next().captured();
    refs.removeDuplicates();
    return refs;
}

} // namespace

void watchResources()
{
    static ResourceWatcher watcher;
}

QList<Finding> checkResources(QWidget* root)
{
    QStringList opened;
    {
        const QMutexLocker lock(&g_touchedLock);
        opened.swap(g_touched);
    }
    // Higher-density variants ("name@2x.png") are looked for and are optional.
    static const QRegularExpression variant(QStringLiteral("@\\d+(\\.\\d+)?x\\.\\w+$"));
    QList<Finding> out;
    const QString rootName = root ? where(root) : QString();
    for (const QString& path : std::as_const(opened)) {
        if (path.contains(variant))
            continue;
        const QString problem = resourceProblem(path);
        if (!problem.isEmpty())
            out << Finding{QStringLiteral("missing resource"), QStringLiteral("opened while shooting"), path, problem};
    }
    if (root) {
        for (const QString& path : sheetReferences(root)) {
            const QString problem = resourceProblem(path);
            if (!problem.isEmpty())
                out << Finding{QStringLiteral("missing resource"), rootName + QStringLiteral(" (style sheet)"), path, problem};
        }
    }
    return out;
}

} // namespace gallery
