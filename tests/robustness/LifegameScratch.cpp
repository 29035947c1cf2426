#include "LifegameScratch.h"

#include "Forms.h"
#include "Unit1.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

namespace {

const char* const GoodFiles[] = {"rules.txt", "shapelist.txt", "shapes/glider.shp", "shapes/dobry.shp",
                                 "shapes/zly.shp", "pacman.bmp"};

QByteArray SpriteBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FormsFixture::TestSprite().save(&buffer, "BMP");
    return bytes;
}

} // namespace

LifegameScratch::LifegameScratch()
{
    QDir(Path("")).mkdir("shapes");
    for (const char* name : GoodFiles)
        Restore(name);
}

LifegameScratch::~LifegameScratch()
{
    if (started_)
        DestroyForms();
}

void LifegameScratch::Place(const QString& name, const BadFile& file) const
{
    ::Place(Path(name), file);
}

void LifegameScratch::Restore(const QString& name) const
{
    ::Place(Path(name), BadFile::Of(GoodBytes(name)));
}

void LifegameScratch::Start()
{
    CreateForms();
    started_ = true;
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        qWarning("the main window was not exposed");
}

QByteArray LifegameScratch::GoodBytes(const QString& name)
{
    if (name == "rules.txt")
        return "Standard 23 3\nHighLife 23 36\n";
    if (name == "shapelist.txt") // "Zły" in Windows-1250
        return "Szybowiec glider.shp\nDobry dobry.shp\nZ\xB3y zly.shp\n";
    if (name == "shapes/glider.shp" || name == "shapes/zly.shp")
        return "3 3\n.*.\n..*\n***\n";
    if (name == "shapes/dobry.shp")
        return "2 1\n**\n";
    if (name == "pacman.bmp")
        return SpriteBytes();
    qFatal("no intact content for %s", qPrintable(name));
}
