// The ranges the message window's geometry and the cursors' offsets must lie in, wherever they come
// from (`setwindow`, `setcursor`, a saved game): wide enough for any window a game can draw in, narrow
// enough that the layout's sums and products stay far inside 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/bounds.h"

namespace zorv::engine {

// Positions may lie off the screen (a window placed there draws nothing), but not far off.
inline constexpr int32_t kCoordinateLimit = 32767;

namespace bound {
inline constexpr Bound kOriginX{"x", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kOriginY{"y", -kCoordinateLimit, kCoordinateLimit};
// A page of the history holds lines x (2 x columns + 1) bytes.
inline constexpr Bound kColumns{"columns", 0, 1000};
inline constexpr Bound kLines{"lines", 0, 1000};
// A character larger than the screen could never be drawn; glyphs are rendered at three times this.
inline constexpr Bound kFontW{"font width", 0, 640};
inline constexpr Bound kFontH{"font height", 0, 480};
inline constexpr Bound kPitchX{"pitch x", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kPitchY{"pitch y", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kX1{"x1", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kY1{"y1", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kX2{"x2", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kY2{"y2", -kCoordinateLimit, kCoordinateLimit};
// `locate` may put the cursor outside the window (its next character is then refused), not far off.
inline constexpr Bound kCursorColumn{"column", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kCursorRow{"row", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kCursorOffsetX{"cursor offset x", -kCoordinateLimit, kCoordinateLimit};
inline constexpr Bound kCursorOffsetY{"cursor offset y", -kCoordinateLimit, kCoordinateLimit};
}  // namespace bound

// Nothing when the window's corners are in order (x1 <= x2, y1 <= y2); else the reason. A window
// turned inside out has no cell: its text and its waits would never show.
std::optional<std::string> invertedCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace zorv::engine
