#pragma once
// The four windows of lifegame. They are created at start-up, in this order,
// and live until the program ends. Only CreateForms ties them together: the
// dialogs know neither the main window nor these references.

namespace lifegame {

class TForm1;
class TSettingsForm;
class TShapeToolForm;
class TAboutForm;

extern TForm1* Form1;
extern TSettingsForm* SettingsForm;
extern TShapeToolForm* ShapeToolForm;
extern TAboutForm* AboutForm;

// Names the application to the desktop: the program's name, the launcher
// entry whose name and icon the task bar shows, and the title of its message
// boxes. No display name is set: the window system would append it to every
// caption that does not already end with it.
void NameApplication();

// Creates the main window, the rules dialog, the shape tool and the About
// window, in this order, and wires them: the rules dialog edits the main
// window's engine, the main window opens the dialogs, and the shape tool
// switches its insert mode. The three last ones stay hidden.
void CreateForms();

// Destroys the four windows, the main window last.
void DestroyForms();

} // namespace lifegame
