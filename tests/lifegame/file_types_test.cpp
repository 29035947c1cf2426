// The file types the desktop gives lifegame's pattern files: the types the
// program ships for shared-mime-info, compiled into a database with Debian's
// own types by update-mime-database and read by Qt as a file manager reads
// them, and the launcher entry that claims them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A data folder whose mime/ holds Debian's types and ours, compiled.
class FileTypes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const QString packages = folder_->filePath("mime/packages");
        ASSERT_TRUE(QDir().mkpath(packages));
        ASSERT_TRUE(QFile::copy("/usr/share/mime/packages/freedesktop.org.xml", packages + "/freedesktop.org.xml"));
        ASSERT_TRUE(QFile::copy(LIFEGAME_MIME_XML, packages + "/lifegame.xml"));
        // Only this folder: the machine's own database may be older or newer.
        qputenv("XDG_DATA_DIRS", folder_->path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", folder_->filePath("home").toLocal8Bit());
        QProcess compile;
        compile.start("update-mime-database", {folder_->filePath("mime")});
        ASSERT_TRUE(compile.waitForFinished(60000));
        ASSERT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();
        // Anything update-mime-database says is a fault in our XML.
        ASSERT_EQ(compile.readAllStandardError(), "");
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QString path = files_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QTemporaryDir* folder_;
    QTemporaryDir files_;
};

QTemporaryDir* FileTypes::folder_ = nullptr;

TEST_F(FileTypes, PatternFilesGetOurTypesAndOtherFilesKeepTheirs)
{
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Type;
    };
    const QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    const Case cases[] = {
        {"glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", "application/x-life-rle"},
        {"bare.rle", "x = 3, y = 1\n3o!\n", "application/x-life-rle"},
        {"glider.cells", "!Name: Glider\n.O\n..O\nOOO\n", "application/x-life-cells"},
        {"acorn.lif", "#Life 1.05\n#P -3 -1\n.O\n...O\nOO..OOO\n", "application/x-life"},
        {"acorn.life", "#Life 1.06\n0 0\n1 1\n", "application/x-life"},
        {"block.mc", "[M2] (lifegame)\n#R B3/S23\n$$$$$$**$**$\n", "application/x-life-macrocell"},
        {"glider.rle.gz", gzip, "application/x-compressed-life"},
        {"acorn.lif.gz", gzip, "application/x-compressed-life"},
        {"other.gz", gzip, "application/gzip"},
        {"notes.txt", "plain text\n", "text/plain"},
    };
    const QMimeDatabase database;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(database.mimeTypeForFile(Write(c.Name, c.Bytes)).name().toStdString(), c.Type);
    }
}

TEST_F(FileTypes, TheLauncherEntryClaimsEachOfOurTypesAndPassesTheFile)
{
    const QString entry = QString::fromUtf8(ReadAll(LIFEGAME_DESKTOP_IN));
    const QRegularExpressionMatch exec =
        QRegularExpression("^Exec=(.*)$", QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(exec.hasMatch());
    EXPECT_TRUE(exec.captured(1).endsWith(" %f")) << exec.captured(1).toStdString();
    const QRegularExpressionMatch types =
        QRegularExpression("^MimeType=(.*);$", QRegularExpression::MultilineOption).match(entry);
    ASSERT_TRUE(types.hasMatch());
    const QStringList claimed = types.captured(1).split(';');

    const QString shipped = QString::fromUtf8(ReadAll(LIFEGAME_MIME_XML));
    QStringList shippedTypes;
    for (const QRegularExpressionMatch& type :
         QRegularExpression(R"re(<mime-type type="([^"]+)")re").globalMatch(shipped))
        shippedTypes << type.captured(1);
    EXPECT_EQ(claimed, shippedTypes);
    const QMimeDatabase database;
    for (const QString& type : claimed)
        EXPECT_TRUE(database.mimeTypeForName(type).isValid()) << type.toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
