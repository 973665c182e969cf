// The custom controls in their main states.

#include "gallery.h"

#include "controls/colorslider.h"
#include "controls/customkeysequenceedit.h"
#include "controls/linkbtn.h"
#include "controls/switch.h"
#include "controls/switchbtn.h"
#include "controls/tiplabel.h"
#include "controls/valuestepper.h"
#include "core/qhelper.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

// A white card with a caption above the control, the way the pages present their rows.
class Card : public QWidget {
public:
    // The caption is always the first row, and widgets added later stack beneath it. The width is
    // fixed, while the height follows the content.
    explicit Card(const QString& caption, int width = 320)
    {
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("galleryCard"));
        QString sheet = QStringLiteral("#galleryCard { background: #FFFFFF; }"
                                       " QLabel#galleryCaption { color: #6B7280; font-size: 11px; }");
        // The application's shared sheet styles sliders and line edits once it exists.
        if (QFile::exists(QStringLiteral(":/res/qss/common.qss")))
            sheet = qhelper::GetQssRes({QStringLiteral(":/res/qss/common.qss")}) + sheet;
        // The card's own rules come after any shared sheet, so they win when both set the same
        // property.
        setStyleSheet(sheet);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 16);
        layout->setSpacing(10);
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("galleryCaption"));
        layout->addWidget(label);
        setFixedWidth(width);
    }
    // Adds a widget under the caption with stretch 0 and the given alignment. It returns the
    // pointer with the type passed in, so card.add(new Switch) yields a Switch*.
    template <typename W>
    W* add(W* widget, Qt::Alignment align = {})
    {
        // The cast holds because the constructor always installs a QVBoxLayout on this widget.
        static_cast<QVBoxLayout*>(layout())->addWidget(widget, 0, align);
        return widget;
    }
    // Adds fixed empty space at the current end of the column.
    void addSpace(int px) { static_cast<QVBoxLayout*>(layout())->addSpacing(px); }
};

// Moves the real cursor onto the widget's centre, or far off screen, and also sends the matching
// hover event, so the cursor position and the event agree.
void hover(QWidget* w, bool on)
{
    if (on)
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
    else
        QCursor::setPos(-1000, -1000);
    // The old position (-1, -1) marks this as an enter or leave rather than a move.
    QHoverEvent e(on ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(w, &e);
    // The 60 ms settle gives any hover animation time to run before the shot.
    gallery::settle(60);
}

// Shoots one card per switch state, then one card with two SwitchBtns where only the second
// receives a press.
void switches(gallery::Shooter& shooter)
{
    struct State {
        const char* name;
        QString caption;
        const char* context;   // the texts are the pages' own, translated as they translate them
        const char* text;
        bool checked;
        float position;
        bool enabled;
    };
    // Position 0.5 on a checked switch gives the half-way knob. The text entries take their
    // context and source text from the pages, so translations match.
    const State states[] = {
        {"switch_off", "Switch, off", nullptr, nullptr, false, 0.0f, true},
        {"switch_on", "Switch, on", nullptr, nullptr, true, 1.0f, true},
        {"switch_half", "Switch, knob half way", nullptr, nullptr, true, 0.5f, true},
        {"switch_text_on", "Switch with text, on", "FocusBlurSettings", "Blur background windows", true, 1.0f, true},
        {"switch_text_off", "Switch with text, off", "OptionsTimer", "Restart the timer after unlocking the system", false, 0.0f, true},
        {"switch_elided", "Switch with a text too long for its width", "OptionsTimer",
         "Display system time in 24-Hour format on break screen", true, 1.0f, true},
    };
    for (const State& s : states) {
        Card card(s.caption, 260);
        auto* sw = card.add(new Switch);
        const QString text = s.text ? QCoreApplication::translate(s.context, s.text) : QString();
        sw->setText(text);
        sw->setChecked(s.checked);
        sw->setEnabled(s.enabled);
        card.show();
        // The animation started by setChecked is allowed to run out before setPosition forces the
        // knob, so the forced value is what gets shot.
        gallery::settle(120);   // let the knob finish
        sw->setPosition(s.position);
        if (!text.isEmpty())
            sw->setFixedWidth(card.width() - 32);
        shooter.shoot(&card, QString::fromLatin1(s.name));
    }

    Card card(QStringLiteral("SwitchBtn, off and on"), 200);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* off = new SwitchBtn;
    auto* on = new SwitchBtn;
    h->addWidget(off);
    h->addWidget(on);
    h->addStretch();
    card.add(row);
    card.show();
    gallery::settle();
    // The local and global positions are both (4, 4). Only a press is sent, with no release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(on, &press);
    shooter.shoot(&card, QStringLiteral("switchbtn"));
}

// Shoots TipLabel popups beside their cards in three looks, then one tip near the screen's right
// edge.
void tips(gallery::Shooter& shooter)
{
    struct State {
        const char* name;
        QString text;
        QColor background;
        bool arrow;
    };
    const State states[] = {
        {"tiplabel_default", "Default bubble", QColor(0xFF, 0x99, 0x00), true},
        {"tiplabel_notice", "This field is read-only", QColor(0x1F, 0x29, 0x37), true},
        {"tiplabel_no_arrow", "Preview mode", QColor(0x1F, 0x29, 0x37), false},
    };
    for (const State& s : states) {
        Card card(QStringLiteral("TipLabel: %1").arg(QString::fromLatin1(s.name)), 260);
        auto* anchor = card.add(new QWidget);
        anchor->setFixedHeight(40);
        card.show();
        gallery::settle();
        TipLabel tip(&card);
        tip.setBackgroundColor(s.background);
        tip.showArrow(s.arrow);
        // markData receives each text before it is shown.
        shooter.markData(s.text);   // the gallery's own example
        // The tip points at the anchor's horizontal centre, 4 pixels above its bottom, given in
        // global coordinates.
        tip.showTip(s.text, anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() - 4)), 0);
        gallery::settle();
        // The tip is its own window, so withPopup combines it with the card into one image.
        shooter.save(gallery::withPopup(shooter, &card, &tip), QString::fromLatin1(s.name));
    }

    // A long text near the right edge of the screen: clamped and wrapped.
    Card card(QStringLiteral("TipLabel: clamped at the screen's right edge"), 300);
    auto* anchor = card.add(new QWidget);
    anchor->setFixedHeight(60);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The card sits flush with the right edge of the available area, 200 pixels down. The tip,
    // anchored 6 pixels from the anchor's right end, therefore starts next to the screen edge.
    card.move(screen.right() - card.width(), screen.top() + 200);
    card.show();
    gallery::settle();
    TipLabel tip(&card);
    tip.setBackgroundColor(QColor(0x1F, 0x29, 0x37));
    const QString example = QStringLiteral("The arrow still points at the anchor");
    shooter.markData(example);
    tip.showTip(example, anchor->mapToGlobal(QPoint(anchor->width() - 6, 50)), 0);
    gallery::settle();
    shooter.save(gallery::withPopup(shooter, &card, &tip), QStringLiteral("tiplabel_clamped"));
}

// Shoots one card per slider state; the last uses a warm gradient and a kelvin formatter.
void sliders(gallery::Shooter& shooter)
{
    struct State {
        const char* name;
        int value;
        QColor start, end, ring;
        bool kelvin;
    };
    const QColor teal(0x00, 0xBC, 0xD4);
    const State states[] = {
        {"colorslider_min", 0, teal, teal, teal, false},
        {"colorslider_mid", 50, teal, teal, teal, false},
        {"colorslider_max", 100, teal, teal, teal, false},
        {"colorslider_warm_gradient", 60, QColor(0xFF, 0x8A, 0x00), QColor(0xFF, 0xE0, 0xB2), QColor(0xFF, 0x8A, 0x00), true},
    };
    for (const State& s : states) {
        Card card(QStringLiteral("ColorSlider at %1").arg(s.value), 340);
        // 30 pixels of space above the slider.
        card.addSpace(30);   // room for the value bubble
        auto* slider = card.add(new ColorSlider(&card));
        slider->setRange(0, 100);
        slider->setFixedSize(291, 20);
        slider->setProgressColor(s.start, s.end);
        slider->setHandleColor(s.ring);
        slider->setTipBackgroundColor(s.ring);
        if (s.kelvin)
            slider->setValueFormatFunction([](int v) { return QStringLiteral("%1K").arg(1500 + v * 50); });
        card.show();
        gallery::settle();
        // The value is set only after showing and settling, so updateTipPosition places the bubble
        // from the slider's final geometry. raise keeps the bubble above sibling widgets.
        slider->setValue(s.value);
        slider->updateTipPosition();
        slider->tipLabel()->raise();
        gallery::settle();
        shooter.shoot(&card, QString::fromLatin1(s.name));
    }
}

// Each make call replaces the previous card through the unique_ptr, deleting the old card and its
// stepper before the new one is shown.
void steppers(gallery::Shooter& shooter)
{
    // Every stepper starts at 25 in the range 1..120, in a 120 by 30 box. The unit case changes
    // these afterwards.
    auto make = [](const QString& caption, std::unique_ptr<Card>& card) {
        card = std::make_unique<Card>(caption, 300);
        auto* stepper = card->add(new ValueStepper(card.get()), Qt::AlignLeft);
        stepper->setFixedSize(120, 30);
        stepper->setRange(1, 120);
        stepper->setValue(25);
        card->show();
        gallery::settle();
        return stepper;
    };
    std::unique_ptr<Card> card;

    make(QStringLiteral("ValueStepper"), card);
    shooter.shoot(card.get(), QStringLiteral("valuestepper_normal"));

    ValueStepper* s = make(QStringLiteral("ValueStepper, hovered"), card);
    hover(s, true);
    shooter.shoot(card.get(), QStringLiteral("valuestepper_hover"));
    hover(s, false);

    s = make(QStringLiteral("ValueStepper, editing"), card);
    // Making the card the active window lets the line edit take focus from the click, so it can be
    // shot mid-edit with its text selected.
    QApplication::setActiveWindow(card.get());
    // The inner line edit is found by the object name "lineEdit", and the press and release are
    // sent straight to it.
    auto* edit = s->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(edit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(edit, &release);
    edit->selectAll();
    gallery::settle();
    shooter.shoot(card.get(), QStringLiteral("valuestepper_editing"));

    s = make(QStringLiteral("ValueStepper, unit by text, at the maximum"), card);
    shooter.markData(QStringLiteral("ms"));
    s->setUnitText(QStringLiteral("ms"));
    // The range becomes 0..10000 with a step of 100, and the value is set to the top so the widest
    // number appears beside the unit text.
    s->setFixedSize(150, 30);   // as the pages size their millisecond steppers
    s->setRange(0, 10000);
    s->setSingleStep(100);
    s->setValue(10000);
    shooter.shoot(card.get(), QStringLiteral("valuestepper_unit"));

    s = make(QStringLiteral("ValueStepper, disabled"), card);
    s->setEnabled(false);
    gallery::settle();
    shooter.shoot(card.get(), QStringLiteral("valuestepper_disabled"));

    s = make(QStringLiteral("ValueStepper, read-only after a click"), card);
    // A fixed height of 130 with bottom alignment leaves room above the stepper for the tip label,
    // which is captured with the card.
    card->setFixedHeight(130);
    card->layout()->setAlignment(Qt::AlignBottom);
    gallery::settle();
    // Editing is turned off before the press at (20, 10). The 600 ms settle covers the shake and
    // the notice before the capture.
    s->setEditableEnabled(false);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 10), s->mapToGlobal(QPointF(20, 10)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(s, &click);
    gallery::settle(600);   // the shake, then the notice
    shooter.save(gallery::withPopup(shooter, card.get(), s->tipLabel()), QStringLiteral("valuestepper_readonly_notice"));
}

void hotkeysAndLinks(gallery::Shooter& shooter)
{
    {
        // The first card holds an empty edit and the second is given Ctrl+Alt+R, both at 235 by
        // 22.
        Card card(QStringLiteral("CustomKeySequenceEdit, empty"), 280);
        auto* edit = card.add(new CustomKeySequenceEdit);
        edit->setFixedSize(235, 22);
        shooter.shoot(&card, QStringLiteral("hotkey_empty"));
    }
    {
        Card card(QStringLiteral("CustomKeySequenceEdit, with a chord"), 280);
        auto* edit = card.add(new CustomKeySequenceEdit);
        edit->setFixedSize(235, 22);
        // Qt::CTRL | Qt::ALT | Qt::Key_R combines two modifiers and a key into one chord.
        edit->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
        shooter.shoot(&card, QStringLiteral("hotkey_chord"));
    }
    // Builds the same card twice and hovers only on the second pass. hover(link, false) runs in
    // both passes and moves the cursor off screen before the card is destroyed.
    for (bool hovered : {false, true}) {
        Card card(hovered ? QStringLiteral("LinkBtn, hovered") : QStringLiteral("LinkBtn"), 200);
        auto* link = card.add(new LinkBtn, Qt::AlignLeft);
        shooter.markData(QStringLiteral("Privacy policy"));
        link->setText(QStringLiteral("Privacy policy"));
        card.show();
        gallery::settle();
        if (hovered)
            hover(link, true);
        shooter.shoot(&card, hovered ? QStringLiteral("linkbtn_hover") : QStringLiteral("linkbtn"));
        hover(link, false);
    }
}

// Registers the page as "controls", running the five sections in this order.
const gallery::PageRegistrar registrar(QStringLiteral("controls"), [](gallery::Shooter& shooter) {
    switches(shooter);
    tips(shooter);
    sliders(shooter);
    steppers(shooter);
    hotkeysAndLinks(shooter);
});

} // namespace
