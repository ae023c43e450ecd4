/*
 * Turns the engine's command rows into a word list for showing to a reader. Each operand signature
 * is walked character by character: kind letters become names, keywords are copied, and the
 * remaining marks pass through. The list is built from the engine's table on first use and shared
 * by later calls.
 */
#include "tools/zorvel-check/command_words.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/commands.h"
#include "engine/host/command_table.h"

namespace zorv::check {

namespace {

using engine::Group;
using engine::OperandKind;

// The enumerator's value is the kind's letter in a signature, which is what the lookup compares.
// Keep the size equal to the number of entries: spare slots would hold null names.
constexpr std::array<std::pair<OperandKind, const char*>, 17> kKindNames{{
    {OperandKind::Number, "number"},
    {OperandKind::String, "string"},
    {OperandKind::Label, "*label"},
    {OperandKind::NumVar, "%var"},
    {OperandKind::StrVar, "$var"},
    {OperandKind::Colour, "#rrggbb"},
    {OperandKind::Name, "name"},
    {OperandKind::Image, "image"},
    {OperandKind::Sound, "sound"},
    {OperandKind::Movie, "movie"},
    {OperandKind::Cursor, "cursor"},
    {OperandKind::Plugin, "\"library|ext\""},
    {OperandKind::Archive, "\"archive|library\""},
    {OperandKind::Letter, "l/c/r/a"},
    {OperandKind::Effect, "effect[,duration[,mask]]"},
    {OperandKind::EffectKind, "effect kind[,duration][,mask]"},
    {OperandKind::Conditions, "condition statements"},
}};

const char* blockOf(Group g) {
  switch (g) {
    case Group::Define:
      return "*define block";
    case Group::Game:
      return "game block";
    default:
      return "both blocks";
  }
}

}  // namespace

std::string describeOperands(std::string_view signature) {
  std::string out;
  for (size_t i = 0; i < signature.size(); ++i) {
    const char c = signature[i];
    if (c == '^') continue;  // line ends may come first: nothing a reader writes
    if (c == '=') {
      // Keywords run to the next mark of the notation.
      size_t j = i + 1;
      if (j < signature.size() && signature[j] == '+') ++j;
      // Stops on the mark that ends the keyword, or at the signature's end. With "=on|=off", end
      // is 3, "on" is copied and i becomes 2, so the loop's own step lands on the `|` and copies
      // it.
      size_t end = j;
      while (end < signature.size() && std::string_view(",|)]}").find(signature[end]) == std::string_view::npos) ++end;
      out += signature.substr(j, end - j);
      i = end - 1;
      continue;
    }
    auto kind = std::find_if(kKindNames.begin(), kKindNames.end(),
                             [c](const auto& k) { return static_cast<char>(k.first) == c; });
    if (kind != kKindNames.end()) {
      out += kind->second;
    } else {
      out += c;
    }
  }
  return out;
}

const std::vector<CommandWord>& commandWords() {
  static const std::vector<CommandWord> words = [] {
    std::vector<CommandWord> out;
    for (const engine::CommandRow& row : engine::engineCommands().rows) {
      out.push_back({std::string(row.word), describeOperands(row.operands), blockOf(row.group)});
    }
    return out;
  }();
  return words;
}

// Compares exactly, so the caller lowers the case first; an unknown word gives null. The pointer
// stays valid, since the static list does not change once built.
const CommandWord* findCommandWord(std::string_view lowerCaseWord) {
  for (const CommandWord& w : commandWords()) {
    if (w.word == lowerCaseWord) return &w;
  }
  return nullptr;
}

}  // namespace zorv::check
