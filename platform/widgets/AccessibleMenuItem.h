#pragma once
// A screen reader's name for an item of a menu bar whose text names nothing,
// such as an item that shows only blanks. Qt reads a menu item's name from
// its text alone, so such an item is read as its blanks.

class QAction;
class QString;

namespace platform {

// Screen readers call the action, wherever a menu bar shows it, by name; its
// text on the screen stays as it is.
void SetAccessibleName(QAction* action, const QString& name);

} // namespace platform
