// The floor the program's footprint is compared with: an empty Qt Widgets window, started and
// measured the same way.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(738, 508); // the main window's size
    window.show();
    return QApplication::exec();
}
