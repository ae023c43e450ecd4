// The generated scenario the script and checker benchmarks share.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace zorv::bench {

// About 5 MB: display lines of 60 to 400 bytes of Shift-JIS text (kana and kanji), command lines
// between them, and 5000 label lines spread through it (with *define and *start), each running on
// into the next. With pageWaits every display line ends in a page wait, so that no page overflows,
// and the text ends with `end`.
inline std::string bigScenario(bool pageWaits) {
  constexpr size_t kSize = 5 * 1024 * 1024 - 4096;
  constexpr int kLabels = 5000;
  std::mt19937 random(7);
  std::string s = "*define\ngame\n*start\n";
  std::string line;
  int labels = 1;  // label_1 .. label_4998, with *define and *start 5000 in all
  for (size_t n = 0; s.size() < kSize; ++n) {
    if (labels <= kLabels - 2 && s.size() * kLabels / kSize >= static_cast<size_t>(labels)) {
      s += "*label_" + std::to_string(labels++) + "\n";
    }
    if (n % 7 == 3) {
      s += "mov %" + std::to_string(n % 200) + ", " + std::to_string(n) + "\n";
      continue;
    }
    line = "\x81\x75";  // 「
    const size_t length = 60 + random() % 340;
    while (line.size() < length) {
      // Hiragana 0x829F-0x82F1 and kanji from 0x889F on: valid two-byte characters.
      if (random() % 3 == 0) {
        line += static_cast<char>(0x88 + random() % 0x10);
        line += static_cast<char>(0x9F + random() % 0x5D);
      } else {
        line += '\x82';
        line += static_cast<char>(0x9F + random() % 0x53);
      }
    }
    s += line + (pageWaits ? "\x81\x76\\\n" : "\x81\x76\n");  // 」, and the page wait
  }
  while (labels <= kLabels - 2) s += "*label_" + std::to_string(labels++) + "\n";
  return pageWaits ? s + "end\n" : s;
}

}  // namespace zorv::bench
