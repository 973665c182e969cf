#pragma once
// A sidebar button: its look comes from its icon and the main window's style sheet; its label
// sits one blank away from the icon. It never takes the keyboard focus.

#include <QPushButton>

class IconButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);
    ~IconButton() override;

    // Sets the text behind spacing / 4 blanks.
    void spacedText(const QString& text);

private:
    int spacing = 5;
};
