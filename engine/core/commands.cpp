#include "engine/core/commands.h"

namespace zorv::engine {

namespace {

// Words are short: a plain loop beats a call to memcmp, and a lookup runs before every command.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

const CommandRow* CommandTable::find(std::string_view word, Block block) const {
  if (index == nullptr) return nullptr;
  for (size_t i = hash(word) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
    int16_t r = (*index)[i];
    if (r < 0) return nullptr;
    const CommandRow& row = rows[static_cast<size_t>(r)];
    if (sameWord(row.word, word)) {
      bool valid = row.group == Group::Common || (row.group == Group::Define) == (block == Block::Define);
      return valid ? &row : nullptr;
    }
  }
}

const CommandTable& CommandTable::none() {
  static const CommandTable empty{};
  return empty;
}

}  // namespace zorv::engine
