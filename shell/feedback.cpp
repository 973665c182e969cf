#include "feedback.h"

#include "ui_feedback.h"

#include "controls/keyboardfocus.h"
#include "controls/tiplabel.h"
#include "core/csetting.h"
#include "core/qhelper.h"
#include "shell/endpoints.h"
#include "shell/systemversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
constexpr int kTipTimeoutMs = 2000;

QString encodeText(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::Base64UrlEncoding));
}
} // namespace

Feedback::Feedback(QWidget* parent)
    : FramelessWindowMixin<QDialog>(parent)
    , ui(std::make_unique<Ui::Feedback>())
    , networkManager(new QNetworkAccessManager(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    titleWidget = ui->header;
    setupTitleBar(false, false);
    qhelper::ApplyStyle(this, QStringLiteral("feedback.qss"));
    // Tab moves on from the message to the next field rather than typing a tab into it.
    ui->feedbackTextEdit->setTabChangesFocus(true);
    keyboardfocus::followAll(this);
    connect(networkManager, &QNetworkAccessManager::finished, this, &Feedback::onNetworkReply);
    InitCtrls();
}

Feedback::~Feedback() = default;

void Feedback::InitCtrls()
{
    tipLabel = new TipLabel(window());
    tipLabel->showArrow(false);
    tipLabel->setBackgroundColor(QColor(0x1F, 0x29, 0x37));
    tipLabel->hide();
}

void Feedback::ShowTip(QString tip)
{
    // From the dialog's own position, not mapToGlobal: on X11 the native window of a dialog that
    // has just opened can keep the position it had before the window manager took it in (the
    // corner of the screen) until the dialog is moved.
    const QPoint point =
        geometry().topLeft() + ui->submitButton->mapTo(this, QPoint(ui->submitButton->width() / 2, 0));
    tipLabel->showTip(tip, point, kTipTimeoutMs);
}

bool Feedback::validateEmail(const QString& address)
{
    // Unanchored: a well-formed address with other words around it passes.
    static const QRegularExpression pattern(QStringLiteral("[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}"));
    return pattern.match(address).hasMatch();
}

void Feedback::clearForm()
{
    ui->feedbackTextEdit->clear();
    ui->emailLineEdit->clear();
}

void Feedback::on_submitButton_clicked()
{
    const QString message = ui->feedbackTextEdit->toPlainText().trimmed();
    const QString address = ui->emailLineEdit->text().trimmed();
    if (message.isEmpty()) {
        ShowTip(tr("Please enter your feedback"));
        return;
    }
    if (!address.isEmpty() && !validateEmail(address)) {
        ShowTip(tr("Please enter a valid email address"));
        return;
    }

    QString uuid;
    CSetting::GetInstance()->GetNewUUID(uuid);
    const QString content = encodeText((QStringLiteral("macOS ") + message).left(kMaxContentLength));
    const QString mail = encodeText(address.left(kMaxMailLength));   // empty for no address

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uuid"), uuid);
    query.addQueryItem(QStringLiteral("tm"), QString::number(QDateTime::currentDateTime().toMSecsSinceEpoch()));
    query.addQueryItem(QStringLiteral("ver"), QCoreApplication::applicationVersion());
    QUrl url = endpoints::url(endpoints::Endpoint::Feedback);
    url.setQuery(query);

    QUrlQuery body;
    body.addQueryItem(QStringLiteral("os"), systemversion::productVersion());
    body.addQueryItem(QStringLiteral("build"), QString::number(systemversion::majorVersion()));
    body.addQueryItem(QStringLiteral("content"), content);
    body.addQueryItem(QStringLiteral("mail"), mail);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(requestTimeoutMs);
    networkManager->post(request, body.query().toUtf8());

    ui->submitButton->setEnabled(false);
    ui->submitButton->setText(tr("Submitting..."));
}

void Feedback::onNetworkReply(QNetworkReply* reply)
{
    ui->submitButton->setEnabled(true);
    ui->submitButton->setText(tr("Submit"));
    if (reply->error() != QNetworkReply::NoError) {
        // Qt's text names the whole address, install id included: for the log, not the user.
        qWarning().noquote() << "Feedback: sending failed:" << reply->errorString();
        ShowTip(tr("Your feedback could not be sent. Please try again later."));
    } else {
        ShowTip(tr("Thank you for your feedback! We will process it as soon as possible."));
        clearForm();
    }
    reply->deleteLater();
}

void Feedback::on_closeButton_released()
{
    close();
}
