// The rules dialog: filled from the engine and "rules.txt" at every showing,
// saving, cancelling and the catalogue's faults.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "Forms.h"
#include "Unit1.h"
#include "settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Windows-1250: "\xA3\xF3d\x9F" is Łódź.
const QByteArray Catalogue = "Standard 23 3\r\n"
                             "\r\n"
                             "High_Life 23 36\r\n"
                             "Seeds - 2\n"
                             "Tylko_nazwa\n"
                             "Polowa 45\n"
                             "Don't_die 23 3\n"
                             "\xA3\xF3" "d\x9F 1 2";

QStringList Items()
{
    QStringList items;
    for (int i = 0; i < SettingsForm->RulesList->count(); ++i)
        items << SettingsForm->RulesList->itemText(i);
    return items;
}

void Open()
{
    SettingsForm->open();
    QVERIFY(SettingsForm->isVisible());
}

void Pick(int index) { PickFromList(SettingsForm->RulesList, index); }

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void showingFillsFieldsFromTheEngineAndListsEveryEntryOnce();
    void pickingFillsTheFieldsAndSavingSetsTheEngine();
    void cancellingLeavesTheEngineAlone();
    void savedTextsAreReadByTheRuleParser();
    void entriesWithMissingFieldsReportTheIndex();
    void missingCatalogueStillShowsTheDialog();
    void rulesCommandShowsTheDialogModally();
    void pickingTheSelectedEntryAgainRestoresItsRules();
};

void SettingsTest::showingFillsFieldsFromTheEngineAndListsEveryEntryOnce()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    Engine().SetSurviveRule("3323");
    Engine().SetBirthRule("36");
    const QStringList expected = {"Standard", "High Life", "Seeds", "Tylko nazwa", "Polowa", "Don't die 23 3", "Łódź"};
    for (int round = 0; round < 3; ++round) {
        Open();
        QCOMPARE(SettingsForm->StayAliveRule->text(), QString("3323"));
        QCOMPARE(SettingsForm->BreedRule->text(), QString("36"));
        QCOMPARE(Items(), expected);
        QCOMPARE(SettingsForm->RulesList->currentIndex(), -1);
        SettingsForm->DropBtn->click();
        QVERIFY(!SettingsForm->isVisible());
        QCOMPARE(SettingsForm->RulesList->count(), 0);
    }
    QVERIFY(forms.errors.empty());
    QCOMPARE(SettingsForm->size(), QSize(266, 189));
}

void SettingsTest::pickingFillsTheFieldsAndSavingSetsTheEngine()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    Open();
    Pick(1);
    QCOMPARE(SettingsForm->StayAliveRule->text(), QString("23"));
    QCOMPARE(SettingsForm->BreedRule->text(), QString("36"));
    QCOMPARE(Engine().GetBirthRule(), std::string("3")); // picking alone changes nothing
    Pick(2);
    QCOMPARE(SettingsForm->StayAliveRule->text(), QString("-"));
    QTest::mouseClick(SettingsForm->SaveBtn, Qt::LeftButton);
    QVERIFY(!SettingsForm->isVisible());
    QCOMPARE(Engine().GetSurviveRule(), std::string());
    QCOMPARE(Engine().GetBirthRule(), std::string("2"));
}

void SettingsTest::cancellingLeavesTheEngineAlone()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    Engine().SetSurviveRule("1");
    Engine().SetBirthRule("1");
    // The cancel button, Esc and the close box.
    const std::function<void()> ways[] = {
        [] { QTest::mouseClick(SettingsForm->DropBtn, Qt::LeftButton); },
        [] { QTest::keyClick(SettingsForm, Qt::Key_Escape); },
        [] { SettingsForm->close(); },
    };
    for (const auto& close : ways) {
        Open();
        Pick(0);
        SettingsForm->BreedRule->setText("678");
        close();
        QVERIFY(!SettingsForm->isVisible());
        QCOMPARE(Engine().GetSurviveRule(), std::string("1"));
        QCOMPARE(Engine().GetBirthRule(), std::string("1"));
        Open();
        QCOMPARE(SettingsForm->StayAliveRule->text(), QString("1"));
        QCOMPARE(SettingsForm->BreedRule->text(), QString("1"));
        SettingsForm->close();
    }
}

void SettingsTest::savedTextsAreReadByTheRuleParser()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    Open();
    SettingsForm->StayAliveRule->setText("2x3");
    SettingsForm->BreedRule->setText("");
    QTest::keyClick(SettingsForm, Qt::Key_Return); // the default button saves
    QVERIFY(!SettingsForm->isVisible());
    QCOMPARE(Engine().GetSurviveRule(), std::string("2"));
    QCOMPARE(Engine().GetBirthRule(), std::string());
}

void SettingsTest::entriesWithMissingFieldsReportTheIndex()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    const struct { int item; const char* index; const char* survive; const char* breed; } cases[] = {
        {3, "1", "23", "3"},  // a name alone: neither field changes
        {4, "2", "45", "3"},  // a name and one field: the survival field is taken
        {5, "1", "23", "3"},  // an apostrophe made the whole line one field
    };
    for (const auto& c : cases) {
        forms.errors.clear();
        Open();
        Pick(c.item);
        QCOMPARE(forms.errors.size(), size_t(1));
        const QString message = QString::fromStdString(forms.errors[0]);
        QVERIFY2(message.contains(c.index), qPrintable(message));
        QCOMPARE(SettingsForm->StayAliveRule->text(), QString(c.survive));
        QCOMPARE(SettingsForm->BreedRule->text(), QString(c.breed));
        SettingsForm->close();
    }
}

void SettingsTest::missingCatalogueStillShowsTheDialog()
{
    FormsFixture forms;
    Open();
    QCOMPARE(forms.errors.size(), size_t(1));
    const QString message = QString::fromStdString(forms.errors[0]);
    QVERIFY2(message.contains(forms.Path("rules.txt")), qPrintable(message));
    QCOMPARE(SettingsForm->RulesList->count(), 0);
    QCOMPARE(SettingsForm->StayAliveRule->text(), QString("23"));
    SettingsForm->StayAliveRule->setText("34");
    SettingsForm->SaveBtn->click();
    QCOMPARE(Engine().GetSurviveRule(), std::string("34"));
}

void SettingsTest::rulesCommandShowsTheDialogModally()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    bool modal = false;
    WhenModalShown([&](QWidget* dialog) {
        modal = dialog == SettingsForm;
        Pick(1);
        SettingsForm->SaveBtn->click();
    });
    Form1->Zasady1->trigger();
    QVERIFY(modal);
    QCOMPARE(Engine().GetBirthRule(), std::string("36"));
}

void SettingsTest::pickingTheSelectedEntryAgainRestoresItsRules()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    Open();
    Pick(2);
    SettingsForm->StayAliveRule->setText("5");
    SettingsForm->BreedRule->setText("6");
    Pick(2);
    QCOMPARE(SettingsForm->RulesList->currentIndex(), 2);
    QCOMPARE(SettingsForm->StayAliveRule->text(), QString("-"));
    QCOMPARE(SettingsForm->BreedRule->text(), QString("2"));
}

PLATFORM_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
