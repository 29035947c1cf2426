/*
 * Names the application and owns its four global forms, whose pointers are null before CreateForms
 * and again after DestroyForms.
 */
#include "Forms.h"

#include "ErrorHandler.h"
#include "Unit1.h"
#include "about.h"
#include "settings.h"
#include "shapelib.h"

TForm1* Form1 = nullptr;
TSettingsForm* SettingsForm = nullptr;
TShapeToolForm* ShapeToolForm = nullptr;
TAboutForm* AboutForm = nullptr;

void NameApplication()
{
    QApplication::setApplicationName("lifegame");
    // Ties the windows to the launcher entry, whose icon the desktop shows.
    QGuiApplication::setDesktopFileName("org.example.lifegame");
    platform::SetApplicationTitle("Gra \"Life\"");
}

void CreateForms()
{
    Form1 = new TForm1;
    SettingsForm = new TSettingsForm;
    ShapeToolForm = new TShapeToolForm;
    AboutForm = new TAboutForm;
}

// Deletes in reverse order of creation, so Form1 outlives the others. Nulling each pointer makes a
// repeated call harmless, since deleting null does nothing.
void DestroyForms()
{
    delete AboutForm;
    AboutForm = nullptr;
    delete ShapeToolForm;
    ShapeToolForm = nullptr;
    delete SettingsForm;
    SettingsForm = nullptr;
    delete Form1;
    Form1 = nullptr;
}
