#pragma once
// A compact integer input: minus button, value, unit and plus button in a rounded box. The buttons
// step within a range and repeat while held; a click on the value opens it for typing. A stepper
// that is not editable shakes on a click and shows a short notice above itself.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class QIntValidator;
class QMouseEvent;
class QPropertyAnimation;
class TipLabel;

namespace Ui {
class ValueStepper;
}

class ValueStepper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(QString unitText READ unitText WRITE setUnitText)
    Q_PROPERTY(bool editableEnabled READ editableEnabled WRITE setEditableEnabled)
    Q_PROPERTY(QString disabledTooltip READ disabledTooltip WRITE setDisabledTooltip)
public:
    explicit ValueStepper(QWidget* parent = nullptr);
    ~ValueStepper() override;

    int value() const { return m_value; }
    void setValue(int v);
    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    void setRange(int minimum, int maximum);
    int singleStep() const { return m_singleStep; }
    void setSingleStep(int step);
    void stepUp();
    void stepDown();
    int constrainValue(int v) const;

    QString unitText() const;
    void setUnitText(const QString& text);
    void setUnitTextKey(const char* context, const char* key);
    void setUnitLabelText(const QString& text);

    QString disabledTooltip() const { return m_disabledTooltip; }
    void setDisabledTooltip(const QString& text);
    void setDisabledTooltipKey(const char* context, const char* key);

    bool editableEnabled() const { return m_editableEnabled; }
    void setEditableEnabled(bool on);
    bool isEditing() const { return m_editing; }

    // The notice bubble; it belongs to the window that held the stepper when it was built.
    TipLabel* tipLabel() const { return m_tip; }

signals:
    void valueChanged(int value);
    void editingFinished();

public slots:
    void onMinusClicked();
    void onPlusClicked();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void updateDisplay();
    void setupConnections();
    void applyUnitText();
    void applyDisabledTooltip();
    void enterEditMode();
    void exitEditMode(bool commit);
    bool handleMouseClick(QMouseEvent* e, bool fromLineEdit);
    void triggerDisabledFeedback();
    void shakeAnimation();
    void showDisabledTooltip();
    void stepBy(int delta);
    void storeValue(int v);
    void repolish();
    bool canEdit() const;
    void fitValue();

    std::unique_ptr<Ui::ValueStepper> ui;
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 99;
    int m_singleStep = 1;
    int m_editStartValue = 0;
    bool m_editing = false;
    bool m_editableEnabled = true;
    bool m_hovered = false;
    int m_unitTextMode = 0;   // 0 = the form's text, 1 = literal text, 2 = translation key
    QString m_unitText;
    QByteArray m_unitTextContext;
    QByteArray m_unitTextKey;
    QByteArray m_disabledTooltipContext;
    QByteArray m_disabledTooltipKey;
    QString m_disabledTooltip;
    QPropertyAnimation* m_animation = nullptr;
    TipLabel* m_tip = nullptr;
    QIntValidator* m_validator = nullptr;
    int m_valueLeastWidth = 0;   // the form's least width for the value
    struct Widths {
        int pageMinimum = -1, pageMaximum = -1;   // as the page set them
        int ownMinimum = -1, ownMaximum = -1;     // as the stepper set them last, for its value
    } m_widths;
};
