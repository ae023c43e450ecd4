#include "engine/host/command_table.h"

#include "engine/graphics/graphics_commands.h"
#include "engine/host/host_commands.h"
#include "engine/media/media_commands.h"
#include "engine/script/script_commands.h"
#include "engine/system/system_commands.h"
#include "engine/text/text_commands.h"

namespace zorv::engine {

namespace {

constexpr auto kRows = joinRows(kScriptCommands, kHostCommands, kGraphicsCommands, kTextCommands, kMediaCommands,
                                kSystemCommands);
constexpr CommandTable::Index kIndex = CommandTable::indexOf(kRows);

constexpr bool everyRowHasAHandler() {
  for (const CommandRow& row : kRows)
    if (!row.handler) return false;
  return true;
}
// The statement loop calls a row's handler without asking: a word is added with its handler or not
// at all.
static_assert(everyRowHasAHandler(), "a command row without a handler");

}  // namespace

const CommandTable& engineCommands() {
  static constexpr CommandTable table{kRows, &kIndex};
  return table;
}

}  // namespace zorv::engine
