#pragma once
// The emblem of morsegen: Morse signs, a dot and a dash above a dash and a
// dot, in amber on a rounded square of deep blue. Drawn in code at any size,
// like the glider emblem of lifegame.

#include <QImage>

// size x size pixels with a transparent ground outside the rounded square.
QImage MorseEmblem(int size);
