/*
 * Answers each hook with nothing, an empty optional or false, the same results callers must handle
 * when a subsystem finds no match.
 */
#include "engine/graphics/load_hooks.h"

namespace zorv::engine {

void noteInFileLog(Engine&, std::string_view) {}

std::optional<std::string> extractFromArchive(Engine&, std::string_view) { return std::nullopt; }

void removeExtractedCopy(Engine&, const std::string&) {}

std::optional<int> imagePluginFor(Engine&, std::string_view) { return std::nullopt; }

bool loadWithPlugin(Engine&, Surface&, const std::string&, int) { return false; }

}  // namespace zorv::engine
