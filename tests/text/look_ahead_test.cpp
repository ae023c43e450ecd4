// The layout's characters ahead, taken as far as asked, against the whole list the choice items take.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/text/line_cells.h"

namespace zorv::engine {
namespace {

TEST(LookAhead, TakenAsFarAsAskedItAgreesWithTheWholeList) {
  // Pieces: kinsoku characters of both sets, plain ones, waits, half-width bytes, a lead byte alone.
  const char* const pieces[] = {"\x81\x42", "\x81\x41", "\x81\x76", "\x81\x75", "\x81\x69", "\x82\xa0", "\x88\x9f",
                                "@",        "\\",       "a",        "#",        " ",        "\x82"};
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> length(0, 200), piece(0, static_cast<int>(std::size(pieces)) - 1);
  for (int round = 0; round < 2000; ++round) {
    std::string rest;
    for (int n = length(rng); n > 0; --n) rest += pieces[piece(rng)];
    std::vector<Char2> whole;
    bool waits = false;
    lookAhead(rest, whole, &waits);
    LazyLookAhead lazy(rest);
    ASSERT_EQ(lazy.keptTogether(), keptTogether(whole)) << round;
    ASSERT_EQ(lazy.waitFollows(), waits) << round;
    for (size_t k = 0; k <= whole.size(); ++k) {
      const Char2* c = lazy.at(k);
      ASSERT_EQ(c != nullptr, k < whole.size()) << round << " " << k;
      if (c) {
        ASSERT_TRUE(c->first == whole[k].first && c->second == whole[k].second) << round << " " << k;
      }
    }
  }
}

}  // namespace
}  // namespace zorv::engine
