/*
 * Tests that dialoghook routes each dialog through a registered answer function when one is set,
 * handing it the request's initial colour, parent, title, caption, directory, options, icon, text
 * and buttons and returning its result unchanged. `cleanup` clears every answer after each test so
 * no test sees another's. With no answer, or after an answer is replaced by an empty function, the
 * real modal dialog opens; `whenModalOpens` is armed before the blocking call so it can close that
 * dialog.
 */
#include "core/dialoghook.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

namespace {
// Waits for the real modal dialog of type D, then lets act close it.
template <typename D>
void whenModalOpens(std::function<void(D*)> act)
{
    // Parented to `qApp` so it survives this function's return. It polls every 10 ms because the
    // dialog only appears after the caller enters its blocking call.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // The cast skips any modal widget that is not a `D`, so polling continues until the
        // expected dialog is active.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            // Deletion is deferred because the timer is still emitting `timeout` when this slot
            // runs.
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(10);
}
} // namespace

class TestDialogHook : public QObject {
    Q_OBJECT
private slots:
    // Without this reset, an answer left from an earlier test would intercept the real-dialog
    // test.
    void cleanup() { dialoghook::clearAnswers(); }

    void colourAnsweredOrCancelled()
    {
        QWidget parent;
        QList<dialoghook::ColorRequest> asked;
        QColor answer(10, 20, 30);
        dialoghook::answerColors([&](const dialoghook::ColorRequest& r) {
            asked.append(r);
            return answer;
        });
        QCOMPARE(dialoghook::getColor(Qt::black, &parent, "Color"), QColor(10, 20, 30));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].initial, QColor(Qt::black));
        QCOMPARE(asked[0].parent, &parent);
        QCOMPARE(asked[0].title, QString("Color"));

        // An invalid colour from the answer stands for a cancel, and `getColor` returns it as is.
        answer = QColor();   // cancelled
        QVERIFY(!dialoghook::getColor(Qt::red, &parent, "Color").isValid());
    }

    void folderAndMessageAnswered()
    {
        dialoghook::FolderRequest folder;
        dialoghook::answerFolders([&](const dialoghook::FolderRequest& r) {
            folder = r;
            return QStringLiteral("/tmp/pictures");
        });
        QCOMPARE(dialoghook::getExistingDirectory(nullptr, "Pick", "/home"), QString("/tmp/pictures"));
        QCOMPARE(folder.caption, QString("Pick"));
        QCOMPARE(folder.dir, QString("/home"));
        // The caller passed no options here, so this checks that `ShowDirsOnly` is the default.
        QCOMPARE(folder.options, QFileDialog::ShowDirsOnly);

        dialoghook::MessageRequest msg;
        dialoghook::answerMessages([&](const dialoghook::MessageRequest& r) {
            msg = r;
            return QMessageBox::No;
        });
        QCOMPARE(dialoghook::message(QMessageBox::Question, nullptr, "T", "Sure?",
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
                 QMessageBox::No);
        QCOMPARE(msg.icon, QMessageBox::Question);
        QCOMPARE(msg.text, QString("Sure?"));
        QCOMPARE(msg.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(msg.defaultButton, QMessageBox::Yes);
    }

    void aDialogOfOurOwnIsFilledAndAnswered()
    {
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        QDialog* asked = nullptr;
        bool shown = true;
        // The answer gets the dialog itself and can fill its widgets. Its return value becomes
        // both `exec`'s result and the dialog's `result()`.
        dialoghook::answerDialogs([&](QDialog& d) {
            asked = &d;
            shown = d.isVisible();
            d.findChild<QLineEdit*>()->setText("typed");
            return int(QDialog::Accepted);
        });
        QCOMPARE(dialoghook::exec(dialog), int(QDialog::Accepted));
        QCOMPARE(asked, &dialog);
        QVERIFY(!shown);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QString("typed"));
    }

    void withoutAnAnswerTheRealDialogOpens()
    {
        whenModalOpens<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        });
        // Forcing the Qt dialog makes it a `QColorDialog` widget that `activeModalWidget` can
        // return.
        QCOMPARE(dialoghook::getColor(Qt::black, nullptr, "Color", QColorDialog::DontUseNativeDialog),
                 QColor(1, 2, 3));

        whenModalOpens<QMessageBox>([](QMessageBox* b) { b->button(QMessageBox::No)->click(); });
        QCOMPARE(dialoghook::message(QMessageBox::Question, nullptr, "T", "Sure?",
                                     QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);

        QDialog dialog;
        // `done(7)` shows that any result code passes through, not only Accepted or Rejected.
        whenModalOpens<QDialog>([](QDialog* d) { d->done(7); });
        QCOMPARE(dialoghook::exec(dialog), 7);

        // An answer that is cleared opens the real dialog again.
        dialoghook::answerDialogs([](QDialog&) { return 3; });
        // Registering an empty function counts as clearing the answer.
        dialoghook::answerDialogs({});
        whenModalOpens<QDialog>([](QDialog* d) { d->reject(); });
        QCOMPARE(dialoghook::exec(dialog), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestDialogHook)
#include "tst_dialoghook.moc"
