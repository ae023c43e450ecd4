// The composed command table as data: its three groups, the words' form, the block rules of the lookup.

#include <gtest/gtest.h>

#include <set>

#include "engine/host/command_table.h"
#include "engine/script/script_commands.h"

namespace zorv::testing {
namespace {

using namespace engine;

TEST(CommandTable, GroupsAndWords) {
  const CommandTable& table = engineCommands();
  int counts[3] = {0, 0, 0};
  std::set<std::string_view> words;
  for (const CommandRow& row : table.rows) {
    SCOPED_TRACE(row.word);
    ++counts[static_cast<int>(row.group)];
    EXPECT_TRUE(words.insert(row.word).second) << "listed twice";
    // A word is a token: a lower-case letter or `_`, then letters, digits and `_`.
    ASSERT_FALSE(row.word.empty());
    EXPECT_TRUE((row.word[0] >= 'a' && row.word[0] <= 'z') || row.word[0] == '_');
    for (char c : row.word) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    EXPECT_EQ(table.find(row.word, Block::Define) == &row, row.group != Group::Game);
    EXPECT_EQ(table.find(row.word, Block::Game) == &row, row.group != Group::Define);
  }
  EXPECT_EQ(counts[static_cast<int>(Group::Common)], 27);
  EXPECT_EQ(counts[static_cast<int>(Group::Define)], 38);
  EXPECT_EQ(counts[static_cast<int>(Group::Game)], 62);
  EXPECT_EQ(table.find("fchk", Block::Game), nullptr);
  EXPECT_EQ(table.find("", Block::Game), nullptr);
  EXPECT_EQ(table.find("movx", Block::Game), nullptr);
  // Every word is built: the statement loop calls a row's handler without asking.
  for (const CommandRow& row : table.rows) EXPECT_NE(row.handler, nullptr) << row.word;
  // Before the host installs a table nothing is found.
  EXPECT_EQ(CommandTable::none().find("mov", Block::Game), nullptr);
}

}  // namespace
}  // namespace zorv::testing
