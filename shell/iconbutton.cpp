#include "iconbutton.h"

IconButton::IconButton(QWidget* parent)
    : QPushButton(parent)
{
}

IconButton::~IconButton() = default;

void IconButton::spacedText(const QString& text)
{
    setText(QString(spacing / 4, QLatin1Char(' ')) + text);
}
