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
}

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
        reply->readAll();
        if (reply->error() != QNetworkReply::NoError)
            qWarning().noquote() << "ReportActive failed" << "error:" << reply->errorString() << "status:" << status
                                 << "url:" << reply->request().url().toString();
        reply->deleteLater();
        manager->deleteLater();
    });
}

void setTimeoutForTesting(int milliseconds)
{
    g_timeoutForTesting = milliseconds;
}

} // namespace activityreport
