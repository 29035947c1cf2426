#include "settings.h"

#include "BitBtn.h"
#include "CodePage.h"
#include "DataPath.h"
#include "DesktopConventions.h"
#include "ErrorHandler.h"
#include "Fonts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

namespace lifegame {

namespace {

QString FromCatalogue(const CatalogueEntry& entry, std::size_t index)
{
    return QString::fromStdString(DecodeField(entry.Field(index), entry.Encoding));
}

// A wrapping label keeps its width and grows downwards as far as its text
// needs: the window's stand-in font can be wider than the one it was laid
// out with, and a clipped explanation would be useless.
void FitHeight(QLabel* label)
{
    label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
}

} // namespace

TSettingsForm::TSettingsForm(CLifeSimulation& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    setObjectName("SettingsForm");
    setWindowTitle("Ustawienia");
    setFont(platform::WindowFont());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(266, 189);
    move(590, 354);

    SaveBtn = platform::MakeBitBtn(platform::BitBtnKind::OK, "&Zapisz", this);
    SaveBtn->setObjectName("SaveBtn");
    SaveBtn->setGeometry(104, 160, 73, 25);
    SaveBtn->setDefault(true);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { platform::Guarded([this] { SaveBtnClick(); }); });

    DropBtn = platform::MakeBitBtn(platform::BitBtnKind::No, "&Anuluj", this);
    DropBtn->setObjectName("DropBtn");
    DropBtn->setGeometry(184, 160, 73, 25);
    platform::SetCancelButton(DropBtn);
    connect(DropBtn, &QPushButton::clicked, this, &QDialog::reject);

    GroupBox1 = new QGroupBox("Zasady", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(0, 0, 265, 153);

    StayAliveRule = new QLineEdit(GroupBox1);
    StayAliveRule->setObjectName("StayAliveRule");
    StayAliveRule->setGeometry(8, 72, 73, 21);
    BreedRule = new QLineEdit(GroupBox1);
    BreedRule->setObjectName("BreedRule");
    BreedRule->setGeometry(8, 112, 73, 21);

    Label1 = new QLabel("Ilość żywych sąsiadów, dla której żywa komórka pozostaje żywa", GroupBox1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(88, 72, 159, 26);
    Label1->setWordWrap(true);
    FitHeight(Label1);
    Label1->setBuddy(StayAliveRule);
    StayAliveRule->setAccessibleName(Label1->text());
    Label2 = new QLabel("Ilość żywych sąsiadów, dla której martwa komórka ożywa.", GroupBox1);
    Label2->setObjectName("Label2");
    Label2->setGeometry(88, 112, 159, 26);
    Label2->setWordWrap(true);
    FitHeight(Label2);
    Label2->setBuddy(BreedRule);
    BreedRule->setAccessibleName(Label2->text());

    RulesList = new QComboBox(GroupBox1);
    RulesList->setObjectName("RulesList");
    RulesList->setAccessibleName("Gotowe zasady");
    RulesList->setEditable(false);
    RulesList->setGeometry(8, 24, 249, 21);
    // Every pick runs the handler, that of the entry already selected too:
    // it restores the preset's digits after the fields were edited.
    connect(RulesList, &QComboBox::activated, this, [this] { platform::Guarded([this] { RulesListChange(); }); });

    setTabOrder(SaveBtn, DropBtn);
    setTabOrder(DropBtn, StayAliveRule);
    setTabOrder(StayAliveRule, BreedRule);
    setTabOrder(BreedRule, RulesList);
}

void TSettingsForm::showEvent(QShowEvent* event)
{
    // Each showing starts from the engine's rules and a freshly read
    // catalogue; a failure is reported and the dialog is shown all the same.
    if (!event->spontaneous())
        platform::Guarded([this] { OnShowSettingsForm(); });
    QDialog::showEvent(event);
}

void TSettingsForm::OnShowSettingsForm()
{
    StayAliveRule->setText(QString::fromStdString(engine_.GetSurviveRule()));
    BreedRule->setText(QString::fromStdString(engine_.GetBirthRule()));

    const QSignalBlocker quiet(RulesList);
    entries_ = ReadCatalogue(platform::FindDataFile("rules.txt"));
    for (const CatalogueEntry& entry : entries_)
        RulesList->addItem(QString::fromStdString(entry.DisplayName));
    RulesList->setCurrentIndex(-1);
}

void TSettingsForm::RulesListChange()
{
    const int index = RulesList->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return;
    const CatalogueEntry& entry = entries_[static_cast<std::size_t>(index)];
    StayAliveRule->setText(FromCatalogue(entry, 1));
    BreedRule->setText(FromCatalogue(entry, 2));
}

void TSettingsForm::SaveBtnClick()
{
    emit RulesAboutToChange();
    engine_.SetSurviveRule(StayAliveRule->text().toStdString());
    engine_.SetBirthRule(BreedRule->text().toStdString());
    accept();
}

void TSettingsForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TSettingsForm::FormClose()
{
    const QSignalBlocker quiet(RulesList);
    RulesList->clear();
    entries_.clear();
}

} // namespace lifegame
