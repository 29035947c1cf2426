#include "AccessibleMenuItem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

namespace platform {

namespace {

const char* const AccessibleNameProperty = "platformAccessibleName";

// The item as a screen reader sees it: a menu item of the bar, named, that
// the reader can press. Qt's own interface for menu items is not public, so
// this one stands in for it with what a reader asks of an item.
class AccessibleMenuBarItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleMenuBarItem(QMenuBar* bar, QAction* action) : bar_(bar), action_(action) {}

    bool isValid() const override { return !bar_.isNull() && !action_.isNull(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return action_->property(AccessibleNameProperty).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect place = bar_->actionGeometry(action_);
        return {bar_->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.disabled = !action_->isEnabled();
        state.invisible = !action_->isVisible() || !bar_->isVisible();
        state.focusable = true;
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.hotTracked = bar_->activeAction() == action_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && action_->isEnabled())
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

QAccessibleInterface* NamedItemFactory(const QString& className, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || action == nullptr ||
        !action->property(AccessibleNameProperty).isValid())
        return nullptr;
    for (QObject* shownIn : action->associatedObjects())
        if (auto* bar = qobject_cast<QMenuBar*>(shownIn))
            return new AccessibleMenuBarItem(bar, action);
    return nullptr;
}

} // namespace

void SetAccessibleName(QAction* action, const QString& name)
{
    static const bool installed = [] {
        QAccessible::installFactory(NamedItemFactory);
        return true;
    }();
    (void)installed;
    action->setProperty(AccessibleNameProperty, name);
}

} // namespace platform
