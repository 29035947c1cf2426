// Finding the data files wherever they are installed: from the environment
// variables to the list of data folders, the order in which a file is looked
// up in them, the message when it is nowhere, and the windows and sounds of
// both programs started in an empty folder.
//
// Every test runs in a scratch tree:
//   work/                the working directory, empty unless a test fills it
//   user/<program>/      the user's data folder ($XDG_DATA_HOME)
//   sys1/, sys2/         the installed ones ($XDG_DATA_DIRS=sys1:sys2)

#include "ListPick.h"
#include "ScratchFolder.h"
#include "StderrCapture.h"

#include "Catalogue.h"
#include "DataFile.h"
#include "DataFolders.h"
#include "DataPath.h"
#include "ErrorHandler.h"
#include "Errors.h"
#include "Forms.h"
#include "ShapeLoader.h"
#include "Sound.h"
#include "Unit1.h"
#include "settings.h"
#include "shapelib.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <string>
#include <vector>

using namespace lifegame;

namespace {

const char* const EnvironmentVariables[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME"};

std::vector<std::string> Strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& s : list)
        result.push_back(s.toStdString());
    return result;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Copies a folder of the shipped data, with its subfolders.
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            CopyTree(entry.filePath(), to + '/' + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + '/' + entry.fileName());
    }
}

int LiveInPreview()
{
    const ShapePreview& preview = Form1->Session().SelectedShape();
    int live = 0;
    for (std::size_t i = 0; i < preview.Preview.size(); ++i)
        live += preview.Preview[i] != 0;
    return live;
}

// The folder beside the test program, as ../share/<program> beside an
// installed one.
QString BesideExecutable(const QString& program)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/" + program);
}

} // namespace

class DataLookupTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void foldersFromEnvironment();
    void foldersByDefault();
    void folderListedOnce();
    void lookupOrder_data();
    void lookupOrder();
    void lookupIsPerFile();
    void foundNowhereNamesEveryPlace();
    void shapeFileBesideItsCatalogueFirst();
    void lifegameFromAnEmptyFolder();
    void userOverridesOneFile();
    void morsegenFromAnEmptyFolder();

private:
    QString Root(const QString& name) const { return root_->Path(name); }
    // The data folder of the program below one of the scratch folders.
    QString Data(const QString& base, const QString& program = "lifegame") const { return Root(base) + '/' + program; }
    void UseFolders(const QString& program) { platform::UseStandardDataFolders(program); }

    // The scratch folder that holds the working directory and the data
    // folders; it records the error messages.
    std::unique_ptr<ScratchFolder> root_;
    QList<QByteArray> savedEnvironment_;
};

void DataLookupTest::init()
{
    for (const char* name : EnvironmentVariables)
        savedEnvironment_ << qgetenv(name);
    root_ = std::make_unique<ScratchFolder>();
    for (const char* folder : {"work", "user", "sys1", "sys2", "home"})
        root_->MakeFolder(folder);
    qputenv("XDG_DATA_HOME", QFile::encodeName(Root("user")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Root("sys1") + ':' + Root("sys2")));
    QDir::setCurrent(Root("work"));
    UseFolders("lifegame");
}

void DataLookupTest::cleanup()
{
    DestroyForms();
    platform::SetDataFolders({});
    int i = 0;
    for (const char* name : EnvironmentVariables) {
        const QByteArray& value = savedEnvironment_[i++];
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    savedEnvironment_.clear();
    root_.reset();
}

// The user's folder, each of XDG_DATA_DIRS in its order, then the folder
// beside the executable.
void DataLookupTest::foldersFromEnvironment()
{
    const auto folders = platform::StandardDataFolders("lifegame");
    const QStringList expected = {Data("user"), Data("sys1"), Data("sys2"), BesideExecutable("lifegame")};
    QCOMPARE(folders, Strings(expected));
    QCOMPARE(platform::DataFolders(), folders);
    QCOMPARE(platform::StandardDataFolders("morsegen").front(), Data("user", "morsegen").toStdString());
}

// Without the variables: ~/.local/share, then /usr/local/share and /usr/share.
void DataLookupTest::foldersByDefault()
{
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    qputenv("HOME", QFile::encodeName(Root("home")));
    const QStringList expected = {Root("home") + "/.local/share/morsegen", "/usr/local/share/morsegen",
                                  "/usr/share/morsegen", BesideExecutable("morsegen")};
    QCOMPARE(platform::StandardDataFolders("morsegen"), Strings(expected));
}

// A program installed under a prefix that XDG_DATA_DIRS also names is
// searched there once, in the earlier place.
void DataLookupTest::folderListedOnce()
{
    const QString share = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(share + ':' + Root("sys1")));
    const QStringList expected = {Data("user"), BesideExecutable("lifegame"), Data("sys1")};
    QCOMPARE(platform::StandardDataFolders("lifegame"), Strings(expected));
}

// Where "rules.txt" is put, and where the lookup must find it.
void DataLookupTest::lookupOrder_data()
{
    QTest::addColumn<QStringList>("placedIn");
    QTest::addColumn<QString>("found");

    QTest::newRow("working directory alone") << QStringList{"work"} << "work";
    QTest::newRow("user's folder alone") << QStringList{"user"} << "user";
    QTest::newRow("installed folder alone") << QStringList{"sys2"} << "sys2";
    QTest::newRow("working directory over all") << QStringList{"sys1", "user", "work"} << "work";
    QTest::newRow("user's folder over installed") << QStringList{"sys2", "sys1", "user"} << "user";
    QTest::newRow("installed in XDG_DATA_DIRS order") << QStringList{"sys2", "sys1"} << "sys1";
}

void DataLookupTest::lookupOrder()
{
    QFETCH(QStringList, placedIn);
    QFETCH(QString, found);
    for (const QString& base : placedIn)
        WriteFile(base == "work" ? Root("work/rules.txt") : Data(base) + "/rules.txt", base.toUtf8() + " 23 3\n");

    const std::string path = platform::FindDataFile("rules.txt");
    const auto entries = ReadCatalogue(path);
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(entries[0].DisplayName), found);
}

// Each file is found on its own: a user's own catalogue of rules beside the
// installed shape catalogue. And whatever stands in an earlier place is
// taken, even when it cannot be read, so that it is reported rather than
// silently passed over.
void DataLookupTest::lookupIsPerFile()
{
    WriteFile(Data("user") + "/rules.txt", "Moje 1 1\n");
    WriteFile(Data("sys2") + "/shapelist.txt", "Szybowiec glider.shp\n");
    WriteFile(Data("sys2") + "/rules.txt", "Standard 23 3\n");
    QCOMPARE(platform::FindDataFile("rules.txt"), (Data("user") + "/rules.txt").toStdString());
    QCOMPARE(platform::FindDataFile("shapelist.txt"), (Data("sys2") + "/shapelist.txt").toStdString());

    QDir().mkdir(Root("work/rules.txt"));
    const std::string path = platform::FindDataFile("rules.txt");
    QCOMPARE(path, Root("work/rules.txt").toStdString());
    QVERIFY_THROWS_EXCEPTION(platform::FileOpenError, platform::ReadFileBytes(path));
}

// The message names the path in the working directory, as a program that
// reads only there would, and then every other place, in the order tried.
void DataLookupTest::foundNowhereNamesEveryPlace()
{
    try {
        platform::FindDataFile("pacman.bmp");
        QFAIL("no error");
    } catch (const platform::FileOpenError& error) {
        const QString message = QString::fromStdString(error.what());
        const QString expected = "Nie można otworzyć pliku \u201E" + Root("work/pacman.bmp") +
                                 "\u201D. Nie ma takiego pliku ani katalogu. Nie ma go też w: \u201E" + Data("user") +
                                 "/pacman.bmp\u201D, \u201E" + Data("sys1") + "/pacman.bmp\u201D, \u201E" +
                                 Data("sys2") + "/pacman.bmp\u201D, \u201E" + BesideExecutable("lifegame") +
                                 "/pacman.bmp\u201D.";
        QCOMPARE(message, expected);
    }
}

// A shape named in a catalogue is taken from the shapes folder beside that
// catalogue first, even when the working directory or the user's folder
// holds one of the same name; one the catalogue's folder lacks is looked up
// like any data file.
void DataLookupTest::shapeFileBesideItsCatalogueFirst()
{
    const std::string catalogue = (Data("sys1") + "/shapelist.txt").toStdString();
    WriteFile(QString::fromStdString(catalogue), "Szybowiec glider.shp\nBlok block.shp\n");
    WriteFile(Data("sys1") + "/shapes/glider.shp", "3 3\n.*.\n..*\n***\n");
    WriteFile(Root("work/shapes/glider.shp"), "1 1\n*\n");
    WriteFile(Data("user") + "/shapes/glider.shp", "1 1\n*\n");
    WriteFile(Data("user") + "/shapes/block.shp", "2 2\n**\n**\n");

    QCOMPARE(FindShapeFile(catalogue, "glider.shp"), (Data("sys1") + "/shapes/glider.shp").toStdString());
    QCOMPARE(FindShapeFile(catalogue, "block.shp"), (Data("user") + "/shapes/block.shp").toStdString());
    QCOMPARE(FindShapeFile("", "glider.shp"), Root("work/shapes/glider.shp").toStdString());

    try {
        FindShapeFile(catalogue, "none.shp");
        QFAIL("no error");
    } catch (const platform::FileOpenError& error) {
        const QString message = QString::fromStdString(error.what());
        const QStringList places = {Root("work/shapes/none.shp"), Data("sys1") + "/shapes/none.shp",
                                    Data("user") + "/shapes/none.shp", Data("sys2") + "/shapes/none.shp"};
        qsizetype at = 0;
        for (const QString& place : places) {
            const qsizetype next = message.indexOf(place);
            QVERIFY2(next > at, qPrintable(message));
            at = next;
        }
        QCOMPARE(message.count("/shapes/none.shp"), 5);
    }
}

// lifegame as a new user starts it after installing: an empty working
// directory, the data installed. No error; the sprite, the rules, the shape
// list and its glider are all there.
void DataLookupTest::lifegameFromAnEmptyFolder()
{
    CopyTree(SHIPPED_DATA_DIR, Data("sys2"));
    const std::size_t shippedRules = ReadCatalogue(SHIPPED_DATA_DIR "/rules.txt").size();
    const std::size_t shippedShapes = ReadCatalogue(SHIPPED_DATA_DIR "/shapelist.txt").size();

    CreateForms();
    Form1->show();
    QVERIFY(Form1->Session().SpriteWidth() > 0);
    SettingsForm->show();
    QCOMPARE(static_cast<std::size_t>(SettingsForm->RulesList->count()), shippedRules);
    SettingsForm->hide();
    ShapeToolForm->show();
    QCOMPARE(static_cast<std::size_t>(ShapeToolForm->ShapeList->count()), shippedShapes);
    QCOMPARE(LiveInPreview(), 5);
    for (int i = 0; i < ShapeToolForm->ShapeList->count(); ++i) {
        PickFromList(ShapeToolForm->ShapeList, i);
        QVERIFY2(LiveInPreview() > 0, qPrintable(ShapeToolForm->ShapeList->itemText(i)));
    }
    QCOMPARE(root_->Errors(), std::vector<std::string>());
}

// A user's own "rules.txt" replaces the installed one alone.
void DataLookupTest::userOverridesOneFile()
{
    CopyTree(SHIPPED_DATA_DIR, Data("sys1"));
    WriteFile(Data("user") + "/rules.txt", "Moje_zasady 1 1\n");

    CreateForms();
    SettingsForm->show();
    QCOMPARE(SettingsForm->RulesList->count(), 1);
    QCOMPARE(SettingsForm->RulesList->itemText(0), QString("Moje zasady"));
    SettingsForm->hide();
    ShapeToolForm->show();
    QVERIFY(ShapeToolForm->ShapeList->count() > 1);
    QCOMPARE(LiveInPreview(), 5);
    QCOMPARE(root_->Errors(), std::vector<std::string>());
}

// morsegen's sounds from its installed folder play without a word; with
// them nowhere, the one line per sound names every place looked in.
void DataLookupTest::morsegenFromAnEmptyFolder()
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    UseFolders("morsegen");
    QDir().mkpath(Data("sys2", "morsegen"));
    for (const char* sound : {"dot.wav", "dash.wav", "silentdot.wav"})
        QVERIFY(QFile::copy(QString(SHIPPED_DATA_DIR "/") + sound, Data("sys2", "morsegen") + '/' + sound));
    {
        StderrCapture capture;
        for (const char* sound : {"dot.wav", "silentdot.wav", "dash.wav"})
            platform::PlaySound(sound);
        QCOMPARE(capture.Lines(), QStringList());
    }
    QFile::remove(Data("sys2", "morsegen") + "/dash.wav");
    StderrCapture capture;
    platform::PlaySound("dash.wav");
    platform::CloseSound();
    const QStringList lines = capture.Lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.front().startsWith("Nie można otworzyć pliku \u201E" + Root("work/dash.wav") + "\u201D"),
             qPrintable(lines.front()));
    QVERIFY2(lines.front().contains(Data("sys2", "morsegen") + "/dash.wav"), qPrintable(lines.front()));
}

QTEST_MAIN(DataLookupTest)
#include "data_lookup_test.moc"
