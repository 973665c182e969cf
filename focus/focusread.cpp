/*
 * Manages the reading-focus band: one hidden FocusWindow per screen, created and destroyed
 * together. All of them share a colour, an opacity percentage and a band height held here and
 * loaded from CSetting at construction. While the windows exist, a global Escape hotkey is
 * registered that destroys them. Changes reach the live windows at once but are written to
 * CSetting only by saveSettings.
 */
#include "focusread.h"

#include "focuswindow.h"

#include "core/csetting.h"
#include "platform/qhotkey.h"

#include <QGuiApplication>
#include <QScreen>

FocusRead* FocusRead::instance()
{
    // Created on first use and never deleted here.
    static FocusRead* controller = new FocusRead;
    return controller;
}

FocusRead::FocusRead(QObject* parent)
    : QObject(parent)
{
    // Read before any window exists, because each new window is handed these values.
    loadSettings();
    escHotkey = new QHotkey(this);
    connect(escHotkey, &QHotkey::activated, this, &FocusRead::destroyFocusWindow);
}

FocusRead::~FocusRead()
{
    destroyFocusWindow();
}

void FocusRead::loadSettings()
{
    const CSetting* settings = CSetting::GetInstance();
    color = QColor::fromRgb(settings->GetFocusRGB());   // the alpha byte is not used
    alphaPercent = settings->GetFocusAlpha();
    bandHeight = settings->GetFocusHeight();
}

void FocusRead::saveSettings()
{
    CSetting* settings = CSetting::GetInstance();
    settings->SetFocusRGB(color.rgb());
    settings->SetFocusAlpha(alphaPercent);
    settings->SetFocusHeight(bandHeight);
    settings->SaveSetting();
}

void FocusRead::toggleFocusWindow()
{
    if (focusWindows.isEmpty())
        showFocusWindow();
    else
        destroyFocusWindow();
}

void FocusRead::showFocusWindow()
{
    if (!focusWindows.isEmpty())
        destroyFocusWindow();
    else
        createFocusWindow();
}

void FocusRead::createFocusWindow()
{
    for (QScreen* screen : QGuiApplication::screens())
        createFocusWindowForScreen(screen);
    registerEscHotkey();
    emit focusWindowCreated();
}

void FocusRead::createFocusWindowForScreen(QScreen* screen)
{
    // The window has no parent and starts hidden. Screens added later get no window until the set
    // is created again.
    auto* window = new FocusWindow;
    window->setGeometry(screen->geometry());
    window->setFocusInfo(color, alphaPercent, bandHeight);
    window->hide();
    focusWindows.append(window);
}

void FocusRead::destroyFocusWindow()
{
    // Null entries are skipped. The list is cleared, so isShowingFocusWindow turns false, and the
    // signal is emitted even when there were no windows.
    for (FocusWindow* window : std::as_const(focusWindows)) {
        if (!window)
            continue;
        window->close();
        window->deleteLater();
    }
    focusWindows.clear();
    unregisterEscHotkey();
    emit focusWindowDestroyed();
}

void FocusRead::registerEscHotkey()
{
    escHotkey->setShortcut(QKeySequence(Qt::Key_Escape), true);
}

void FocusRead::unregisterEscHotkey()
{
    escHotkey->resetShortcut();
}

void FocusRead::setFocusInfo(const QColor& c, int alpha, int height)
{
    color = c;
    alphaPercent = alpha;
    bandHeight = height;
    // The stored values also apply to windows created later.
    for (FocusWindow* window : std::as_const(focusWindows))
        if (window)
            window->setFocusInfo(color, alphaPercent, bandHeight);
}

void FocusRead::getFocusInfo(QColor& c, int& alpha, int& height) const
{
    c = color;
    alpha = alphaPercent;
    height = bandHeight;
}

bool FocusRead::isShowingFocusWindow() const
{
    return !focusWindows.isEmpty();
}

void FocusRead::onColorChangeSlots(QColor c)
{
    // Each of these slots changes one value, keeps the other two, and saves nothing.
    setFocusInfo(c, alphaPercent, bandHeight);
}

void FocusRead::onFocusHeightChangeSlots(int h)
{
    setFocusInfo(color, alphaPercent, h);
}

void FocusRead::onOpacityChangeSlots(int a)
{
    setFocusInfo(color, a, bandHeight);
}
