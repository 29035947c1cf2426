// Qt's own texts read Polish once the translations are installed: the stock
// buttons of message boxes, the context menu of an edit field, and numbers
// written the Polish way.

#include "Translations.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString catalogue = platform::QtTranslationsFolder() + "/qtbase_pl.qm";
        QVERIFY2(QFileInfo::exists(catalogue),
                 qPrintable(catalogue + " is missing: install qt6-translations-l10n (scripts/install-deps)"));
        QVERIFY(platform::InstallPolishTranslations(*qApp));
    }

    void messageBoxButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Anuluj";
        QTest::newRow("Close") << int(QMessageBox::Close) << "Zamknij";
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "&Tak";
        QTest::newRow("No") << int(QMessageBox::No) << "&Nie";
        QTest::newRow("Save") << int(QMessageBox::Save) << "Zachowaj";
    }

    void messageBoxButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    }

    void editFieldContextMenu()
    {
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text().section('\t', 0, 0).remove('&');
        QVERIFY2(texts.contains("Wklej") && texts.contains("Usuń") && texts.contains("Zaznacz wszystko"),
                 qPrintable(texts.join(" | ")));
    }

    void polishNumbers()
    {
        QCOMPARE(QLocale().language(), QLocale::Polish);
        QCOMPARE(QLocale().toString(0.5), QString("0,5"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
