#include "engine/script/read_lines.h"

#include <algorithm>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/script/script_text.h"

namespace zorv::engine {

namespace {

// FNV-1a, 64 bits: the keys are kept in a file across runs and builds, which std::hash does not promise.
class KeyHash {
 public:
  void add(std::string_view bytes) {
    for (char c : bytes) {
      h_ ^= static_cast<uint8_t>(c);
      h_ *= 1099511628211ull;
    }
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

// The label the line stands under: the last one whose statements begin at or before it (labels are
// kept in text order); empty before the first.
std::string_view labelOf(const LabelTable& labels, int32_t position) {
  size_t lo = 0, hi = labels.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (labels[mid].value <= position)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo == 0 ? std::string_view{} : std::string_view(labels[lo - 1].name);
}

}  // namespace

uint64_t displayLineKey(const ScriptState& s, int32_t position) {
  const std::string_view text(s.text.data(), static_cast<size_t>(s.text.size()));
  const size_t start = std::min(static_cast<size_t>(std::max(position, 0)), text.size());
  const size_t end = std::min(text.find('\n', start), text.size());
  const char file = static_cast<char>(fileNumberAt(s.text, position));
  KeyHash h;
  h.add({&file, 1});
  h.add(labelOf(s.labels, position));
  h.add(std::string_view("\0", 1));  // so that no label and text run into each other
  h.add(text.substr(start, end - start));
  return h.value();
}

void noteDisplayLine(Engine& e) {
  ReadLines& read = e.script.readLines;
  const bool added = read.keys.insert(displayLineKey(e.script, e.script.position)).second;
  read.changed |= added;
  e.reader.lineRead = !added;
  followReadSkip(e.reader);
}

}  // namespace zorv::engine
