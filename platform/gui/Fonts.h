#pragma once
// The fonts the windows of both programs were laid out with: "MS Sans Serif"
// at 11 pixels and "Courier New". Where those are not installed, fonts that
// cover every Polish letter stand in for them.

#include <QFont>

namespace platform {

// "MS Sans Serif", 11 pixels high: the font of every window.
QFont WindowFont();

// "Courier New" at the given pixel height: the font of text fields whose
// columns must line up.
QFont CourierFont(int pixelSize);

} // namespace platform
