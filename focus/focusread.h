#pragma once
// The reading band: while it is on, the screen under the pointer is covered above and below a
// clear horizontal band that follows the pointer. One band window per screen present when it is
// switched on; Escape switches it off and is captured system-wide only meanwhile.

#include <QColor>
#include <QList>
#include <QObject>

class FocusWindow;
class QHotkey;
class QScreen;

class FocusRead : public QObject {
    Q_OBJECT
public:
    // Created on first use and never deleted.
    static FocusRead* instance();

    void toggleFocusWindow();
    void showFocusWindow();
    void createFocusWindow();
    void createFocusWindowForScreen(QScreen* screen);
    void destroyFocusWindow();

    void setFocusInfo(const QColor& color, int alpha, int height);
    void getFocusInfo(QColor& color, int& alpha, int& height) const;
    bool isShowingFocusWindow() const;
    void loadSettings();
    void saveSettings();
    void registerEscHotkey();
    void unregisterEscHotkey();

    // Read back.
    const QList<FocusWindow*>& windows() const { return focusWindows; }
    QHotkey* escapeHotkey() const { return escHotkey; }

signals:
    void focusWindowCreated();
    void focusWindowDestroyed();

public slots:
    void onColorChangeSlots(QColor c);
    void onFocusHeightChangeSlots(int h);
    void onOpacityChangeSlots(int a);

private:
    explicit FocusRead(QObject* parent = nullptr);
    ~FocusRead() override;

    QColor color = Qt::black;
    int alphaPercent = 50;
    int bandHeight = 300;
    QList<FocusWindow*> focusWindows;
    QHotkey* escHotkey = nullptr;
};
