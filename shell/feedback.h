#pragma once
// The feedback dialog: the user writes a message, optionally with an e-mail address, and sends
// it to the maker with one POST. Input is checked first; the outcome shows in a tip bubble and
// the dialog stays open until the user closes it.

#include "controls/framelesswindowmixin.h"

#include <QDialog>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class TipLabel;

namespace Ui {
class Feedback;
}

class Feedback : public FramelessWindowMixin<QDialog> {
    Q_OBJECT
public:
    explicit Feedback(QWidget* parent = nullptr);
    ~Feedback() override;

    // Longest message (with its "macOS " prefix) and address sent, in UTF-16 code units.
    static constexpr int kMaxContentLength = 2048;
    static constexpr int kMaxMailLength = 100;
    // A server that takes the request and never answers fails the send after this long.
    static constexpr int kRequestTimeoutMs = 30000;

    // For tests: a shorter wait for the answer.
    void setRequestTimeout(int milliseconds) { requestTimeoutMs = milliseconds; }

public slots:
    void on_submitButton_clicked();
    void onNetworkReply(QNetworkReply* reply);
    void on_closeButton_released();
    void ShowTip(QString tip);

private:
    void InitCtrls();
    static bool validateEmail(const QString& address);
    void clearForm();

    std::unique_ptr<Ui::Feedback> ui;
    QNetworkAccessManager* networkManager = nullptr;   // child of the dialog
    TipLabel* tipLabel = nullptr;                      // child of the dialog
    int requestTimeoutMs = kRequestTimeoutMs;
};
