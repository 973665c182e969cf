#include "activityreport.h"

#include "core/csetting.h"
#include "shell/endpoints.h"
#include "shell/systemversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <atomic>

namespace activityreport {

namespace {
std::atomic<int> g_timeoutForTesting{0};

// Warnings reach the journal, and the query holds the install identifier and the machine's
// figures: a text about the request shows the address without it, wherever it appears (the
// reply's error text may quote the address whole).
QString withoutQuery(QString text, const QUrl& url)
{
    for (const QUrl::ComponentFormattingOptions format : {QUrl::PrettyDecoded, QUrl::FullyEncoded}) {
        const QString query = url.query(format);
        if (!query.isEmpty())
            text.remove(QLatin1Char('?') + query);
    }
    return text;
}
} // namespace

QUrl reportUrl(const QString& uuid, qint64 msecsSinceEpoch)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uuid"), uuid);
    query.addQueryItem(QStringLiteral("tm"), QString::number(msecsSinceEpoch));
    query.addQueryItem(QStringLiteral("ver"), QCoreApplication::applicationVersion());
    query.addQueryItem(QStringLiteral("ty"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("sty"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("channel"), QStringLiteral("66"));
    query.addQueryItem(QStringLiteral("os"), systemversion::productVersion());
    query.addQueryItem(QStringLiteral("build"), QString::number(systemversion::majorVersion()));
    query.addQueryItem(QStringLiteral("gamma_dc"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("gamma_ddraw"), QStringLiteral("1"));
    // A constant: it does not follow the advanced colour API option.
    query.addQueryItem(QStringLiteral("adv_api"), QStringLiteral("0"));
    QUrl url = endpoints::url(endpoints::Endpoint::Report);
    url.setQuery(query);
    return url;
}

void send(QObject* owner)
{
    QString uuid;
    CSetting::GetInstance()->GetNewUUID(uuid);
    const QUrl url = reportUrl(uuid, QDateTime::currentDateTime().toMSecsSinceEpoch());

    auto* manager = new QNetworkAccessManager(owner);
    QNetworkRequest request(url);
    const int timeout = g_timeoutForTesting.load();
    request.setTransferTimeout(timeout > 0 ? timeout : QNetworkRequest::DefaultTransferTimeoutConstant);
    QNetworkReply* reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::finished, owner, [reply, manager] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A request that timed out is closed: reading it would only add a warning of its own.
        if (reply->isOpen())
            reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            const QUrl url = reply->request().url();
            qWarning().noquote() << "ReportActive failed" << "error:" << withoutQuery(reply->errorString(), url)
                                 << "status:" << status << "url:" << url.toString(QUrl::RemoveQuery);
        }
        reply->deleteLater();
        manager->deleteLater();
    });
}

void setTimeoutForTesting(int milliseconds)
{
    g_timeoutForTesting = milliseconds;
}

} // namespace activityreport
