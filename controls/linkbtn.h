#pragma once
// A push button that looks like a hyperlink: underlined coloured text, no frame or background.

#include <QPushButton>

class LinkBtn : public QPushButton {
    Q_OBJECT
public:
    explicit LinkBtn(QWidget* parent = nullptr);
    ~LinkBtn() override;
};
