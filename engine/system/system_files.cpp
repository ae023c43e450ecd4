/*
 * Converts the engine's small files between bytes and memory; opening and writing them is left to
 * the callers. The two sync routines run one field sequence through a Serializer for both
 * directions, so the order of calls is the file format. The file log has a separate writer and
 * parser that must agree on quoting and scrambling, while the configuration is only parsed.
 */
#include "engine/system/system_files.h"

#include <algorithm>
#include <cstring>

#include "common/byte_io.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/variable_store.h"
#include "engine/system/file_fields.h"

namespace zorv::engine {

void syncGlobals(Serializer& io, VariableStore& vars) {
  FileFields f(io);
  std::string s;
  for (int32_t v = kLocalCount; v < kVariableCount; ++v) {
    // Saving writes these current values; loading overwrites both locals, which are then stored
    // back.
    int32_t n = vars.num(v);
    s = vars.str(v);
    f.number(n);
    f.text(s);
    if (io.isLoading()) {
      vars.setNum(v, n);
      vars.setStr(v, s);
    }
  }
}

void syncEnvironment(Serializer& io, Environment& env) {
  FileFields f(io);
  f.number(env.fullScreen);
  f.number(env.waveEnabled);
  f.number(env.speed);
  f.number(env.pageAtATime);
  f.text(env.fontName);
}

std::vector<uint8_t> formatFileLog(std::span<const std::string> names) {
  std::string out = std::to_string(names.size()) + "\n";
  for (const std::string& name : names) {
    out += '"';
    // An index, since appending the name may move the buffer. Only the name's bytes are scrambled,
    // so the quotes stay readable.
    size_t at = out.size();
    out += name;
    scrambleArchive({reinterpret_cast<uint8_t*>(out.data()) + at, name.size()}, ArchiveKey::OneByte);
    out += "\"\n";
  }
  return {out.begin(), out.end()};
}

std::vector<std::string> parseFileLog(std::span<const uint8_t> data, size_t capacity) {
  std::vector<std::string> names;
  size_t at = 0;
  // The count: optional blanks, then decimal digits; anything else announces no entries.
  while (at < data.size() && (data[at] == ' ' || data[at] == '\t')) ++at;
  size_t count = 0;
  while (at < data.size() && data[at] >= '0' && data[at] <= '9') {
    // Clamping at each digit keeps a long number bounded: with capacity 100, "2507" goes 2, 25,
    // 100, 100.
    count = std::min<size_t>(count * 10 + (data[at] - '0'), capacity);
    ++at;
  }
  count = std::min(count, capacity);
  while (names.size() < count) {
    // Whatever stands before the opening quote (the line feed, a carriage return) is skipped.
    const uint8_t* open = std::find(data.data() + at, data.data() + data.size(), '"');
    if (open == data.data() + data.size()) break;
    size_t start = static_cast<size_t>(open - data.data()) + 1;
    size_t end = start;
    while (end < data.size() && !(data[end] == '"' && (end + 1 == data.size() || data[end + 1] == '\n'))) ++end;
    if (end >= data.size()) break;  // no closing quote: the entry was cut off
    std::string name(reinterpret_cast<const char*>(data.data()) + start, end - start);
    scrambleArchive({reinterpret_cast<uint8_t*>(name.data()), name.size()}, ArchiveKey::OneByte);
    names.push_back(std::move(name));
    // Now at the line feed, which the next quote search skips, or at the data's end, where that
    // search finds nothing.
    at = end + 1;
  }
  return names;
}

std::string fileLogSpelling(std::string_view name) {
  std::string s(name);
  // Double-byte characters get no special treatment: a second byte within a-z changes too.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Configuration parseConfiguration(std::span<const uint8_t> text) {
  constexpr std::string_view kCdFadeOff = "cdfadeoff";
  Configuration c;
  size_t at = 0;
  while (at < text.size()) {
    const uint8_t* nl = std::find(text.data() + at, text.data() + text.size(), '\n');
    size_t end = static_cast<size_t>(nl - text.data());
    std::string_view line(reinterpret_cast<const char*>(text.data()) + at, end - at);
    if (line.substr(0, kCdFadeOff.size()) == kCdFadeOff) c.cdFadeOff = true;
    // Without a final line feed this lands one past the size, which still ends the loop.
    at = end + 1;
  }
  return c;
}

}  // namespace zorv::engine
