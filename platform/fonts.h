// The installed font faces the engine can offer for its text.
#pragma once

#include <string>
#include <vector>

namespace zorv::platform {

// The family names (Shift-JIS) of the installed fixed-pitch faces that cover Japanese, sorted and
// each once; empty when the font configuration cannot be read.
std::vector<std::string> installedJapaneseFixedFaces();

}  // namespace zorv::platform
