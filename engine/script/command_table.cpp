/*
 * Maps a command word to its row: the block it belongs to, its owner and its handler. The rows are
 * the single list to edit; buildIndex hashes their words into a table of row numbers during
 * compilation, and findCommand follows the same probe path through it at run time. Both must
 * therefore use the same hash, mask and step. After a word matches, findCommand checks the row's
 * group against the block, so a word in the wrong block looks the same to the caller as an unknown
 * one.
 */
#include "engine/script/command_table.h"

#include <array>

#include "engine/graphics/graphics_commands.h"
#include "engine/host/host_commands.h"
#include "engine/media/media_commands.h"
#include "engine/script/script_commands.h"

namespace zorv::engine {

namespace {

constexpr Group C = Group::Common;
constexpr Group D = Group::Define;
constexpr Group G = Group::Game;
using O = Owner;

// The order of rows has no effect on lookup, since the index is built from whatever stands here. A
// word may have only one row: the search stops at the first match, so a second row, even for the
// other block, would never be found. Words are written in lower case, as findCommand expects. A
// null handler still makes the word known: findCommand returns its row, and the caller must test
// the handler before calling it.
constexpr CommandRow kRows[] = {
    // Both blocks.
    {"bw2a", C, O::Graphics, cmdBw2a},
    {"definereset", C, O::Script, cmdDefinereset},
    {"mousecursor", C, O::Host, cmdMousecursor},
    {"caption", C, O::Script, cmdCaption},
    {"end", C, O::Script, cmdEnd},
    {"mov", C, O::Script, cmdMov},
    {"rnd", C, O::Script, cmdRnd},
    {"rnd2", C, O::Script, cmdRnd2},
    {"getreg", C, O::Script, cmdGetreg},
    {"getini", C, O::Script, cmdGetini},
    {"add", C, O::Script, cmdAdd},
    {"sub", C, O::Script, cmdSub},
    {"inc", C, O::Script, cmdInc},
    {"dec", C, O::Script, cmdDec},
    {"mul", C, O::Script, cmdMul},
    {"div", C, O::Script, cmdDiv},
    {"mod", C, O::Script, cmdMod},
    {"goto", C, O::Script, cmdGoto},
    {"skip", C, O::Script, cmdSkip},
    {"gosub", C, O::Script, cmdGosub},
    {"return", C, O::Script, cmdReturn},
    {"len", C, O::Script, cmdLen},
    {"cmp", C, O::Script, cmdCmp},
    {"notif", C, O::Script, cmdNotif},
    {"if", C, O::Script, cmdIf},
    {"mesbox", C, O::Script, cmdMesbox},
    {"windoweffect", C, O::Graphics, cmdWindoweffect},

    // The `*define` block only.
    {"savenumber", D, O::System, nullptr},
    {"mode_ext", D, O::Text, nullptr},
    {"automode_time", D, O::Text, nullptr},
    {"defaultspeed", D, O::Text, nullptr},
    {"intlimit", D, O::Script, cmdIntlimit},
    {"lookbackbutton", D, O::Text, nullptr},
    {"lookbackcolor", D, O::Text, nullptr},
    {"savename", D, O::System, nullptr},
    {"clickstr", D, O::Text, nullptr},
    {"filelog", D, O::System, nullptr},
    {"soundpressplgin", D, O::Media, cmdSoundpressplgin},
    {"versionstr", D, O::Script, cmdVersionstr},
    {"effectblank", D, O::Graphics, cmdEffectblank},
    {"bgalia", D, O::Graphics, cmdBgalia},
    {"cdfadeout", D, O::Media, cmdCdfadeout},
    {"spi", D, O::Media, cmdSpi},
    {"arc", D, O::Media, cmdArc},
    {"effect", D, O::Graphics, cmdEffect},
    {"transmode", D, O::Graphics, cmdTransmode},
    {"stralias", D, O::Script, cmdStralias},
    {"killmenu", D, O::System, nullptr},
    {"numalias", D, O::Script, cmdNumalias},
    {"defaultfont", D, O::Text, nullptr},
    {"selectcolor", D, O::System, nullptr},
    {"menuselectcolor", D, O::System, nullptr},
    {"lookbackvoice", D, O::Text, nullptr},
    {"clickvoice", D, O::Text, nullptr},
    {"selectvoice", D, O::System, nullptr},
    {"menuselectvoice", D, O::System, nullptr},
    {"globalon", D, O::System, nullptr},
    {"humanz", D, O::Graphics, cmdHumanz},
    {"underline", D, O::Graphics, cmdUnderline},
    {"game", D, O::Script, cmdGame},
    {"rlookback", D, O::System, nullptr},
    {"roff", D, O::System, nullptr},
    {"rmenu", D, O::System, nullptr},
    {"menusetwindow", D, O::System, nullptr},
    {"linkcolor", D, O::Text, nullptr},

    // The game block only.
    {"inputstr", G, O::System, nullptr},
    {"inputnum", G, O::System, nullptr},
    {"locate", G, O::Text, nullptr},
    {"puttext", G, O::Text, nullptr},
    {"autoclick", G, O::Text, nullptr},
    {"br", G, O::Text, nullptr},
    {"trap", G, O::Text, nullptr},
    {"setcursor", G, O::Text, nullptr},
    {"abssetcursor", G, O::Text, nullptr},
    {"quakex", G, O::Graphics, cmdQuakex},
    {"quakey", G, O::Graphics, cmdQuakey},
    {"rmode", G, O::System, nullptr},
    {"systemcall", G, O::System, nullptr},
    {"select", G, O::System, nullptr},
    {"selgosub", G, O::System, nullptr},
    {"selnum", G, O::System, nullptr},
    {"textoff", G, O::Text, nullptr},
    {"texton", G, O::Text, nullptr},
    {"textclear", G, O::Text, nullptr},
    {"textmode", G, O::Text, nullptr},
    {"menu_full", G, O::Host, cmdMenuFull},
    {"menu_click_page", G, O::Host, cmdMenuClickPage},
    {"menu_click_def", G, O::Host, cmdMenuClickDef},
    {"menu_window", G, O::Host, cmdMenuWindow},
    {"erasetextwindow", G, O::Text, nullptr},
    {"monocro", G, O::Graphics, cmdMonocro},
    {"nega", G, O::Graphics, cmdNega},
    {"bg", G, O::Graphics, cmdBg},
    {"ld", G, O::Graphics, cmdLd},
    {"btndef", G, O::System, nullptr},
    {"btn", G, O::System, nullptr},
    {"btnwait", G, O::System, nullptr},
    {"btnwait2", G, O::System, nullptr},
    {"tbtnwait", G, O::System, nullptr},
    {"tal", G, O::Graphics, cmdTal},
    {"delay", G, O::Text, nullptr},
    {"wait", G, O::Text, nullptr},
    {"textspeed", G, O::Text, nullptr},
    {"resettimer", G, O::Script, cmdResettimer},
    {"waittimer", G, O::Script, cmdWaittimer},
    {"gettimer", G, O::Script, cmdGettimer},
    {"lsph", G, O::Graphics, cmdLsph},
    {"lsp", G, O::Graphics, cmdLsp},
    {"csp", G, O::Graphics, cmdCsp},
    {"vsp", G, O::Graphics, cmdVsp},
    {"msp", G, O::Graphics, cmdMsp},
    {"cl", G, O::Graphics, cmdCl},
    {"print", G, O::Graphics, cmdPrint},
    {"mp3", G, O::Media, cmdMp3},
    {"mp3loop", G, O::Media, cmdMp3loop},
    {"avi", G, O::Media, nullptr},
    {"play", G, O::Media, cmdPlay},
    {"playonce", G, O::Media, cmdPlayonce},
    {"stop", G, O::Media, cmdStop},
    {"wave", G, O::Media, cmdWave},
    {"wavestop", G, O::Media, cmdWavestop},
    {"playstop", G, O::Media, cmdPlaystop},
    {"lookbackflush", G, O::Text, nullptr},
    {"click", G, O::Text, nullptr},
    {"clickpos", G, O::Text, nullptr},
    {"waveloop", G, O::Media, cmdWaveloop},
    {"setwindow", G, O::Text, nullptr},
};

// Must stay below kSlots: buildIndex needs a free slot for each row, and findCommand needs one
// left empty to end the search for an unknown word.
constexpr size_t kRowCount = std::size(kRows);

// Word -> row, open-addressed and built at compile time, so a lookup is one hash and one compare.
constexpr size_t kSlots = 512;
using Index = std::array<int16_t, kSlots>;

constexpr Index buildIndex() {
  Index index{};
  // Zero is the number of the first row, so a free slot needs a value that no row can have.
  for (int16_t& slot : index) slot = -1;
  for (size_t r = 0; r < kRowCount; ++r) {
    // The mask replaces a remainder because kSlots is a power of two: a hash of 1000 starts at
    // slot 488. When that is taken the next one is tried, and slot 511 is followed by slot 0.
    size_t i = NamedTable<int>::hash(kRows[r].word) & (kSlots - 1);
    while (index[i] >= 0) i = (i + 1) & (kSlots - 1);
    index[i] = static_cast<int16_t>(r);
  }
  return index;
}

constexpr Index kIndex = buildIndex();

}  // namespace

// The span refers to static data, so it and the rows findCommand points to stay valid for the
// whole run.
std::span<const CommandRow> commandTable() { return kRows; }

const CommandRow* findCommand(std::string_view word, Block block) {
  for (size_t i = NamedTable<int>::hash(word) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    int16_t r = kIndex[i];
    // No row is ever removed from the index, so a free slot on the path proves that the word was
    // not entered.
    if (r < 0) return nullptr;
    const CommandRow& row = kRows[r];
    if (sameName(row.word, word)) {
      // The two sides agree when a Define row meets the Define block or a Game row meets the other
      // one: for mp3 the left side is false, so the row is valid only where the block is not
      // Define.
      bool valid = row.group == Group::Common || (row.group == Group::Define) == (block == Block::Define);
      return valid ? &row : nullptr;
    }
  }
}

}  // namespace zorv::engine
