#include "Forms.h"

#include "ErrorHandler.h"
#include "Unit1.h"
#include "about.h"
#include "settings.h"
#include "shapelib.h"

namespace lifegame {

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
    SettingsForm = new TSettingsForm(Form1->Session().Engine());
    ShapeToolForm = new TShapeToolForm;
    AboutForm = new TAboutForm;
    // The dialogs know nothing of the main window: it opens them, and the
    // shape tool's insert mode and shape and the rules dialog's saving reach
    // it, and its session, through signals.
    Form1->SetDialogs(SettingsForm, ShapeToolForm, AboutForm);
    QObject::connect(ShapeToolForm, &TShapeToolForm::InsertModeChanged, Form1, &TForm1::SetInsertMode);
    QObject::connect(ShapeToolForm, &TShapeToolForm::ShapeSelected, Form1, &TForm1::SelectShape);
    // New rules are a change of the board that can be undone.
    QObject::connect(SettingsForm, &TSettingsForm::RulesAboutToChange, Form1,
                     [form = Form1] { form->Session().BeginChange(); });
}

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

} // namespace lifegame
