#pragma once
// The program's own pictures, drawn in code: the glider emblem and window
// icon, the 16 x 16 tool bar pictures and the check mark of the About
// window's button. Drawing them here keeps the program free of picture files
// besides the sprite, and every size comes from the same drawing.

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The glider emblem: a 3 x 3 grid of white squares divided by thin black
// lines, with black discs in the top middle square, the middle right square
// and the three squares of the bottom row. size x size pixels, true colour
// (no alpha channel). Sizes below 16 are drawn as 16.
QImage GliderEmblem(int size);

// The window icon: the glider emblem at 16, 32, 48, 64, 128 and 256 pixels.
QIcon GliderIcon();

// Tool bar pictures, 16 x 16 pixels. The ground is transparent, so the
// pictures sit on whatever colour the tool bar has.
QPixmap PictureNew();          // the word NEW in white on orange
QPixmap PictureColourWheel();  // a colour wheel
QPixmap PictureNoColour();     // a disc divided diagonally into white and black
QPixmap PicturePlay();         // a grey disc with a dark triangle pointing right
QPixmap PictureStop();         // a grey disc with a dark square
QPixmap PictureStep();         // a grey disc with two dark triangles pointing right
QPixmap PictureRules();        // a grey gear with a yellow pencil
QPixmap PictureInsertShapes(); // grey blocks with a green plus sign
QPixmap PictureAbout();        // a blue disc with a white question mark

// A green check mark on a transparent ground, at 16 and 32 pixels: the
// picture of a button that confirms and closes a window.
QIcon CheckMarkIcon();
