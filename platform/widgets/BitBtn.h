#pragma once
// Bitmap buttons: push buttons that show the stock glyph of their kind beside
// the caption the window gives them, drawn in code after the classic desktop
// ones: OK a green check mark, Cancel a red cross, No a red "no entry" sign,
// Close a door left open.

#include <QIcon>
#include <QImage>

class QPushButton;
class QString;
class QWidget;

namespace platform {

enum class BitBtnKind { OK, Cancel, No, Close };

// The glyph of a kind, size x size pixels on a transparent ground.
QImage BitBtnGlyph(BitBtnKind kind, int size);

// The glyph at the sizes a button asks for on ordinary and high-density
// screens; the toolkit greys it when the button is disabled.
QIcon BitBtnIcon(BitBtnKind kind);

// A push button of the kind with the window's caption ("&Zapisz") and a
// 16 x 16 glyph. Only the look comes from the kind: what the button does, and
// whether Enter or Esc presses it, stays the window's business.
QPushButton* MakeBitBtn(BitBtnKind kind, const QString& caption, QWidget* parent);

} // namespace platform
