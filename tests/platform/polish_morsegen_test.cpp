// Every text of morsegen's window, and a Polish text typed into it, shows as
// Polish letters in the font its widget draws with.

#include "PolishLetters.h"
#include "morse.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace morsegen;

class PolishMorsegenTest : public QObject {
    Q_OBJECT

private slots:
    void window()
    {
        TForm1 form;
        // Typed key by key, as a Polish keyboard delivers them (keyClicks
        // takes ASCII only).
        for (QChar c : QStringLiteral("Zażółć gęślą jaźń"))
            QTest::sendKeyEvent(QTest::Click, form.Edit_Text, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(form.Edit_Text->text().right(4), QStringLiteral("jaźń"));
        const QStringList problems = polish::Problems(&form);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY(polish::TextsWithPolishLetters(&form) > 1);
    }
};

QTEST_MAIN(PolishMorsegenTest)
#include "polish_morsegen_test.moc"
