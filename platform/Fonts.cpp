/*
 * Builds fonts under their Windows names, after registering substitute families for systems that
 * lack them.
 */
#include "Fonts.h"

#include <QStringList>

namespace platform {

namespace {

void InstallSubstitutes()
{
    // The static's initialiser runs once per process, so later font requests don't add the same
    // families again.
    static const bool installed = [] {
        QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"});
        QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Noto Mono"});
        return true;
    }();
    (void)installed;
}

} // namespace

QFont WindowFont()
{
    InstallSubstitutes();
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    return font;
}

QFont CourierFont(int pixelSize)
{
    InstallSubstitutes();
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace platform
