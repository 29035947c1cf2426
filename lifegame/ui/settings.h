#pragma once
// The rules dialog "Ustawienia": edits the engine's survival and birth rules
// as digit texts, with presets from the rule catalogue "rules.txt". Nothing
// reaches the engine until the user saves.

#include "Catalogue.h"
#include "LifeSimulation.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lifegame {

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    // The dialog edits the rules of engine, which outlives it.
    explicit TSettingsForm(CLifeSimulation& engine, QWidget* parent = nullptr);

    QPushButton* SaveBtn;
    QPushButton* DropBtn;
    QGroupBox* GroupBox1;
    QLineEdit* StayAliveRule;
    QLineEdit* BreedRule;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* RulesList;

    // Every way of closing ends here, so the catalogue is released each time.
    void done(int result) override;

signals:
    // Saving is about to give the engine new rules; sent first, so that the
    // rules from before can be kept for undo.
    void RulesAboutToChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnShowSettingsForm();
    void RulesListChange();
    void SaveBtnClick();
    void FormClose();

    CLifeSimulation& engine_;
    // The entries of RulesList, item for item.
    std::vector<CatalogueEntry> entries_;
};

} // namespace lifegame
