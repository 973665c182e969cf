#pragma once
// What the gallery checks on every picture it takes: texts that do not fit their widget (a label
// or button cuts them at an edge, a line edit scrolls them; or a layout out of room squeezes
// them), texts a sibling widget covers or a holding widget cuts, open
// lists of combo boxes that cut or scroll their entries though they fit on the screen, texts
// left in English in a translated run, characters no installed font can draw, and compiled-in
// resources that a widget, a style sheet or the code asked for but that do not load.

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace gallery {

struct Finding {
    QString kind;    // "cut off", "overlapped", "clipped", "touches its edge", "list cut", "untranslated",
                     // "no glyph", "missing resource",
                     // "no focus mark", "square focus frame", "faint focus mark"; "elided" is a note
    QString where;   // the widget, as Class#objectName under its window
    QString text;
    QString detail;

    bool failing() const { return kind != QLatin1String("elided"); }
    bool operator==(const Finding& o) const { return kind == o.kind && where == o.where && text == o.text; }
};

// The texts of one translation: which visible texts are the translation's own, which are the
// English sources it translates differently, and which it does not know at all.
class TextCatalog {
public:
    bool load(const QString& tsPath, QString* error);
    bool isLoaded() const { return m_loaded; }
    // Empty when the text belongs to the translation, else why not.
    QString judge(const QString& text) const;

private:
    bool m_loaded = false;
    QSet<QString> m_translations;
    QSet<QString> m_sources;  // sources whose translation differs from them
    QList<QRegularExpression> m_translationPatterns;
    QList<QRegularExpression> m_sourcePatterns;
};

struct CheckContext {
    const TextCatalog* catalog = nullptr;  // null in the English run
    QSet<QString> dataTexts;               // texts a page shows as data (a folder, a typed message)
};

// Checks the visible widgets of the tree under root.
QList<Finding> checkWidgets(QWidget* root, const CheckContext& context);

// Counts every compiled-in resource ":/res/..." that anything opens from now on.
void watchResources();
// The resources opened since the last call, and those the style sheets reaching root name,
// that are missing or, for images, do not decode. root may be null.
QList<Finding> checkResources(QWidget* root);

} // namespace gallery
