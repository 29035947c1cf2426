// Every text of lifegame's four windows shows as Polish letters in the font
// its widget draws with.

#include "Forms.h"
#include "PolishLetters.h"
#include "ScratchFolder.h"
#include "Unit1.h"
#include "about.h"
#include "settings.h"
#include "shapelib.h"

#include <QApplication>
#include <QTest>

using namespace lifegame;

class PolishLifegameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An empty working folder: the windows are checked as they come,
        // and the missing sprite's error goes to the sink.
        CreateForms();
    }

    void cleanupTestCase() { DestroyForms(); }

    void windows_data()
    {
        QTest::addColumn<QWidget*>("window");
        QTest::newRow("Form1") << static_cast<QWidget*>(Form1);
        QTest::newRow("SettingsForm") << static_cast<QWidget*>(SettingsForm);
        QTest::newRow("ShapeToolForm") << static_cast<QWidget*>(ShapeToolForm);
        QTest::newRow("AboutForm") << static_cast<QWidget*>(AboutForm);
    }

    void windows()
    {
        QFETCH(QWidget*, window);
        const QStringList problems = polish::Problems(window);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void theCheckSeesPolishLetters()
    {
        // Guards the check itself: were the texts not found, it would pass
        // on nothing.
        QVERIFY(polish::TextsWithPolishLetters(Form1) > 0);
        QVERIFY(polish::TextsWithPolishLetters(SettingsForm) > 0);
        QVERIFY(polish::TextsWithPolishLetters(ShapeToolForm) > 0);
    }

private:
    ScratchFolder folder_;
};

QTEST_MAIN(PolishLifegameTest)
#include "polish_lifegame_test.moc"
