#pragma once
// How screen readers see a paint area (TPaintBox): a focusable canvas with
// the widget's accessible name, whose description and value are what its
// owner says of where the user is in it (TPaintBox::AccessibleValue).

#include <QAccessibleWidget>

namespace platform {

class TPaintBox;

class AccessiblePaintBox : public QAccessibleWidget {
public:
    explicit AccessiblePaintBox(TPaintBox* box);

    QString text(QAccessible::Text kind) const override;

private:
    TPaintBox* box() const;
};

// Makes Qt use AccessiblePaintBox for every paint area; once is enough, later
// calls do nothing.
void InstallAccessiblePaintBox();

} // namespace platform
