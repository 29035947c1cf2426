// The rules dialog: filled from its engine and "rules.txt" at every showing,
// saving, cancelling and the catalogue's faults. The dialog is tested alone,
// with an engine of its own; only the rules command needs the main window.

#include "FormsFixture.h"
#include "ListPick.h"
#include "TestMain.h"

#include "Forms.h"
#include "Unit1.h"
#include "settings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lifegame;

namespace {

// Windows-1250: "\xA3\xF3d\x9F" is Łódź.
const QByteArray Catalogue = "Standard 23 3\r\n"
                             "\r\n"
                             "High_Life 23 36\r\n"
                             "Seeds - 2\n"
                             "Tylko_nazwa\n"
                             "Polowa 45\n"
                             "Don't_die 23 3\n"
                             "\xA3\xF3"
                             "d\x9F 1 2";

// The rules dialog alone, editing an engine of its own, in a scratch working
// directory that holds the catalogue.
class RulesDialog : public ScratchFolder {
public:
    // The body runs once Engine and Dialog are built, so the catalogue is written after the dialog
    // exists. That is early enough because the list is filled at showing, not at construction.
    explicit RulesDialog(bool withCatalogue = true)
    {
        if (withCatalogue)
            WriteFile("rules.txt", Catalogue);
    }

    // Engine has to stay declared before Dialog, which is built on it. Members are destroyed in
    // reverse order, so the dialog also goes first.
    CLifeSimulation Engine{64, 64};
    TSettingsForm Dialog{Engine};

    QComboBox* RulesList() const { return Find<QComboBox>(&Dialog, "RulesList"); }
    QLineEdit* StayAliveRule() const { return Find<QLineEdit>(&Dialog, "StayAliveRule"); }
    QLineEdit* BreedRule() const { return Find<QLineEdit>(&Dialog, "BreedRule"); }
    QPushButton* SaveBtn() const { return Find<QPushButton>(&Dialog, "SaveBtn"); }
    QPushButton* DropBtn() const { return Find<QPushButton>(&Dialog, "DropBtn"); }

    void Open()
    {
        // open() returns at once, unlike exec(), so the test can go on driving the dialog from the
        // same function.
        Dialog.open();
        QVERIFY(Dialog.isVisible());
    }

    void Pick(int index) const { PickFromList(RulesList(), index); }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < RulesList()->count(); ++i)
            items << RulesList()->itemText(i);
        return items;
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own fixture, so no
// rules, files or errors pass from one test to the next.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void showingFillsFieldsFromTheEngineAndListsEveryEntryOnce();
    void pickingFillsTheFieldsAndSavingSetsTheEngine();
    void cancellingLeavesTheEngineAlone();
    void savedTextsAreReadByTheRuleParser();
    void entriesWithMissingFieldsReportTheIndex();
    void missingCatalogueStillShowsTheDialog();
    void pickingTheSelectedEntryAgainRestoresItsRules();
    void rulesCommandShowsTheDialogOnTheMainWindowsEngine();
};

void SettingsTest::showingFillsFieldsFromTheEngineAndListsEveryEntryOnce()
{
    RulesDialog rules;
    // The repeated and unordered digits must come back in the field exactly as set.
    rules.Engine.SetSurviveRule("3323");
    rules.Engine.SetBirthRule("36");
    // Eight lines give seven entries: the blank one is skipped, and the last counts though no line
    // end follows it. Underscores show as spaces. The apostrophe in "Don't_die 23 3" joins the
    // whole line into one field, so its digits become part of the name.
    const QStringList expected = {"Standard", "High Life", "Seeds", "Tylko nazwa", "Polowa", "Don't die 23 3", "Łódź"};
    // Repeated showings would reveal a list that is added to instead of refilled: the second round
    // would then hold 14 entries instead of 7.
    for (int round = 0; round < 3; ++round) {
        rules.Open();
        QCOMPARE(rules.StayAliveRule()->text(), QString("3323"));
        QCOMPARE(rules.BreedRule()->text(), QString("36"));
        QCOMPARE(rules.Items(), expected);
        QCOMPARE(rules.RulesList()->currentIndex(), -1);
        rules.DropBtn()->click();
        QVERIFY(!rules.Dialog.isVisible());
        QCOMPARE(rules.RulesList()->count(), 0);
    }
    QVERIFY(rules.Errors().empty());
    QCOMPARE(rules.Dialog.size(), QSize(266, 189));
}

void SettingsTest::pickingFillsTheFieldsAndSavingSetsTheEngine()
{
    RulesDialog rules;
    rules.Open();
    rules.Pick(1);
    QCOMPARE(rules.StayAliveRule()->text(), QString("23"));
    // High Life shares the survival text 23 with a fresh engine, so only the birth text, 36 in
    // place of 3, proves that the pick reached the fields.
    QCOMPARE(rules.BreedRule()->text(), QString("36"));
    QCOMPARE(rules.Engine.GetBirthRule(), std::string("3")); // picking alone changes nothing
    rules.Pick(2);
    QCOMPARE(rules.StayAliveRule()->text(), QString("-"));
    QTest::mouseClick(rules.SaveBtn(), Qt::LeftButton);
    QVERIFY(!rules.Dialog.isVisible());
    // The dash of "Seeds - 2" is shown in the field as it stands, but it holds no digit, so saving
    // leaves an empty survival rule.
    QCOMPARE(rules.Engine.GetSurviveRule(), std::string());
    QCOMPARE(rules.Engine.GetBirthRule(), std::string("2"));
}

void SettingsTest::cancellingLeavesTheEngineAlone()
{
    RulesDialog rules;
    // 1 and 1 differ from a fresh engine's 23 and 3, from the Standard entry and from the typed
    // 678, so a leak from any of them would show.
    rules.Engine.SetSurviveRule("1");
    rules.Engine.SetBirthRule("1");
    // The cancel button, Esc and the close box.
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(rules.DropBtn(), Qt::LeftButton); },
        [&] { QTest::keyClick(&rules.Dialog, Qt::Key_Escape); },
        [&] { rules.Dialog.close(); },
    };
    for (const auto& close : ways) {
        rules.Open();
        rules.Pick(0);
        rules.BreedRule()->setText("678");
        close();
        QVERIFY(!rules.Dialog.isVisible());
        QCOMPARE(rules.Engine.GetSurviveRule(), std::string("1"));
        QCOMPARE(rules.Engine.GetBirthRule(), std::string("1"));
        // The second showing must refill the fields from the engine and drop the abandoned 678.
        rules.Open();
        QCOMPARE(rules.StayAliveRule()->text(), QString("1"));
        QCOMPARE(rules.BreedRule()->text(), QString("1"));
        rules.Dialog.close();
    }
}

void SettingsTest::savedTextsAreReadByTheRuleParser()
{
    RulesDialog rules;
    rules.Open();
    // Only the 2 before the x is kept; skipping the x instead would have given 23.
    rules.StayAliveRule()->setText("2x3");
    // An empty text is accepted and replaces the engine's 3 with an empty birth rule.
    rules.BreedRule()->setText("");
    QTest::keyClick(&rules.Dialog, Qt::Key_Return); // the default button saves
    QVERIFY(!rules.Dialog.isVisible());
    QCOMPARE(rules.Engine.GetSurviveRule(), std::string("2"));
    QCOMPARE(rules.Engine.GetBirthRule(), std::string());
}

void SettingsTest::entriesWithMissingFieldsReportTheIndex()
{
    RulesDialog rules;
    // The index counts the fields of a line from 0: the name is 0, survival 1 and birth 2. The
    // message names the first one missing, and the fields not reached keep the engine's 23 and 3.
    const struct {
        int item;
        const char* index;
        const char* survive;
        const char* breed;
    } cases[] = {
        {3, "1", "23", "3"}, // a name alone: neither field changes
        {4, "2", "45", "3"}, // a name and one field: the survival field is taken
        {5, "1", "23", "3"}, // an apostrophe made the whole line one field
    };
    for (const auto& c : cases) {
        // Cleared before the showing, so an error raised while the list is filled would count too.
        rules.Errors().clear();
        rules.Open();
        rules.Pick(c.item);
        QCOMPARE(rules.Errors().size(), size_t(1));
        const QString message = QString::fromStdString(rules.Errors()[0]);
        QVERIFY2(message.contains(c.index), qPrintable(message));
        QCOMPARE(rules.StayAliveRule()->text(), QString(c.survive));
        QCOMPARE(rules.BreedRule()->text(), QString(c.breed));
        // Closing without saving keeps the engine at 23 and 3. The next showing therefore starts
        // from them, and the 45 left by the second case does not reach the third.
        rules.Dialog.close();
    }
}

void SettingsTest::missingCatalogueStillShowsTheDialog()
{
    RulesDialog rules(/*withCatalogue=*/false);
    rules.Open();
    // Filling the list fails with a single message, yet the fields are still filled from the
    // engine and saving still works.
    QCOMPARE(rules.Errors().size(), size_t(1));
    const QString message = QString::fromStdString(rules.Errors()[0]);
    QVERIFY2(message.contains(rules.Path("rules.txt")), qPrintable(message));
    QCOMPARE(rules.RulesList()->count(), 0);
    QCOMPARE(rules.StayAliveRule()->text(), QString("23"));
    rules.StayAliveRule()->setText("34");
    rules.SaveBtn()->click();
    QCOMPARE(rules.Engine.GetSurviveRule(), std::string("34"));
}

void SettingsTest::pickingTheSelectedEntryAgainRestoresItsRules()
{
    RulesDialog rules;
    rules.Open();
    rules.Pick(2);
    rules.StayAliveRule()->setText("5");
    rules.BreedRule()->setText("6");
    // The index stays at 2, so no index change is signalled; the pick itself has to refill the
    // fields over the typed 5 and 6.
    rules.Pick(2);
    QCOMPARE(rules.RulesList()->currentIndex(), 2);
    QCOMPARE(rules.StayAliveRule()->text(), QString("-"));
    QCOMPARE(rules.BreedRule()->text(), QString("2"));
}

// The one place the dialog meets the main window: its rules command opens
// the dialog modally, on the main window's engine.
void SettingsTest::rulesCommandShowsTheDialogOnTheMainWindowsEngine()
{
    FormsFixture forms;
    forms.WriteFile("rules.txt", Catalogue);
    bool modal = false;
    // Registered before the command is triggered, because modal is checked as soon as trigger()
    // returns. It stays false if no dialog appears or a different one does.
    WhenModalShown([&](QWidget* dialog) {
        modal = dialog == SettingsForm;
        PickFromList(Find<QComboBox>(dialog, "RulesList"), 1);
        Find<QPushButton>(dialog, "SaveBtn")->click();
    });
    Find<QAction>(Form1, "Zasady1")->trigger();
    QVERIFY(modal);
    QCOMPARE(Engine().GetBirthRule(), std::string("36"));
}

// The .moc include below is needed because the Q_OBJECT class is defined in a source file, not in
// a header.
PLATFORM_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
