// Writes the programs' icons into a hicolor icon tree:
//   icongen <folder>
// makes <folder>/<n>x<n>/apps/lifegame.png and morsegen.png for each size n.
// lifegame's icon is its glider emblem, the same drawing as its window icon.

#include "MorseEmblem.h"
#include "Pictures.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool Save(const QImage& image, const QString& folder, const char* name)
{
    const QString fileName = folder + "/" + name + ".png";
    if (!QDir().mkpath(folder) || !image.save(fileName, "PNG")) {
        std::fprintf(stderr, "icongen: nie można zapisać %s\n", qUtf8Printable(fileName));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "użycie: icongen <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : Sizes) {
        const QString folder = QString("%1/%2x%2/apps").arg(root).arg(size);
        if (!Save(GliderEmblem(size), folder, "lifegame") || !Save(MorseEmblem(size), folder, "morsegen"))
            return 1;
    }
    return 0;
}
