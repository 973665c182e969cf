#include "iconbutton.h"

IconButton::IconButton(QWidget* parent)
    : QPushButton(parent)
{
    // A focused button draws its icon's active image, the pressed one: it would stay lit on
    // every other page.
    setFocusPolicy(Qt::NoFocus);
}

IconButton::~IconButton() = default;

void IconButton::spacedText(const QString& text)
{
    setText(QString(spacing / 4, QLatin1Char(' ')) + text);
}
