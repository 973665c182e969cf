#pragma once
// Every modal dialog of the program opens through here, so a test can answer it instead of a
// user: a colour, a folder, a message box, or any dialog of our own. Without an answer
// installed the real dialog opens. GUI thread only.

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace dialoghook {

// An invalid colour when cancelled.
QColor getColor(const QColor& initial, QWidget* parent, const QString& title,
                QColorDialog::ColorDialogOptions options = {});
// An empty text when cancelled.
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = {},
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);
// The button pressed; the escape button's (or NoButton) when closed.
QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                    const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// Runs the dialog modally and answers its result code (also left in dialog.result()).
int exec(QDialog& dialog);

// --- Answers, for tests ------------------------------------------------------------------
struct ColorRequest {
    QColor initial;
    QWidget* parent = nullptr;
    QString title;
    QColorDialog::ColorDialogOptions options;
};
struct FolderRequest {
    QWidget* parent = nullptr;
    QString caption;
    QString dir;
    QFileDialog::Options options;
};
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Each answer stands in for its kind of dialog until it is replaced or cleared (an empty
// function opens the real dialog again). A dialog answer gets the dialog unshown: it may read
// and fill it, and returns the result code.
void answerColors(std::function<QColor(const ColorRequest&)> answer);
void answerFolders(std::function<QString(const FolderRequest&)> answer);
void answerMessages(std::function<QMessageBox::StandardButton(const MessageRequest&)> answer);
void answerDialogs(std::function<int(QDialog&)> answer);
void clearAnswers();

} // namespace dialoghook
