/*
 * Joins the command rows of six subsystems and their index at compile time, and hands out both as
 * one shared table.
 */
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

}  // namespace

const CommandTable& engineCommands() {
  // Static, so the returned reference stays valid; the table points at kIndex instead of holding
  // it.
  static constexpr CommandTable table{kRows, &kIndex};
  return table;
}

}  // namespace zorv::engine
