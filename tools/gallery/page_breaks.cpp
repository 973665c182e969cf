// The break building blocks: progress bar, gradient presets, painted button, rolling time label
// and hold-to-skip button, under the sheets of the windows that use them.

#include "gallery.h"

#include "breaks/animatedtimelabel.h"
#include "breaks/gradientpresets.h"
#include "breaks/paintedpushbutton.h"
#include "breaks/roundedprogressbar.h"
#include "breaks/skipwaitbutton.h"
#include "core/qhelper.h"
#include "sysapi/testing/clock_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// A panel painted like a break screen: a gradient preset behind the window's sheet.
class Backdrop : public QWidget {
public:
    // The preset number is passed unchanged to makePresetGradient on every paint; skipButtons
    // passes the default of 4 explicitly.
    explicit Backdrop(int preset = 4)
        : m_preset(preset)
    {
        // Loading the break screen's sheet here lets children styled by object name, such as the
        // "lockos_btn" buttons, get the same rules as in the break window.
        qhelper::ApplyStyle(this, QStringLiteral("lock_screen.qss"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient is rebuilt from the current width and height on each paint, so it always
        // spans the whole panel at whatever size the layout gives it.
        p.fillRect(rect(), makePresetGradient(m_preset, width(), height()));
    }

private:
    int m_preset;
};

// A panel in the pre-break notice's colours and sheet.
class NoticePanel : public QWidget {
public:
    NoticePanel()
    {
        // The object name limits the rule appended below to this panel, so child widgets keep the
        // colours from the loaded sheet.
        setObjectName(QStringLiteral("notice"));
        // A plain QWidget subclass ignores a style sheet background unless WA_StyledBackground is
        // set, and the panel would be left unfilled.
        setAttribute(Qt::WA_StyledBackground);
        qhelper::ApplyStyle(this, QStringLiteral("pre_break_reminder.qss"));
        // Appending keeps every rule from pre_break_reminder.qss and puts the panel's own
        // background after them.
        setStyleSheet(styleSheet() + QStringLiteral(" QWidget#notice { background: #FEFEFE; }"));
    }
};

// Builds the small heading placed above each sample. The default colour is for the light panels;
// callers on gradient backdrops pass white.
QLabel* caption(const QString& text, const QString& color = QStringLiteral("#6B7280"))
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("galleryCaption"));
    // The transparent background keeps the caption from covering a Backdrop's gradient.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; background: transparent;").arg(color));
    return label;
}

// Shoots two images: a card with four bars under timer.qss, then a single bar at 35 under
// float_window.qss.
void progressBars(gallery::Shooter& shooter)
{
    QWidget card;
    qhelper::ApplyStyle(&card, QStringLiteral("timer.qss"));
    // Appending a white background after the loaded sheet gives the card a flat fill to shoot
    // against.
    card.setStyleSheet(card.styleSheet() + QStringLiteral(" QWidget { background: #FFFFFF; }"));
    auto* layout = new QVBoxLayout(&card);
    layout->setContentsMargins(16, 12, 16, 16);
    // The values cover an empty bar, the smallest non-zero fill, half and full.
    for (int value : {0, 1, 50, 100}) {
        layout->addWidget(caption(QStringLiteral("RoundedProgressBar at %1 %").arg(value)));
        auto* bar = new RoundedProgressBar;
        // The object name selects the bar's rules in timer.qss; the strip below uses
        // float_progressBar to pick its own rules.
        bar->setObjectName(QStringLiteral("timer_progressBar"));
        bar->setFixedSize(300, 6);
        bar->setValue(value);
        layout->addWidget(bar);
    }
    shooter.shoot(&card, QStringLiteral("roundedprogressbar"));

    // The mini window's strip swaps the colours.
    QWidget strip;
    qhelper::ApplyStyle(&strip, QStringLiteral("float_window.qss"));
    auto* h = new QVBoxLayout(&strip);
    h->setContentsMargins(8, 8, 8, 8);
    auto* bar = new RoundedProgressBar;
    bar->setObjectName(QStringLiteral("float_progressBar"));
    bar->setFixedSize(300, 4);
    bar->setValue(35);
    h->addWidget(bar);
    shooter.shoot(&strip, QStringLiteral("roundedprogressbar_float"));
}

void presets(gallery::Shooter& shooter)
{
    // Each swatch is 160 by 90, with an 18-pixel name row under it and 12 pixels between and
    // around the cells, five to a row.
    const int w = 160, h = 90, gap = 12, label = 18, cols = 5;
    // This is ceiling division. With, say, 12 presets it gives (12 + 4) / 5 = 3 rows, and the last
    // row is only partly filled.
    const int rows = (gradientPresetCount + cols - 1) / cols;
    const qreal s = shooter.scale();
    // The size is in logical pixels times the shooter's scale, and setDevicePixelRatio lets the
    // painter keep working in logical units. One full row is 5 * 172 + 12 = 872 wide and 120 + 12
    // = 132 high before scaling.
    QImage image(QSize(cols * (w + gap) + gap, rows * (h + label + gap) + gap) * s, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    for (int i = 0; i < gradientPresetCount; ++i) {
        const int x = gap + (i % cols) * (w + gap);
        const int y = gap + (i / cols) * (h + label + gap);
        // save and restore limit the translation to the swatch, so the label below is drawn at the
        // absolute x and y.
        p.save();
        p.translate(x, y);
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(0, 0, w, h), 8, 8);
        // Presets are numbered from 1 but gradientPresetTable is indexed from 0. That is why the
        // gradient uses i + 1 and the name comes from entry i.
        p.fillPath(swatch, makePresetGradient(i + 1, w, h));
        p.restore();
        p.setPen(QColor(0x4B, 0x55, 0x63));
        p.drawText(QRect(x, y + h + 2, w, label), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1  %2").arg(i + 1).arg(QString::fromLatin1(gradientPresetTable[i].name)));
    }
    p.end();
    shooter.save(image, QStringLiteral("gradient_presets"));
}

// The four looks that a button sample is forced into.
enum class State { Normal, Hover, Pressed, Disabled };

// Forces a look without a real mouse: WA_UnderMouse stands in for hover, setDown for pressed and
// setEnabled(false) for disabled. Each call sets all three, so exactly one look is active.
void setState(PaintedPushButton* b, State state)
{
    b->setAttribute(Qt::WA_UnderMouse, state == State::Hover);
    b->setDown(state == State::Pressed);
    b->setEnabled(state != State::Disabled);
}

void paintedButtons(gallery::Shooter& shooter)
{
    // Both grids take column i's state and caption from entry i, so this order is the column
    // order.
    const std::pair<State, QString> states[] = {
        {State::Normal, QStringLiteral("normal")},
        {State::Hover, QStringLiteral("hover")},
        {State::Pressed, QStringLiteral("pressed")},
        {State::Disabled, QStringLiteral("disabled")},
    };

    Backdrop lock;
    auto* grid = new QGridLayout(&lock);
    grid->setContentsMargins(24, 16, 24, 24);
    grid->setHorizontalSpacing(16);
    // One column per state, with the caption in row 0 and the button in row 1.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(caption(states[i].second, QStringLiteral("#FFFFFF")), 0, i);
        auto* b = new PaintedPushButton;
        b->setObjectName(QStringLiteral("lockos_btn"));
        b->setText(QCoreApplication::translate("LockScreenWindow", "Lock Screen"));
        b->setFixedSize(200, 52);
        grid->addWidget(b, 1, i);
        setState(b, states[i].first);
    }
    shooter.shoot(&lock, QStringLiteral("paintedpushbutton_break_window"));

    NoticePanel notice;
    auto* ngrid = new QGridLayout(&notice);
    ngrid->setContentsMargins(16, 12, 16, 16);
    ngrid->setHorizontalSpacing(12);
    // names and texts are paired with states by index. The fourth, disabled column reuses btnAdd5m
    // and its text.
    const char* names[] = {"btnAdd2m", "btnAdd5m", "btnAdd10m", "btnAdd5m"};
    const char* texts[] = {"+2 min", "+5 min", "+10 min", "+5 min"};
    for (int i = 0; i < 4; ++i) {
        ngrid->addWidget(caption(states[i].second), 0, i);
        auto* b = new PaintedPushButton;
        b->setObjectName(QString::fromLatin1(names[i]));
        // Translating under the PreBreakReminder context gives the text the notice itself shows in
        // the current language.
        b->setText(QCoreApplication::translate("PreBreakReminder", texts[i]));
        b->setFixedSize(72, 28);
        ngrid->addWidget(b, 1, i);
        setState(b, states[i].first);
    }
    shooter.shoot(&notice, QStringLiteral("paintedpushbutton_notice"));
}

// Takes two shots. The first has two countdown labels on a gradient, one at rest and one frozen
// half way through a change. The second has two notice labels, the second of them red.
void timeLabels(gallery::Shooter& shooter)
{
    Backdrop lock(10);
    auto* row = new QHBoxLayout(&lock);
    row->setContentsMargins(24, 8, 24, 8);
    // Adds a caption-over-label column to the row and returns the label so the caller can set its
    // text.
    auto addLabel = [row](const QString& title) {
        auto* column = new QVBoxLayout;
        column->addWidget(caption(title, QStringLiteral("#FFFFFF")), 0, Qt::AlignHCenter);
        auto* label = new AnimatedTimeLabel;
        label->setObjectName(QStringLiteral("countdownLabel"));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(260);
        column->addWidget(label);
        row->addLayout(column);
        return label;
    };
    AnimatedTimeLabel* rest = addLabel(QStringLiteral("at rest"));
    AnimatedTimeLabel* rolling = addLabel(QStringLiteral("mid-roll, 05:00 to 04:59"));
    // Showing and settling first gives the labels their final geometry before any text is set.
    lock.show();
    gallery::settle();
    // The first label gets one text. The second gets two in a row, so its change from 05:00 to
    // 04:59 is what the lookup below finds under way.
    rest->setTimeText(QStringLiteral("04:59"));
    rolling->setTimeText(QStringLiteral("05:00"));
    rolling->setTimeText(QStringLiteral("04:59"));
    // findChild returns the label's first QVariantAnimation child. Pausing it and setting the time
    // to half its duration freezes the change midway, for example at 150 ms of a 300 ms animation.
    auto* roll = rolling->findChild<QVariantAnimation*>();
    roll->pause();
    roll->setCurrentTime(roll->duration() / 2);
    shooter.shoot(&lock, QStringLiteral("animatedtimelabel_break_window"));

    // The notice's small label, turned red for the last seconds.
    NoticePanel notice;
    auto* h = new QHBoxLayout(&notice);
    // Two labels side by side; only 00:05 is coloured red, and 00:15 keeps the colour from the
    // sheet.
    for (const QString& text : {QStringLiteral("00:15"), QStringLiteral("00:05")}) {
        auto* label = new AnimatedTimeLabel;
        label->setObjectName(QStringLiteral("lblTimer"));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(100);
        label->setTimeText(text);
        if (text == QLatin1String("00:05"))
            label->setTextColor(QColor(QStringLiteral("#EF4444")));
        h->addWidget(label);
    }
    shooter.shoot(&notice, QStringLiteral("animatedtimelabel_notice"));
}

// Builds three skip buttons, one idle, one held half way and one held for the whole wait, all
// timed by the test clock instead of real time.
void skipButtons(gallery::Shooter& shooter)
{
    namespace clk = sysapi::testing::clock;
    // Pinning the monotonic clock makes hold times depend only on the advance calls below, not on
    // how long settling or shooting takes.
    clk::setMonotonic(1000000);
    Backdrop lock(4);
    auto* grid = new QGridLayout(&lock);
    grid->setContentsMargins(24, 16, 24, 24);
    grid->setHorizontalSpacing(16);
    const QString titles[] = {QStringLiteral("idle"), QStringLiteral("held at 50 %"), QStringLiteral("completed")};
    SkipWaitButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(caption(titles[i], QStringLiteral("#FFFFFF")), 0, i);
        buttons[i] = new SkipWaitButton;
        buttons[i]->setObjectName(QStringLiteral("skip_btn"));
        // With a 10-second wait, each 5000 ms advance below is half the wait.
        buttons[i]->setWaitSeconds(10);
        grid->addWidget(buttons[i], 1, i);
    }
    lock.show();
    gallery::settle();
    // Sends a synthetic left-button event at (20, 20). A press carries LeftButton in its buttons;
    // a release carries none.
    auto press = [](SkipWaitButton* b, QEvent::Type type) {
        QMouseEvent e(type, QPointF(20, 20), b->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(b, &e);
    };
    // Button 0 is never pressed and stays idle.
    press(buttons[1], QEvent::MouseButtonPress);
    press(buttons[2], QEvent::MouseButtonPress);
    // After 5000 ms, buttons 1 and 2 are both at 5 of 10 seconds. updateWaitingState is called by
    // hand because the test clock does not tick on its own.
    clk::advance(5000);
    buttons[1]->updateWaitingState();
    buttons[2]->updateWaitingState();
    // Only button 2 is brought to the full 10 seconds, and it is released before the shot.
    clk::advance(5000);
    buttons[2]->updateWaitingState();
    press(buttons[2], QEvent::MouseButtonRelease);
    shooter.shoot(&lock, QStringLiteral("skipwaitbutton"));
    // Button 1 is released only after the shot, so it is pictured still held. The clock then
    // returns to real time for the pages that follow.
    press(buttons[1], QEvent::MouseButtonRelease);
    clk::useRealTime();
}

// Registers the page as "breaks"; the lambda runs the five sections in this order with one
// shooter.
const gallery::PageRegistrar registrar(QStringLiteral("breaks"), [](gallery::Shooter& shooter) {
    progressBars(shooter);
    presets(shooter);
    paintedButtons(shooter);
    timeLabels(shooter);
    skipButtons(shooter);
});

} // namespace
