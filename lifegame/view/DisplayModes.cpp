/*
 * Answers colour queries for a display mode from one constant table per mode, which the cell and
 * grid lookups share.
 */
#include "DisplayModes.h"

#include "Canvas.h"

namespace {

struct PaletteColours {
    platform::TColor Background;
    // Indexed by cell value, 0 to 4; entry 0 repeats Background in each table below.
    platform::TColor Cell[5];
    platform::TColor Grid;
};

const PaletteColours& PaletteOf(DisplayMode mode)
{
    using namespace platform;
    // Static, so the reference returned stays valid after the call.
    static const PaletteColours blackWhite{clWhite, {clWhite, clBlack, clBlack, clBlack, clBlack}, clBlack};
    static const PaletteColours colour{clWhite, {clWhite, clBlue, clGreen, clRed, clYellow}, clBlack};
    static const PaletteColours sprite{clBlack, {clBlack, clYellow, clYellow, clYellow, clYellow}, clBlack};
    switch (mode) {
    case DisplayMode::Colour: return colour;
    case DisplayMode::Sprite: return sprite;
    default: return blackWhite;
    }
}

} // namespace

// Value 7 in Colour mode reads Cell[1], blue, instead of running past the five entries.
platform::TColor CellColour(DisplayMode mode, std::uint8_t value)
{
    // Values above 4, which a board does not hold, draw like 1.
    return PaletteOf(mode).Cell[value <= 4 ? value : 1];
}

platform::TColor GridColour(DisplayMode mode) { return PaletteOf(mode).Grid; }
