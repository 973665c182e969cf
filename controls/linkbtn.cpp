/*
 * Looks like an underlined, coloured hyperlink with no frame or background and turns darker on
 * hover. It takes no keyboard focus and its style sheet draws no focus outline.
 */
#include "linkbtn.h"

LinkBtn::LinkBtn(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral(
        "QPushButton {     border: none;     outline: none;     background-color: transparent;"
        "     text-align: center;     text-decoration: underline;     color:rgb(86, 167, 232); }"
        " QPushButton:focus {     border: none;     outline: none; }"
        " QPushButton:hover {     color: #0078d7; } "));
}

LinkBtn::~LinkBtn() = default;
