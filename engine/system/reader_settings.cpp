/*
 * Keeps the volumes as lines of text and reads them back leniently. readVolumes parses the file
 * into e.reader.volume and applies it; writeVolumes formats that same array. Parser and formatter
 * both index kGroupKeys, so its order is also the order of the Volumes array.
 */
#include "engine/system/reader_settings.h"

#include <cstdio>
#include <string_view>

#include "common/byte_io.h"
#include "engine/core/engine.h"
#include "engine/media/sound_player.h"
#include "engine/system/save_folder.h"

namespace zorv::engine {

namespace {

constexpr std::string_view kGroupKeys[kVolumeGroups] = {"music", "effects", "movies"};
constexpr std::string_view kSteps[] = {"0", "25", "50", "75", "100"};

// The group and percent a line sets; false for any other line.
bool volumeLine(std::string_view line, size_t& group, int& percent) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
  // The empty loop leaves `group` at the matching key, or at kVolumeGroups when none matches. Keys
  // and values are compared whole, so "music = 50" with its spaces is refused.
  for (group = 0; group < kVolumeGroups && kGroupKeys[group] != key; ++group) {
  }
  if (group == kVolumeGroups) return false;
  for (size_t step = 0; step < std::size(kSteps); ++step)
    if (kSteps[step] == value) {
      // The position gives the percent: "75" is step 3, and 3 * 25 = 75. kSteps must therefore
      // stay evenly spaced from 0.
      percent = static_cast<int>(step) * 25;
      return true;
    }
  return false;
}

}  // namespace

ParsedVolumes parseVolumes(std::span<const uint8_t> text) {
  ParsedVolumes out;
  const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
  int number = 0;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(at, end - at);
    // For a last line without a newline this goes one past the size, which ends the loop.
    at = end + 1;
    // Counted before empty lines are skipped, so badLine is the line number a text editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    size_t group = 0;
    int percent = 0;
    if (volumeLine(line, group, percent))
      out.volumes[group] = percent;
    else if (out.badLine == 0)
      out.badLine = number;
  }
  return out;
}

std::vector<uint8_t> formatVolumes(const Volumes& volumes) {
  std::string text;
  for (size_t g = 0; g < kVolumeGroups; ++g) text += std::string(kGroupKeys[g]) + "=" + std::to_string(volumes[g]) + "\n";
  return {text.begin(), text.end()};
}

void readVolumes(Engine& e) {
  if (std::optional<std::string> path = dataFile(kVolumeFile)) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = readFile(*path, &why);
    if (!bytes) {
      std::fprintf(stderr, "zorvel: cannot read %s: %s\n", path->c_str(), why.c_str());
    } else {
      const ParsedVolumes parsed = parseVolumes(*bytes);
      if (parsed.badLine != 0)
        std::fprintf(stderr, "zorvel: %s:%d: not a volume setting (music, effects or movies = 0, 25, 50, 75 or 100); left out\n",
                     path->c_str(), parsed.badLine);
      // A group the file does not set becomes 100, the ParsedVolumes default, and not what the
      // reader had before.
      e.reader.volume = parsed.volumes;
    }
  }
  // Reached without a file or with an unreadable one too, so the mixer still gets the reader's
  // current volumes.
  applyVolumes(e);
}

void writeVolumes(Engine& e) {
  std::string why;
  if (!writeDataFile(kVolumeFile, formatVolumes(e.reader.volume), &why))
    std::fprintf(stderr, "zorvel: cannot keep the volumes in %s: %s\n", kVolumeFile, why.c_str());
}

}  // namespace zorv::engine
