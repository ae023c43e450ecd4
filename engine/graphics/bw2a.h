// `bw2a`: one alpha picture (colour half and mask half side by side) from two renderings of the same
// picture, over black (NAME_b.bmp) and over white (NAME_w.bmp). The mask is the brightness the white
// background adds; columns and top rows that are wholly transparent are trimmed; the result is written
// as out/NAME.bmp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/surface.h"

namespace zorv::engine {

struct Engine;

// The alpha picture of a pair of 24-bit pictures of the same size; nothing when they are not.
std::optional<Surface> alphaFromPair(const Surface& overBlack, const Surface& overWhite);

// Reads the pair from the game folder, builds the picture and writes it. Errors: a missing file, a
// pair that is not two 24-bit pictures of one size, a name that leads outside "out", a file that
// cannot be written.
void buildAlphaPicture(Engine& e, std::string_view baseName);

}  // namespace zorv::engine
