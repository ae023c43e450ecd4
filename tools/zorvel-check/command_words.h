// The command words as an editor offers them: each row's word and its operands written out for a
// reader (the rows' notation, engine/core/commands.h, with each kind named).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv::check {

// "number,number,[,string]" for "n,n[,s]".
std::string describeOperands(std::string_view signature);

struct CommandWord {
  std::string word;
  std::string operands;  // described; empty when the command takes none
  const char* block;     // "both blocks", "*define block", "game block"
};
// Every row of the engine's table, in the table's order.
const std::vector<CommandWord>& commandWords();
const CommandWord* findCommandWord(std::string_view lowerCaseWord);

}  // namespace zorv::check
