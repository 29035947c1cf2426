#pragma once
// The rules dialog "Ustawienia": edits the engine's survival and birth rules
// as digit texts, with presets from the rule catalogue "rules.txt".

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    QPushButton* SaveBtn;
    QPushButton* DropBtn;
    QGroupBox* GroupBox1;
    QLineEdit* StayAliveRule;
    QLineEdit* BreedRule;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* RulesList;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnShowSettingsForm();
    void RulesListChange();
    void SaveBtnClick();
    void FormClose();
};
