/*
 * Keeps a companion file for a saved game that describes its script positions by label and line
 * text, so that the save can still be placed after the scenario was edited. Writing takes these
 * anchors from the script snapshot and stores them with a hash of the scenario and one of the
 * save's bytes. Loading uses them only when the save's hash matches and the scenario's does not.
 * One sync routine describes the bytes for both directions. A companion that cannot be written or
 * read costs a line on stderr, not the save.
 */
#include "engine/system/save_places.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/system/save_folder.h"
#include "engine/system/save_texts.h"
#include "platform/game_files.h"

namespace zorv::engine {

namespace {

constexpr char kMagic[4] = {'Z', 'V', 'P', 'L'};
constexpr int32_t kVersion = 1;

// Stored as two 32-bit halves, low half first. Saving rebuilds the same value, so one body serves
// both directions.
void hash(Serializer& io, uint64_t& h) {
  int32_t low = static_cast<int32_t>(static_cast<uint32_t>(h)), high = static_cast<int32_t>(static_cast<uint32_t>(h >> 32));
  io.syncI32(low);
  io.syncI32(high);
  h = uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low);
}

}  // namespace

std::optional<std::string> syncSavePlaces(Serializer& io, SavePlaces& p) {
  char magic[4];
  std::memcpy(magic, kMagic, sizeof magic);
  io.syncBytes(magic, sizeof magic);
  int32_t version = kVersion;
  io.syncI32(version);
  // Checked before anything else is read, so that the fields of another layout are never taken for
  // places. A file too short for these eight bytes fails here too.
  if (io.isLoading() && (!io.ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion))
    return std::string("it is not a file of saved places of this version");
  hash(io, p.scenarioHash);
  hash(io, p.saveHash);
  int32_t count = static_cast<int32_t>(p.places.size());
  io.syncI32(count);
  if (io.isLoading()) {
    // At least one place is required, since the script position has one even when the subroutine
    // stack is empty.
    if (!io.ok() || count < 1 || count > kMaxSavePlaces) return "it holds " + std::to_string(count) + " places";
    // Each place takes at least 14 bytes: a garbage count cannot make a large vector.
    if (static_cast<size_t>(count) > io.reader().remaining() / 14) return std::string("it ends before its places");
    // The loop below runs over the vector in both directions, so a load must size it first.
    p.places.assign(static_cast<size_t>(count), ScenarioAnchor{});
  }
  for (ScenarioAnchor& a : p.places) {
    io.syncString(a.label);
    int32_t under = a.underLabel ? 1 : 0;
    io.syncI32(under);
    a.underLabel = under != 0;
    io.syncString(a.line);
    io.syncI32(a.distance);
    io.syncI32(a.column);
    // Tests the raw number, as the bool would hide a 2. A read that failed is left to the check
    // after the loop, which gives the truer reason.
    if (io.isLoading() && io.ok() && (under < 0 || under > 1 || a.distance < 0 || a.column < 0))
      return std::string("a place holds a value the engine never writes");
  }
  if (!io.isLoading()) return std::nullopt;
  if (!io.ok()) return std::string("it ends before its last place");
  if (io.reader().remaining() != 0) return std::to_string(io.reader().remaining()) + " bytes follow its last place";
  return std::nullopt;
}

// Taken by value because the sync routine needs a changeable object. Its result can be dropped: it
// gives a reason only when loading.
std::vector<uint8_t> savePlacesBytes(SavePlaces places) {
  Serializer io = Serializer::saving();
  syncSavePlaces(io, places);
  return io.takeBytes();
}

std::optional<SavePlaces> readSavePlaces(std::span<const uint8_t> bytes, std::string* why) {
  SavePlaces p;
  Serializer io = Serializer::loading(bytes);
  if (std::optional<std::string> fault = syncSavePlaces(io, p)) {
    if (why) *why = *fault;
    return std::nullopt;
  }
  return p;
}

// 64-bit FNV-1a. The result is stored in files, so a change here would make existing companions
// look like those of another save.
uint64_t bytesHash(std::span<const uint8_t> bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

// "save1.dat" gives "save1.places"; a name without a dot just gains the ending. Saves that differ
// only in their extension would share one companion.
std::string placesFileName(const std::string& saveFile) {
  const size_t dot = saveFile.rfind('.');
  return (dot == std::string::npos ? saveFile : saveFile.substr(0, dot)) + ".places";
}

// `saveBytes` must be exactly what the save file holds, because the load compares their hash.
void writeSavePlaces(Engine& e, const std::string& saveFile, std::span<const uint8_t> saveBytes) {
  const ScriptState& s = e.script;
  SavePlaces p{scenarioHash(s.text), bytesHash(saveBytes), snapshotAnchors(s.text, s.labels, s.snapshot)};
  const std::string name = placesFileName(saveFile);
  std::optional<std::string> folder = fallbackFolder();
  std::string why = "this user has no home folder";
  std::error_code ec;
  // create_directories also returns false when the folder already exists, so only `ec` tells a
  // failure.
  if (folder && !std::filesystem::create_directories(*folder, ec) && ec) why = ec.message();
  else if (folder && writeFileWithin(*folder, platform::gamePathFor(name), savePlacesBytes(std::move(p)), false, &why))
    return;
  std::fprintf(stderr, "zorvel: %s will not survive an edit of the scenario: %s cannot be written: %s\n",
               saveFile.c_str(), name.c_str(), why.c_str());
}

// Expects `script` already filled from the save. Nothing is returned both when all places were
// found and when the companion was not used; a value means a place is lost.
std::optional<PlacesLost> placeSavedGame(Engine& e, const std::string& saveFile, std::span<const uint8_t> saveBytes,
                                         ScriptSnapshot& script) {
  std::optional<std::string> folder = fallbackFolder();
  if (!folder) return std::nullopt;
  const std::string name = placesFileName(saveFile);
  std::optional<std::string> path = platform::findGameFile(name, *folder);
  if (!path) return std::nullopt;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = readFile(*path, &why);
  std::optional<SavePlaces> places = bytes ? readSavePlaces(*bytes, &why) : std::nullopt;
  if (!places) {
    std::fprintf(stderr, "zorvel: %s is loaded as it stands: %s: %s\n", saveFile.c_str(), path->c_str(), why.c_str());
    return std::nullopt;
  }
  // Places of another save (this one was copied in or written over since) say nothing about it.
  if (places->saveHash != bytesHash(saveBytes) || places->places.size() != 1 + script.stack.size()) return std::nullopt;
  const ScriptState& s = e.script;
  // With an unchanged scenario the stored positions still hold.
  if (places->scenarioHash == scenarioHash(s.text)) return std::nullopt;
  std::optional<LostPlace> lost = placeSnapshot(s.text, s.labels, places->places, script, true);
  if (!lost) return std::nullopt;
  const ScenarioAnchor& a = lost->anchor;
  if (lost->labelGone)
    return PlacesLost{formatMessage(savetext::kPlaceLabelLost.data(), saveFile.c_str(), a.label.c_str()),
                      "label *" + a.label + " is gone"};
  return PlacesLost{formatMessage(savetext::kPlaceLost.data(), saveFile.c_str(), a.label.c_str(), a.line.c_str()),
                    "line '" + sjisToUtf8(a.line) + "' under *" + a.label + " is gone"};
}

}  // namespace zorv::engine
