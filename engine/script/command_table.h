// The command words of the scenario language, as data: one row per word with the block it is valid
// in, the subsystem that owns it and its handler. Handlers read their own operands with the readers
// (engine/script/reader.h). A row whose handler is not built yet has none: the dispatcher reports
// that word as not available rather than doing nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/script/script_state.h"

namespace zorv::engine {

struct Engine;

using CommandHandler = void (*)(Engine&);

// Common words are valid in both blocks; Define words only in the `*define` block, Game words only in
// the game block.
enum class Group : uint8_t { Common, Define, Game };
enum class Owner : uint8_t { Host, Script, Text, Graphics, Media, System };

struct CommandRow {
  std::string_view word;  // lower case
  Group group;
  Owner owner;
  CommandHandler handler;  // nullptr while the owning subsystem has not built it
};

std::span<const CommandRow> commandTable();

// The row of a lower-case word valid in `block`, or nullptr (unknown, or valid only in the other block).
const CommandRow* findCommand(std::string_view word, Block block);

}  // namespace zorv::engine
