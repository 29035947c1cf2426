#pragma once
// The keyboard, focus and mouse-wheel habits of the desktop the programs were
// made for. Qt's defaults differ in places, so one filter on the whole
// application makes them hold for every window, instead of each window
// patching its own keys:
//
// - Enter presses the focused push button. Where no push button has the
//   focus, Enter presses the window's default button (QPushButton::isDefault)
//   if it has one, and otherwise reaches the focused control as usual.
// - Esc presses the window's cancel button (SetCancelButton) if it has one. A
//   dialog without one ignores Esc instead of closing.
// - A window that is shown puts the focus on its first control in tab order;
//   so does a window that is activated while it holds the focus itself, as
//   after QWidget::setFocus() on the window.
// - Tab and Shift+Tab into a group of radio buttons land on the checked one.
// - The mouse wheel changes a combo box, a spin box or a slider only while
//   that control has the focus, and never hands it the focus.
// - Keys and the wheel are left alone while a pop-up (a menu, an open list)
//   is up: the pop-up handles them.
//
// These hold for the programs' own windows. Qt's standard dialogs (the file
// dialog, message boxes, the input, colour, font and progress dialogs), also
// those the programs open themselves, and the windows they open in turn keep
// Qt's handling: the file dialog starts in its name field and Enter accepts
// the typed name, a message box starts on its default button, and Esc
// presses each one's own escape button.

class QApplication;
class QPushButton;

namespace platform {

// Installs the conventions on the application; TApplication does it when it
// is created.
void InstallDesktopConventions(QApplication& application);

// Makes the button its window's cancel button, the one Esc presses.
void SetCancelButton(QPushButton* button);

} // namespace platform
