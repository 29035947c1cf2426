#include "settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SettingsForm");
    setWindowTitle("Ustawienia");
}

void TSettingsForm::done(int result) { QDialog::done(result); }
void TSettingsForm::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
