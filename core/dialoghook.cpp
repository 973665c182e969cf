/*
 * Sends each modal dialog either to the answer function installed for its kind or, when that slot
 * is empty, to the real Qt dialog. The four answer slots live in one function-local static, so
 * every wrapper and setter here reads and writes the same object. Each answerX setter replaces one
 * slot, and clearAnswers empties all four at once. exec also stores the answer's code on the
 * dialog, so code that reads dialog.result() afterwards sees what a real run would leave.
 */
#include "dialoghook.h"

#include <QDialog>

namespace dialoghook {

namespace {
struct Answers {
    std::function<QColor(const ColorRequest&)> color;
    std::function<QString(const FolderRequest&)> folder;
    std::function<QMessageBox::StandardButton(const MessageRequest&)> message;
    std::function<int(QDialog&)> dialog;
};

Answers& answers()
{
    // Built on first use and kept until exit; every slot starts empty, so real dialogs open until
    // a test installs an answer.
    static Answers a;
    return a;
}
} // namespace

QColor getColor(const QColor& initial, QWidget* parent, const QString& title,
                QColorDialog::ColorDialogOptions options)
{
    if (const auto answer = answers().color)   // a copy: the answer may replace itself
        return answer({initial, parent, title, options});
    return QColorDialog::getColor(initial, parent, title, options);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                             QFileDialog::Options options)
{
    if (const auto answer = answers().folder)
        return answer({parent, caption, dir, options});
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    if (const auto answer = answers().message)
        return answer({icon, parent, title, text, buttons, defaultButton});
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

int exec(QDialog& dialog)
{
    if (const auto answer = answers().dialog) {
        const int result = answer(dialog);
        // A real QDialog::exec records its own result; with an answer the dialog never runs, so
        // the code has to be written here.
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void answerColors(std::function<QColor(const ColorRequest&)> answer)
{
    answers().color = std::move(answer);
}

void answerFolders(std::function<QString(const FolderRequest&)> answer)
{
    answers().folder = std::move(answer);
}

void answerMessages(std::function<QMessageBox::StandardButton(const MessageRequest&)> answer)
{
    answers().message = std::move(answer);
}

void answerDialogs(std::function<int(QDialog&)> answer)
{
    answers().dialog = std::move(answer);
}

void clearAnswers()
{
    // Assigning a default Answers clears all four slots in one step.
    answers() = Answers{};
}

} // namespace dialoghook
