#include "Fonts.h"

#include <QStringList>

namespace platform {

namespace {

// Substitutes apply to the whole process, so they are installed once, here,
// for every window. The narrow bitmap "MS Sans Serif" is best matched by its
// TrueType successor, then by a condensed face: at the same pixel size
// DejaVu Sans is too wide for some captions.
void InstallSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions("MS Sans Serif",
                                   {"Microsoft Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"});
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
    font.setStyleHint(QFont::SansSerif);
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
