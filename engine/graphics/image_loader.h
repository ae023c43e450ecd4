// loadTag: how every command that names a picture loads it. The tag sets the Surface's attributes;
// the file is found in the game folder (or extracted from an archive), read as BMP or through an
// image plug-in, and every failure is a script error.
#pragma once

#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;
struct Surface;

// Errors: a malformed tag, a missing file ("ファイル%sを開けません。", except under blankOnMissing,
// which makes a 1 x 1 black picture), an extension no reader handles (the same message), and a file
// that yields no picture ("ロード失敗!").
void loadTag(Engine& engine, Surface& s, std::string_view tag);

// Loads one of the engine's own optional pictures (click-wait cursors, lookback arrows) with
// blankOnMissing set, so that a game without the file still starts (it gets 1 x 1 black).
void loadOptionalTag(Engine& engine, Surface& s, std::string_view tag);

// The lower-cased text after the first "." of a name; empty without a ".".
std::string extensionOf(std::string_view name);

}  // namespace zorv::engine
