/*
 * Holds an integer between a minimum and a maximum, shown in a line edit between minus and plus
 * buttons with an optional unit label. Every change goes through constrainValue and then
 * storeValue, the only place that emits valueChanged. A left click on the value opens the line
 * edit for typing: Return or a focus loss commits the typed number, and Escape restores the value
 * held when editing began. When the stepper cannot be edited, a press shakes it with a geometry
 * animation and then shows the notice in a TipLabel. fitValue widens the value field so both ends
 * of the range fit, and keeps the page's own width limits apart from the ones it sets itself.
 */
#include "valuestepper.h"

#include "ui_valuestepper.h"

#include "core/qhelper.h"
#include "lineedittext.h"
#include "tiplabel.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOption>

#include <algorithm>

namespace {
// Length of the shake animation; kNoticeMs is the time-out handed to TipLabel::showTip.
constexpr int kShakeMs = 400;
constexpr int kNoticeMs = 2000;
const QColor kNoticeColor(0x1F, 0x29, 0x37);
const char* const kContext = "ValueStepper";
// QT_TRANSLATE_NOOP only marks the text for translation tools; applyDisabledTooltip translates it
// at run time under this context.
const char* const kReadOnlyNotice = QT_TRANSLATE_NOOP("ValueStepper", "This field is read-only");

// Writes out only on success, so text such as "" or "-" leaves the caller's value as it was and
// returns false.
bool parseInt(const QString& text, int* out)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}
} // namespace

ValueStepper::ValueStepper(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ValueStepper>())
{
    ui->setupUi(this);
    // Taken before fitValue raises the minimum width, so later fits start from the form's width,
    // not a widened one.
    m_valueLeastWidth = ui->lineEdit->minimumWidth();

    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
    ui->labelUnit->setCursor(Qt::ArrowCursor);

    // Starts with the default 0..99 range; setRange keeps the validator in step with the stepper's
    // bounds.
    m_validator = new QIntValidator(m_minimum, m_maximum, this);
    ui->lineEdit->setValidator(m_validator);
    ui->lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_animation = new QPropertyAnimation(this, "geometry", this);
    m_animation->setDuration(kShakeMs);
    m_animation->setEasingCurve(QEasingCurve::OutBounce);

    // Parented to the top-level window so the bubble can draw outside the stepper's own rectangle.
    m_tip = new TipLabel(window());
    m_tip->setBackgroundColor(kNoticeColor);
    m_tip->setHideOnOutsideClick(true);
    m_tip->hide();

    setDisabledTooltipKey(kContext, kReadOnlyNotice);
    updateDisplay();

    ui->lineEdit->installEventFilter(this);
    ui->btnMinus->installEventFilter(this);
    ui->btnPlus->installEventFilter(this);
    setupConnections();

    // Dynamic properties read by the style sheet; each later change is followed by repolish so it
    // takes effect.
    setProperty("editing", false);
    setProperty("hover", false);
    qhelper::ApplyStyle(this, QStringLiteral("value_stepper.qss"));

    ui->lineEdit->setCursor(Qt::PointingHandCursor);
    // The field starts closed; enterEditMode is the only place that makes it writable and
    // focusable.
    ui->lineEdit->setReadOnly(true);
    ui->lineEdit->setFocusPolicy(Qt::NoFocus);
    ui->labelUnit->setCursor(Qt::ArrowCursor);
}

ValueStepper::~ValueStepper() = default;

void ValueStepper::setupConnections()
{
    connect(ui->btnMinus, &QToolButton::clicked, this, &ValueStepper::onMinusClicked);
    connect(ui->btnPlus, &QToolButton::clicked, this, &ValueStepper::onPlusClicked);
}

// Example with range 0..99: 120 gives 99 and -5 gives 0; with an inverted range 50..10, 30 gives
// qMax(50, 10) = 50.
int ValueStepper::constrainValue(int v) const
{
    // qBound would assert on an inverted range; the lower bound wins there.
    return qMax(m_minimum, qMin(v, m_maximum));
}

// An unchanged value neither redraws nor emits; callers pass values already constrained.
void ValueStepper::storeValue(int v)
{
    if (v == m_value)
        return;
    m_value = v;
    updateDisplay();
    emit valueChanged(m_value);
}

void ValueStepper::setValue(int v)
{
    storeValue(constrainValue(v));
}

void ValueStepper::setMinimum(int minimum)
{
    setRange(minimum, m_maximum);
}

void ValueStepper::setMaximum(int maximum)
{
    setRange(m_minimum, maximum);
}

// The validator follows the new bounds, and the field is refitted to the widths of both ends.
void ValueStepper::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_validator->setRange(m_minimum, m_maximum);
    fitValue();
}

// Every value of the range shows whole, never scrolled in its field, and the unit beside it: the
// stepper is as wide as its page makes it, or wider where they need more.
void ValueStepper::fitValue()
{
    // Until it is polished, its fonts are not the style sheet's.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    QLineEdit* edit = ui->lineEdit;
    edit->ensurePolished();
    ui->labelUnit->ensurePolished();
    int need = m_valueLeastWidth;
    for (const int v : {m_minimum, m_maximum})
        need = std::max(need, lineedittext::widthFor(edit, QString::number(v)));
    edit->setMinimumWidth(need);
    ui->valueContainer->updateGeometry();   // its size as its layout holds it is measured anew
    const int least = layout()->minimumSize().width();
    // Widths other than those the stepper last set are the page's.
    if (minimumWidth() != m_widths.ownMinimum || maximumWidth() != m_widths.ownMaximum) {
        // On the first fit the own widths are still -1, so whatever the widget holds then is taken
        // as the page's.
        m_widths.pageMinimum = minimumWidth();
        m_widths.pageMaximum = maximumWidth();
    }
    // Example: page minimum 120 and layout least 150 give 150; a page maximum of 400 stays 400.
    m_widths.ownMinimum = std::max(m_widths.pageMinimum, least);
    m_widths.ownMaximum = std::max(m_widths.pageMaximum, least);
    setMinimumWidth(m_widths.ownMinimum);
    setMaximumWidth(m_widths.ownMaximum);
}

void ValueStepper::setSingleStep(int step)
{
    m_singleStep = step;
}

void ValueStepper::stepUp()
{
    setValue(m_value + m_singleStep);
}

void ValueStepper::stepDown()
{
    setValue(m_value - m_singleStep);
}

QString ValueStepper::unitText() const
{
    return ui->labelUnit->text();
}

void ValueStepper::setUnitText(const QString& text)
{
    m_unitTextMode = 1;
    m_unitText = text;
    m_unitTextContext.clear();
    m_unitTextKey.clear();
    setUnitLabelText(text);
}

void ValueStepper::setUnitTextKey(const char* context, const char* key)
{
    // Context and key are kept as bytes so that every language change translates them afresh; a
    // null pointer becomes an empty array.
    m_unitTextMode = 2;
    m_unitText.clear();
    m_unitTextContext = context ? QByteArray(context) : QByteArray();
    m_unitTextKey = key ? QByteArray(key) : QByteArray();
    applyUnitText();
}

void ValueStepper::setUnitLabelText(const QString& text)
{
    ui->labelUnit->setText(text);
    // An empty unit hides the label so it takes no room in the layout that fitValue measures.
    ui->labelUnit->setVisible(!text.isEmpty());
    fitValue();
}

void ValueStepper::applyUnitText()
{
    // Mode 0 leaves the form's own text, which retranslateUi already handles.
    if (m_unitTextMode == 2)
        setUnitLabelText(QCoreApplication::translate(m_unitTextContext.constData(), m_unitTextKey.constData()));
    else if (m_unitTextMode == 1)
        setUnitLabelText(m_unitText);
}

void ValueStepper::setDisabledTooltip(const QString& text)
{
    // Clearing the key keeps a later language change from overwriting this literal text.
    m_disabledTooltipContext.clear();
    m_disabledTooltipKey.clear();
    m_disabledTooltip = text;
}

void ValueStepper::setDisabledTooltipKey(const char* context, const char* key)
{
    m_disabledTooltipContext = context ? QByteArray(context) : QByteArray();
    m_disabledTooltipKey = key ? QByteArray(key) : QByteArray();
    applyDisabledTooltip();
}

void ValueStepper::applyDisabledTooltip()
{
    if (!m_disabledTooltipKey.isEmpty())
        m_disabledTooltip =
            QCoreApplication::translate(m_disabledTooltipContext.constData(), m_disabledTooltipKey.constData());
}

bool ValueStepper::canEdit() const
{
    // isEnabled also turns false when an ancestor is disabled.
    return m_editableEnabled && isEnabled();
}

void ValueStepper::setEditableEnabled(bool on)
{
    m_editableEnabled = on;
    if (on) {
        const bool enabled = isEnabled();
        ui->btnMinus->setEnabled(enabled);
        ui->btnPlus->setEnabled(enabled);
        ui->lineEdit->setEnabled(enabled);
        // While editing, the I-beam cursor set by enterEditMode stays.
        if (!m_editing) {
            ui->lineEdit->setCursor(Qt::PointingHandCursor);
            ui->valueContainer->setCursor(Qt::PointingHandCursor);
        }
    } else {
        ui->btnMinus->setEnabled(false);
        ui->btnPlus->setEnabled(false);
        ui->lineEdit->setEnabled(false);
        // Commits any typed number before the field is closed.
        exitEditMode(true);
        ui->lineEdit->setCursor(Qt::ArrowCursor);
        ui->valueContainer->setCursor(Qt::ArrowCursor);
    }
    ui->labelUnit->setCursor(Qt::ArrowCursor);
    update();
}

void ValueStepper::updateDisplay()
{
    // While editing, the user's text is left alone; exitEditMode calls this again once m_editing
    // is false.
    if (!m_editing)
        ui->lineEdit->setText(QString::number(m_value));
}

void ValueStepper::stepBy(int delta)
{
    // Example, editing with range 0..99 and step 5: typed "42" becomes m_value silently, then
    // storeValue(47) emits 47 and the field shows "47" selected, so the next keystroke replaces
    // it.
    int typed = 0;
    if (m_editing && parseInt(ui->lineEdit->text(), &typed))
        m_value = constrainValue(typed);   // take over the typed number without a signal
    storeValue(constrainValue(m_value + delta));
    if (m_editing) {
        ui->lineEdit->setText(QString::number(m_value));
        ui->lineEdit->selectAll();
    }
}

void ValueStepper::onMinusClicked()
{
    stepBy(-m_singleStep);
}

void ValueStepper::onPlusClicked()
{
    stepBy(m_singleStep);
}

void ValueStepper::repolish()
{
    // Unpolish and polish make the style sheet evaluate the changed dynamic properties again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void ValueStepper::enterEditMode()
{
    // Re-entry is ignored, so m_editStartValue keeps the value from the first entry.
    if (!canEdit() || m_editing)
        return;
    m_editing = true;
    m_editStartValue = m_value;

    QLineEdit* edit = ui->lineEdit;
    edit->setReadOnly(false);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setCursor(Qt::IBeamCursor);
    edit->setText(QString::number(m_value));
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();

    setProperty("editing", true);
    repolish();
}

void ValueStepper::exitEditMode(bool commit)
{
    if (!m_editing)
        return;

    // Constrained again because the range may have changed while editing. Text that does not
    // parse, such as an empty field, falls back to this start value.
    int next = constrainValue(m_editStartValue);
    int typed = 0;
    if (commit && parseInt(ui->lineEdit->text(), &typed))
        next = constrainValue(typed);
    storeValue(next);
    // Emitted on every commit, even when the value did not change.
    if (commit)
        emit editingFinished();

    // Leave edit mode before the focus goes, so the focus-out does not commit a second time.
    m_editing = false;
    QLineEdit* edit = ui->lineEdit;
    // The FocusOut this causes reaches eventFilter with m_editing already false, so nothing is
    // committed twice.
    edit->clearFocus();
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setCursor(m_editableEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateDisplay();

    setProperty("editing", false);
    repolish();
}

bool ValueStepper::handleMouseClick(QMouseEvent* e, bool fromLineEdit)
{
    Q_UNUSED(fromLineEdit);
    if (e->button() != Qt::LeftButton)
        return false;
    if (canEdit()) {
        if (!m_editing)
            enterEditMode();
        // Returning false lets the line edit handle the same press; true at the end consumes it.
        return false;   // the line edit places its cursor too
    }
    triggerDisabledFeedback();
    return true;
}

bool ValueStepper::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui->lineEdit) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            return handleMouseClick(static_cast<QMouseEvent*>(e), true);
        case QEvent::KeyPress:
            if (m_editing) {
                const int key = static_cast<QKeyEvent*>(e)->key();
                // Returning true keeps the line edit from seeing the key.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    exitEditMode(true);
                    return true;
                }
                if (key == Qt::Key_Escape) {
                    exitEditMode(false);
                    return true;
                }
            }
            // Other keys, and any key outside edit mode, go on to the line edit, where the
            // validator filters them.
            return false;
        case QEvent::FocusOut:
            // The line edit's own context menu takes the focus for a moment: keep editing.
            if (m_editing && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                exitEditMode(true);
            return false;
        case QEvent::Enter:
            if (m_editing)
                ui->lineEdit->setCursor(Qt::IBeamCursor);
            else
                ui->lineEdit->setCursor(canEdit() ? Qt::PointingHandCursor : Qt::ArrowCursor);
            break;
        default:
            break;
        }
    } else if (watched == ui->btnMinus || watched == ui->btnPlus) {
        // Disabled buttons still pass their presses through this filter.
        auto* button = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::MouseButtonPress && !button->isEnabled()
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            triggerDisabledFeedback();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void ValueStepper::mousePressEvent(QMouseEvent* e)
{
    // Covers presses on the stepper's own area outside its children.
    if (e->button() == Qt::LeftButton && !canEdit()) {
        triggerDisabledFeedback();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void ValueStepper::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void ValueStepper::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // Does nothing when no edit is open.
    exitEditMode(true);
    update();
}

bool ValueStepper::event(QEvent* e)
{
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
        m_hovered = e->type() == QEvent::HoverEnter;
        setProperty("hover", m_hovered);
        repolish();
    }
    const bool handled = QWidget::event(e);
    // Runs after the base class has applied the style sheet, so the fonts fitValue measures are
    // the final ones.
    if (e->type() == QEvent::Polish)
        fitValue();   // with the style sheet's fonts, and the width and unit the page chose
    return handled;
}

void ValueStepper::paintEvent(QPaintEvent*)
{
    // A plain QWidget paints no style-sheet background of its own.
    QStyleOption opt;
    opt.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &painter, this);
}

void ValueStepper::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's texts, including the unit label, so the text chosen by
        // code is applied again afterwards.
        ui->retranslateUi(this);
        applyUnitText();
        applyDisabledTooltip();
        fitValue();   // the form's own unit is translated without a call that fits it
    }
}

void ValueStepper::triggerDisabledFeedback()
{
    shakeAnimation();
    // The notice waits for the shake to end; a single-shot connection removes itself after firing
    // once.
    connect(m_animation, &QPropertyAnimation::finished, this, &ValueStepper::showDisabledTooltip,
            Qt::SingleShotConnection);
}

void ValueStepper::shakeAnimation()
{
    // A shake already under way is not restarted, so the start geometry recorded below is always
    // the resting one.
    if (m_animation->state() == QAbstractAnimation::Running)
        return;
    const QRect g = geometry();
    // Key values fall at 0.1 to 0.8 of 400 ms (every 40 ms) with offsets shrinking from 8 to 2 px;
    // the last fifth returns to g.
    static constexpr int kOffsets[] = {8, -8, 6, -6, 4, -4, 2, -2};
    m_animation->setStartValue(g);
    for (int i = 0; i < 8; ++i)
        m_animation->setKeyValueAt(0.1 * (i + 1), g.translated(kOffsets[i], 0));
    m_animation->setEndValue(g);
    m_animation->start();
}

void ValueStepper::showDisabledTooltip()
{
    // With no notice text, a press only shakes the stepper.
    if (m_disabledTooltip.isEmpty())
        return;
    // Anchored at the top centre; with a width of 101, x is 50, and the bubble places itself above
    // that point.
    m_tip->showTip(m_disabledTooltip, mapToGlobal(QPoint((width() - 1) / 2, 0)), kNoticeMs);
}
