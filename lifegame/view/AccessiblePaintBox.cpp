#include "AccessiblePaintBox.h"

#include "PaintBox.h"

namespace platform {

AccessiblePaintBox::AccessiblePaintBox(TPaintBox* box) : QAccessibleWidget(box, QAccessible::Canvas) {}

TPaintBox* AccessiblePaintBox::box() const { return static_cast<TPaintBox*>(widget()); }

QString AccessiblePaintBox::text(QAccessible::Text kind) const
{
    QString value = box()->AccessibleValue ? box()->AccessibleValue() : QString();
    switch (kind) {
    case QAccessible::Value: return value;
    case QAccessible::Description:
        if (!value.isEmpty())
            return value;
        break;
    default: break;
    }
    return QAccessibleWidget::text(kind);
}

namespace {

QAccessibleInterface* PaintBoxFactory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<TPaintBox*>(object))
        return new AccessiblePaintBox(box);
    return nullptr;
}

} // namespace

void InstallAccessiblePaintBox()
{
    static const bool installed = [] {
        QAccessible::installFactory(PaintBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
