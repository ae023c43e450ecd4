// Reading the scenario from disk: numbered text files in text mode, or one scrambled archive.

#include <cstring>
#include <optional>

#include "common/regular_file.h"
#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "platform/game_files.h"

namespace zorv::engine {

namespace {

// The scenario's files are found as every game file is: in any ASCII case.
std::optional<std::string> find(const std::string& folder, std::string_view name) {
  return platform::findGameFile(name, folder);
}

// Appends the archive's bytes unscrambled. False when they do not fit in `limit` more bytes.
bool appendArchive(RegularFile& f, ArchiveKey key, size_t limit, std::string& out) {
  uint8_t chunk[65536];
  size_t offset = 0;
  for (;;) {
    long got = f.read(chunk);
    // A read error ends the archive where it stands, as the end of the file would.
    if (got <= 0) return true;
    size_t n = static_cast<size_t>(got);
    if (offset + n > limit) return false;
    scrambleArchive(std::span<uint8_t>(chunk, n), key, offset);
    out.append(reinterpret_cast<const char*>(chunk), n);
    offset += n;
  }
}

}  // namespace

void ScriptText::assign(std::string text, bool archive) {
  bytes = std::move(text);
  end = static_cast<int32_t>(std::strlen(bytes.c_str()));
  fileEnds.fill(kAbsentFile);
  fromArchive = archive;
}

bool readTextModeFile(const std::string& path, size_t limit, std::string& out) {
  // Only a regular file: a FIFO or a device in the game folder is a file that is not there. The size
  // is checked as the text is read, after the CR LF pairs are joined.
  std::optional<RegularFile> f = RegularFile::open(path, kNoSizeLimit);
  if (!f) return false;
  const size_t start = out.size();
  uint8_t chunk[65536];
  bool pendingCr = false;  // a CR at the end of the previous chunk: it may start a CR LF pair
  for (;;) {
    long got = f->read(chunk);
    if (got <= 0) break;
    const size_t n = static_cast<size_t>(got);
    bool stopped = false;
    for (size_t i = 0; i < n; ++i) {
      char c = static_cast<char>(chunk[i]);
      if (c == '\x1a') {
        stopped = true;
        break;
      }
      if (pendingCr) {
        pendingCr = false;
        if (c != '\n') out.push_back('\r');
      }
      if (c == '\r') {
        pendingCr = true;
        continue;
      }
      out.push_back(c);
      if (out.size() - start > limit) return true;
    }
    if (stopped) break;
  }
  if (pendingCr) out.push_back('\r');
  return true;
}

bool loadScenario(const std::string& folder, ScriptText& text) {
  text.clear();
  std::string bytes;
  std::optional<std::string> archive;
  ArchiveKey key = ArchiveKey::FiveByte;
  if (!find(folder, "0.txt")) {
    archive = find(folder, kFiveByteArchiveName);
    if (!archive) {
      archive = find(folder, kOneByteArchiveName);
      key = ArchiveKey::OneByte;
    }
  }
  if (archive) {
    if (std::optional<RegularFile> f = RegularFile::open(*archive, kNoSizeLimit)) {
      // The archive and the LF added after it must leave room for the NUL.
      if (!appendArchive(*f, key, kScriptMaxLength - 1, bytes)) return false;
      bytes.push_back('\n');
    }
    text.assign(std::move(bytes), true);
    return true;
  }
  return joinScenarioFiles(text, [&folder](int n, size_t room, std::string& out) {
    std::optional<std::string> path = find(folder, std::to_string(n) + ".txt");
    return path && readTextModeFile(*path, room, out);
  });
}

bool joinScenarioFiles(ScriptText& text, const std::function<bool(int n, size_t room, std::string& out)>& read) {
  std::string bytes;
  std::array<int32_t, kScriptFileCount> ends;
  for (int n = 0; n < kScriptFileCount; ++n) {
    size_t room = kScriptMaxLength - bytes.size();
    if (!read(n, room, bytes)) {
      ends[n] = kAbsentFile;
      continue;
    }
    if (bytes.size() + 1 > static_cast<size_t>(kScriptMaxLength)) return false;
    ends[n] = static_cast<int32_t>(bytes.size());
    bytes.push_back('\n');
  }
  text.assign(std::move(bytes));
  text.fileEnds = ends;
  return true;
}

}  // namespace zorv::engine
