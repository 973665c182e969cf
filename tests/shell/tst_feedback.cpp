// The feedback dialog against a local server: what is checked, what is sent (trimmed, cut,
// URL-safe Base64 with padding), the tips, the button and the fields after each outcome.

#include "shell/feedback.h"

#include "controls/tiplabel.h"
#include "core/csetting.h"
#include "core/dialoghook.h"
#include "sysapi/testing/hardware_driver.h"
#include "tests/common/localendpoints.h"
#include "tests/core/settingsfixture.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <qpa/qplatformwindow.h>

namespace {

// Each test builds a fresh dialog and looks up its controls; `dialog` is declared first so it
// exists before the member initializers below search its children. A child renamed in the dialog
// leaves its pointer null.
struct Form {
    Feedback dialog;
    QPlainTextEdit* message = dialog.findChild<QPlainTextEdit*>("feedbackTextEdit");
    QLineEdit* address = dialog.findChild<QLineEdit*>("emailLineEdit");
    QPushButton* submit = dialog.findChild<QPushButton*>("submitButton");
    // The tip is found by type rather than by name, so it is the first TipLabel among the dialog's
    // children.
    TipLabel* tip = dialog.findChild<TipLabel*>();

    // Only fills the fields; nothing is validated or sent until a test clicks Submit.
    void fill(const QString& text, const QString& mail)
    {
        message->setPlainText(text);
        address->setText(mail);
    }
};

// The tests compare the tip's text with these strings exactly, so any change to the dialog's
// wording must be made here too.
const QString kThanks = "Thank you for your feedback! We will process it as soon as possible.";
const QString kFailed = "Your feedback could not be sent. Please try again later.";

// Returns the first item with `key`, decoded from URL-safe Base64. "<missing>" marks an absent
// key, so it cannot pass for an expected empty value: with no address the expected mail is
// QByteArray(), which "<missing>" does not equal.
QByteArray decodeItem(const QList<QPair<QString, QString>>& items, const QString& key)
{
    for (const auto& [k, v] : items)
        if (k == key)
            return QByteArray::fromBase64(v.toLatin1(), QByteArray::Base64UrlEncoding);
    return "<missing>";
}

} // namespace

class TestFeedback : public QObject {
    Q_OBJECT
private slots:
    // These fixed values come back in every sent request: ver=2.5.1, os=14.2.1 and build=14 in
    // acceptedInputIsSent.
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion("2.5.1");
        sysapi::testing::hardware::setOsVersion(14, 2, 1);
    }

    void formAsBuilt()
    {
        Form form;
        // The minimum and maximum both equal the size, so the dialog cannot be resized.
        QCOMPARE(form.dialog.size(), QSize(470, 410));
        QCOMPARE(form.dialog.minimumSize(), QSize(470, 410));
        QCOMPARE(form.dialog.maximumSize(), QSize(470, 410));
        // Masking with the three flags checks that each one is set and ignores any other flag.
        QCOMPARE(form.dialog.windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
                 Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        QVERIFY(form.dialog.findChild<QWidget*>("header")->isHidden());
        QCOMPARE(form.submit->property("class").toString(), QString("green"));
        QCOMPARE(form.submit->text(), QString("Submit"));
        QVERIFY(form.tip && form.tip->isHidden());
        QCOMPARE(form.message->placeholderText(), QString("Please leave your email address"));
        QVERIFY(!form.address->placeholderText().isEmpty());
        // The sheet's rules select the field's real class.
        QVERIFY(form.dialog.styleSheet().contains("QPlainTextEdit#feedbackTextEdit"));
        QVERIFY(!form.dialog.styleSheet().contains("QTextEdit#"));
        // Showing the dialog polishes it, and only then do the style sheet's colours reach the
        // palette checked next.
        form.dialog.show();
        QCOMPARE(form.message->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // The message is checked before the address: an empty or blank message gives the "enter" tip
    // even when the address is also bad.
    void refusedInputShowsATipAndSendsNothing_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("tip");
        const QString enter = "Please enter your feedback";
        const QString valid = "Please enter a valid email address";
        QTest::newRow("empty") << "" << "" << enter;
        QTest::newRow("blanks and line breaks") << " \n\t \n " << "" << enter;
        QTest::newRow("empty message, bad address") << "" << "nonsense" << enter;
        QTest::newRow("no at sign") << "Hi" << "user.example.com" << valid;
        QTest::newRow("no dot after the at sign") << "Hi" << "user@example" << valid;
        // The address rows require an at sign, a dot after it, and at least two letters after that
        // dot.
        QTest::newRow("one letter after the dot") << "Hi" << "user@example.c" << valid;
    }

    void refusedInputShowsATipAndSendsNothing()
    {
        QFETCH(QString, message);
        QFETCH(QString, address);
        QFETCH(QString, tip);
        // The local server records every request it receives, so an empty record list proves
        // nothing was sent.
        LocalEndpoints servers;
        Form form;
        form.fill(message, address);
        form.submit->click();
        QVERIFY(form.tip->isVisible());
        QCOMPARE(form.tip->text(), tip);
        QVERIFY(form.submit->isEnabled());
        // Lets any queued network work run, so a request sent by mistake would reach the server
        // before the records are read.
        QCoreApplication::processEvents();
        QVERIFY(servers.feedback.records().isEmpty());
        // A refused message is kept exactly as typed, untrimmed, so the user can correct it.
        QCOMPARE(form.message->toPlainText(), message);
    }

    void acceptedInputIsSent_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("mail");
        // The message is trimmed and prefixed with "macOS ". An empty address is still sent as a
        // mail field that decodes to nothing.
        QTest::newRow("trimmed, no address") << "  Hello there\n" << "" << QByteArray("macOS Hello there") << QByteArray();
        QTest::newRow("address trimmed") << "Hi" << "  ann@example.org " << QByteArray("macOS Hi") << QByteArray("ann@example.org");
        QTest::newRow("words around the address")
            << "Hi" << "write to ann@example.org soon" << QByteArray("macOS Hi") << QByteArray("write to ann@example.org soon");
        // The cut counts the prefix: 3000 letters become 6 prefix bytes plus 2042 letters, 2048
        // bytes in all.
        QTest::newRow("message cut to 2048 with its prefix")
            << QString(3000, 'm') << "" << "macOS " + QByteArray(2042, 'm') << QByteArray();
        const QString longAddress = QString(120, 'a') + "@example.org";
        // The full address, 120 letters plus "@example.org" (132 characters), passes the check.
        // Only its first 100 characters are sent, and these hold no at sign, so the cut comes
        // after validation.
        QTest::newRow("address cut to 100") << "Hi" << longAddress << QByteArray("macOS Hi") << QByteArray(100, 'a');
        // Text beyond ASCII is sent as its UTF-8 bytes, behind the same prefix.
        QTest::newRow("text beyond ASCII")
            << QString::fromUtf8("Grüße ~~~ ÿÿ? 😀") << "" << QByteArray("macOS ") + QString::fromUtf8("Grüße ~~~ ÿÿ? 😀").toUtf8()
            << QByteArray();
    }

    void acceptedInputIsSent()
    {
        QFETCH(QString, message);
        QFETCH(QString, address);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, mail);
        LocalEndpoints servers;
        // A silent server records the request but never answers, so the button stays in its busy
        // state while it is checked.
        servers.feedback.setMode(LocalHttpServer::Mode::Silent);
        Form form;
        form.fill(message, address);
        // Taken before the click, so the sent `tm` must be at least this many milliseconds.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        form.submit->click();
        QVERIFY(!form.submit->isEnabled());
        QCOMPARE(form.submit->text(), QString("Submitting..."));
        // The request is sent asynchronously; this polls until the server has recorded exactly
        // one.
        QTRY_COMPARE(servers.feedback.records().size(), 1);

        const LocalHttpServer::Request request = servers.feedback.records()[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), endpoints::url(endpoints::Endpoint::Feedback).path());
        QCOMPARE(request.path(), QString("/soflumina/v1/main/feedback_msg.php"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));

        const auto query = request.queryItems();
        // The URL carries exactly these three items, in this order.
        QCOMPARE(query.size(), 3);
        QString uuid;
        CSetting::GetInstance()->GetNewUUID(uuid);
        QCOMPARE(query[0], qMakePair(QString("uuid"), uuid));
        QCOMPARE(query[1].first, QString("tm"));
        QVERIFY(query[1].second.toLongLong() >= before);
        QCOMPARE(query[2], qMakePair(QString("ver"), QString("2.5.1")));

        // The Base64 values are compared only after the form encoding has been fully undone.
        const auto body = QUrlQuery(QString::fromUtf8(request.body)).queryItems(QUrl::FullyDecoded);
        QStringList keys;
        for (const auto& item : body)
            keys << item.first;
        QCOMPARE(keys, (QStringList{"os", "build", "content", "mail"}));
        // The os field is the whole version set in initTestCase; build is its first number.
        QCOMPARE(body[0].second, QString("14.2.1"));
        QCOMPARE(body[1].second, QString("14"));
        QCOMPARE(decodeItem(body, "content"), content);
        QCOMPARE(decodeItem(body, "mail"), mail);
        // URL-safe alphabet, padding kept.
        static const QRegularExpression urlSafe("^[A-Za-z0-9_-]*=*$");
        for (const QString& key : {QString("content"), QString("mail")}) {
            const QString value = body[keys.indexOf(key)].second;
            QVERIFY2(urlSafe.match(value).hasMatch(), qPrintable(value));
            // A length that is a multiple of 4 shows the padding is kept. For example, "macOS Hi"
            // is 8 bytes: 6 of them make 8 characters, and the last 2 make 3 characters plus one
            // '=', for 12 in all.
            QCOMPARE(value.size() % 4, 0);
        }
        // The mail field is sent empty rather than left out (body[3] is mail in the order checked
        // above).
        if (address.isEmpty())
            QCOMPARE(body[3].second, QString());
    }

    void outcomeOfTheReply_data()
    {
        QTest::addColumn<int>("mode");   // 0 accepted, 1 HTTP 500, 2 refused, 3 never answered
        QTest::newRow("accepted") << 0;
        QTest::newRow("server error") << 1;
        QTest::newRow("connection dropped") << 2;
        QTest::newRow("no answer") << 3;
    }

    void outcomeOfTheReply()
    {
        QFETCH(int, mode);
        LocalEndpoints servers;
        // Mode 1 answers with HTTP 500, mode 2 closes the connection, and mode 3 never answers.
        if (mode == 1)
            servers.feedback.answer("busy", 500, "text/plain");
        else if (mode == 2)
            servers.feedback.setMode(LocalHttpServer::Mode::Close);
        else if (mode == 3)
            servers.feedback.setMode(LocalHttpServer::Mode::Silent);
        Form form;
        // A short timeout lets the silent row end through the dialog's timeout, well inside the
        // 20000 ms wait below.
        form.dialog.setRequestTimeout(300);
        form.fill("Please add a dark theme.", "ann@example.org");
        // Each failing mode must log one matching warning; QTest fails a test that never emits a
        // message it was told to expect.
        if (mode != 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Feedback: sending failed: .+"));
        form.submit->click();
        // The button is enabled again only once the request has ended, whatever the outcome.
        QTRY_VERIFY_WITH_TIMEOUT(form.submit->isEnabled(), 20000);
        QCOMPARE(form.submit->text(), QString("Submit"));
        QVERIFY(form.tip->isVisible());
        if (mode == 0) {
            QCOMPARE(form.tip->text(), kThanks);
            // Success clears both fields, while a failure keeps them so the same text can be sent
            // again.
            QVERIFY(form.message->toPlainText().isEmpty());
            QVERIFY(form.address->text().isEmpty());
        } else {
            // A short message that fits the dialog; the address and install id stay in the log.
            QCOMPARE(form.tip->text(), kFailed);
            QVERIFY(!form.tip->text().contains("127.0.0.1"));
            QVERIFY(!form.tip->text().contains("uuid"));
            QVERIFY2(form.tip->width() <= form.dialog.width(), qPrintable(QString::number(form.tip->width())));
            QCOMPARE(form.message->toPlainText(), QString("Please add a dark theme."));
            QCOMPARE(form.address->text(), QString("ann@example.org"));
        }
        // Qt sends the request once more when the connection drops before any answer.
        QVERIFY(servers.feedback.records().size() >= 1);
    }

    // On X11 the native window of a dialog just taken in by the window manager can still hold
    // the position it was made at (the screen's corner) while the dialog is elsewhere, until it
    // is moved. The bubble goes above Submit where the dialog shows it all the same.
    void failureTipStandsAboveSubmitWhereverQtPlacesTheNativeWindow()
    {
        LocalEndpoints servers;
        servers.feedback.setMode(LocalHttpServer::Mode::Close);
        Form form;
        form.dialog.move(300, 100);
        form.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.dialog));
        // The anchor is the top centre of Submit in screen terms, taken from the dialog's own
        // position before the native window's record is changed.
        const QPoint anchor =
            form.dialog.geometry().topLeft() + form.submit->mapTo(&form.dialog, QPoint(form.submit->width() / 2, 0));
        // Only the native window's record, as the X11 platform leaves it: no move reaches the dialog.
        form.dialog.windowHandle()->handle()->QPlatformWindow::setGeometry(QRect(QPoint(0, 0), form.dialog.size()));
        QCOMPARE(form.dialog.pos(), QPoint(300, 100));
        // Qt's position and the native record now disagree: the dialog stays at (300, 100), but
        // mapping to the screen gives the corner.
        QCOMPARE(form.dialog.mapToGlobal(QPoint(0, 0)), QPoint(0, 0));

        form.fill("Please add a dark theme.", "");
        form.submit->click();
        QTRY_COMPARE(form.tip->text(), kFailed);
        QVERIFY(form.tip->isVisible());
        const QRect tip = form.tip->geometry();
        // The tip's geometry is compared in screen coordinates: it is centred on Submit, and its
        // bottom edge meets Submit's top.
        QCOMPARE(tip.x() + tip.width() / 2, anchor.x());
        QCOMPARE(tip.y() + tip.height(), anchor.y());
    }

    void dialogStaysOpenAfterSuccess()
    {
        LocalEndpoints servers;
        Form form;
        form.dialog.show();
        form.fill("Thanks!", "");
        form.submit->click();
        QTRY_COMPARE(form.tip->text(), kThanks);
        // Success only shows the thanks tip; the dialog stays open.
        QVERIFY(form.dialog.isVisible());
    }

    // Closing while a request runs destroys the pending reply with the dialog.
    void closingMidRequestHandlesNoReply()
    {
        LocalEndpoints servers;
        servers.feedback.setMode(LocalHttpServer::Mode::Silent);
        // Held by a unique_ptr so the dialog can be destroyed while its request is still pending.
        auto form = std::make_unique<Form>();
        form->fill("Hello", "");
        form->submit->click();
        QTRY_COMPARE(servers.feedback.records().size(), 1);
        // QPointer turns null once the manager is destroyed, which proves the manager is owned by
        // the dialog.
        QPointer<QNetworkAccessManager> manager = form->dialog.findChild<QNetworkAccessManager*>();
        QVERIFY(manager);
        form.reset();
        QVERIFY(!manager);
        // Runs any deferred work; a count still at 1 shows no second request was made after the
        // dialog was gone.
        QCoreApplication::processEvents();
        QCOMPARE(servers.feedback.records().size(), 1);
    }

    // Run the way the main window runs it, through the dialog hook.
    void runsThroughTheDialogHook()
    {
        LocalEndpoints servers;
        QString tipSeen;
        // The hook answers in place of a modal run and returns the result that dialoghook::exec
        // passes back. No address is filled here, so the request goes out without one.
        dialoghook::answerDialogs([&tipSeen](QDialog& dialog) {
            auto* form = qobject_cast<Feedback*>(&dialog);
            if (!form)
                return int(QDialog::Rejected);
            form->findChild<QPlainTextEdit*>("feedbackTextEdit")->setPlainText("From the hook");
            form->findChild<QPushButton*>("submitButton")->click();
            auto* submit = form->findChild<QPushButton*>("submitButton");
            // qWaitFor gives up after its default five seconds; the test then fails through the
            // Rejected result.
            if (!QTest::qWaitFor([submit] { return submit->isEnabled(); }))
                return int(QDialog::Rejected);
            tipSeen = form->findChild<TipLabel*>()->text();
            return int(QDialog::Accepted);
        });
        Feedback dialog;
        QCOMPARE(dialoghook::exec(dialog), int(QDialog::Accepted));
        // Clears the callback so no later dialog is answered by it.
        dialoghook::clearAnswers();
        QCOMPARE(tipSeen, kThanks);
        QCOMPARE(servers.feedback.records().size(), 1);
    }
};

// Creates the application and runs the slots in the order they are declared.
QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
