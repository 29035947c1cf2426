#include "DesktopConventions.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

const char* const CancelButtonProperty = "platformCancelButton";

// Windows of their own, as opposed to menus, open lists and tool tips.
bool IsOrdinaryWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop: return false;
    default: return true;
    }
}

// Qt's standard dialogs, whoever opens them. Each knows its own controls: the
// file dialog puts the cursor in the name field and accepts the typed name on
// Enter, a message box starts on its default button and gives Esc to its
// escape button (the overwrite question of the file dialog starts on "Nie").
bool IsStandardDialog(const QWidget* window)
{
    return qobject_cast<const QFileDialog*>(window) != nullptr || qobject_cast<const QMessageBox*>(window) != nullptr ||
           qobject_cast<const QInputDialog*>(window) != nullptr ||
           qobject_cast<const QColorDialog*>(window) != nullptr ||
           qobject_cast<const QFontDialog*>(window) != nullptr ||
           qobject_cast<const QProgressDialog*>(window) != nullptr ||
           qobject_cast<const QErrorMessage*>(window) != nullptr;
}

// Whether the widget lies in a window Qt keeps to its own habits: a standard
// dialog, or a window one opened (its pop-ups, its questions).
bool LeftToQt(const QWidget* widget)
{
    for (const QWidget* window = widget->window(); window != nullptr;
         window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr)
        if (IsStandardDialog(window))
            return true;
    return false;
}

// The control a key typed into the receiver is meant for: the focused one,
// or the receiver itself when the focus lies in another window.
QWidget* AimedControl(QWidget* receiver)
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus->window() == receiver->window() ? focus : receiver;
}

template <class Wanted>
QPushButton* FindButton(QWidget* window, Wanted wanted)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->window() == window && button->isVisible() && wanted(button))
            return button;
    return nullptr;
}

bool IsEnter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->key() == Qt::Key_Return)
        return modifiers == Qt::NoModifier;
    if (key->key() == Qt::Key_Enter)
        return modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier;
    return false;
}

bool IsTab(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Enter: the focused push button, else the default button. Returns whether
// the key was used.
bool PressForEnter(QWidget* receiver)
{
    if (auto* focused = qobject_cast<QPushButton*>(AimedControl(receiver))) {
        focused->click();
        return true;
    }
    QPushButton* byDefault = FindButton(receiver->window(), [](QPushButton* b) { return b->isDefault(); });
    if (byDefault == nullptr)
        return false;
    if (byDefault->isEnabled())
        byDefault->click();
    return true;
}

// Esc: the cancel button. A dialog without one keeps Esc from closing it.
bool PressForEsc(QWidget* receiver)
{
    QWidget* window = receiver->window();
    QPushButton* cancel = FindButton(window, [](QPushButton* b) { return b->property(CancelButtonProperty).toBool(); });
    if (cancel != nullptr) {
        if (cancel->isEnabled())
            cancel->click();
        return true;
    }
    return qobject_cast<QDialog*>(window) != nullptr;
}

// The radio buttons that exclude each other with this one, itself included.
QList<QAbstractButton*> RadioGroupOf(QRadioButton* radio)
{
    if (QButtonGroup* group = radio->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton*>{radio};
    if (!radio->autoExclusive() || radio->parentWidget() == nullptr)
        return {radio};
    QList<QAbstractButton*> members;
    for (QRadioButton* sibling : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (sibling->autoExclusive() && sibling->group() == nullptr)
            members.append(sibling);
    return members;
}

// Only the checked button of a radio group is a Tab stop, so Tab and
// Shift+Tab enter the group on it and leave it in one step; a group with
// nothing checked keeps every button a stop. The arrow keys still move
// between all of them.
void SetRadioTabStops(QWidget* window)
{
    for (QRadioButton* radio : window->findChildren<QRadioButton*>()) {
        if (radio->window() != window || radio->focusPolicy() == Qt::NoFocus)
            continue;
        bool groupChecked = false;
        for (QAbstractButton* member : RadioGroupOf(radio))
            groupChecked = groupChecked || member->isChecked();
        radio->setFocusPolicy(!groupChecked || radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool IsWheelControl(QWidget* widget)
{
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
        return true;
    // Scroll bars scroll under the pointer, as everywhere.
    return qobject_cast<QAbstractSlider*>(widget) != nullptr && qobject_cast<QScrollBar*>(widget) == nullptr;
}

bool HoldsFocus(QWidget* control)
{
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

// The control a window puts the focus on: the first one in its tab order
// that takes the focus by Tab, or none.
QWidget* FirstControl(QWidget* window)
{
    SetRadioTabStops(window);
    for (QWidget* widget = window->nextInFocusChain(); widget != nullptr && widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == window && widget->focusProxy() == nullptr && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->isEnabled() && widget->isVisibleTo(window))
            return widget;
    }
    return nullptr;
}

class DesktopConventions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (IsHandledEvent(event->type()) && LeftToQt(widget))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: return KeyPress(widget, static_cast<QKeyEvent*>(event));
        case QEvent::Show:
            if (!event->spontaneous() && IsOrdinaryWindow(widget))
                FocusFirstControl(widget, Qt::OtherFocusReason);
            return false;
        case QEvent::WindowActivate:
            // A window holding the focus itself passes it on to a control.
            if (IsOrdinaryWindow(widget) && widget->focusWidget() == widget)
                FocusFirstControl(widget, Qt::ActiveWindowFocusReason);
            return false;
        case QEvent::Polish:
            // Qt lets the wheel give combo and spin boxes the focus.
            if (IsWheelControl(widget) && widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::Wheel:
            if (QApplication::activePopupWidget() == nullptr && IsWheelControl(widget) && !HoldsFocus(widget)) {
                // Not for this control: the window around it may use it.
                event->ignore();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    static bool IsHandledEvent(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Polish:
        case QEvent::Wheel: return true;
        default: return false;
        }
    }

    static bool KeyPress(QWidget* receiver, QKeyEvent* key)
    {
        if (QApplication::activePopupWidget() != nullptr)
            return false;
        if (IsEnter(key))
            return PressForEnter(receiver);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            return PressForEsc(receiver);
        if (IsTab(key))
            SetRadioTabStops(receiver->window()); // then Qt moves the focus
        return false;
    }

    static void FocusFirstControl(QWidget* window, Qt::FocusReason reason)
    {
        if (QWidget* first = FirstControl(window))
            first->setFocus(reason);
    }
};

} // namespace

void InstallDesktopConventions(QApplication& application)
{
    application.installEventFilter(new DesktopConventions(&application));
}

void SetCancelButton(QPushButton* button) { button->setProperty(CancelButtonProperty, true); }

} // namespace platform
