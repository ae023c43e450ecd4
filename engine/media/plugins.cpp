/*
 * Finds, loads and calls the plug-in libraries for pictures, archives and sound. A table entry is
 * text with a bar in it, a library and an extension or an archive and its library; the library
 * part goes through libraryFor, which tries the game folder, with consent, before the engine's own
 * plug-ins. Handles, null ones included, stay in one cache in the engine's media state. The
 * archive functions and the picture loader then look up the entry points they need by name, and
 * treat a missing one as a missing plug-in.
 */
#include "engine/media/plugins.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/install_layout.h"
#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "platform/game_files.h"
#include "engine/graphics/surface.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/media/dib_check.h"
#include "engine/media/media_texts.h"

namespace zorv::engine {

namespace fs = std::filesystem;

namespace {

// Indexed by the value of PluginTable, so the order here must follow that enum.
constexpr const char* kShipped[kPluginTables] = {"zorvimage.so", "zorvarchive.so", "zorvsound.so"};

bool fileExists(const fs::path& p) {
  // With an error code given, a path that cannot be looked at counts as missing instead of
  // throwing.
  std::error_code ec;
  return fs::exists(p, ec);
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void* openPath(const std::string& path) {
  // A path with a folder part, so that dlopen never searches the system's library folders.
  std::string p = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes a library with unresolved symbols fail here, where null is handled, and not at
  // its first call; RTLD_LOCAL keeps its symbols from resolving those of libraries loaded later.
  return dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
}

bool separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Works on the text alone, without looking at the disk. A leading separator, a drive letter or a
// whole ".." part is refused: "a/../b" leaves the folder by this rule, while "a..b" does not.
bool leavesGameFolder(std::string_view name) {
  if (name.empty()) return false;
  if (separator(name[0]) || (name.size() >= 2 && name[1] == ':')) return true;
  for (size_t start = 0; start <= name.size();) {
    size_t end = start;
    while (end < name.size() && !separator(name[end])) ++end;
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

namespace {

// Only a shared object of this system can load: the Windows libraries old games ship beside their
// scenario are passed over without asking anybody about them.
bool sharedObject(const std::string& path) {
  unsigned char magic[4] = {};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  size_t n = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  // The literal is in two pieces because the E would otherwise be read as another hex digit of the
  // escape. A file shorter than four bytes is no library.
  return n == sizeof magic && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// The game folder's library `file`, loaded only with the reader's consent.
void* loadFromGame(Engine& e, std::string_view name, std::string_view file) {
  std::optional<std::string> p = platform::findGameFile(file);
  if (!p || !sharedObject(*p)) return nullptr;
  // Without a consent function nothing from the game folder is loaded.
  auto consent = e.media.mayLoadGameLibrary;
  if (!consent || !consent(e, name, *p)) return nullptr;
  return openPath(*p);
}

// Search order for "foo.spi": that file in the game folder, then "foo.so" there, then "foo.so" in
// the engine's plug-in folder. A name that already ends in ".so" is looked for in the game folder
// only.
void* loadLibrary(Engine& e, std::string_view name) {
  if (name.empty()) return nullptr;
  if (leavesGameFolder(name)) {
    // The empty path tells the consent function that the name itself is refused; its answer does
    // not matter here.
    if (e.media.mayLoadGameLibrary) e.media.mayLoadGameLibrary(e, name, {});
    return nullptr;
  }
  if (void* h = loadFromGame(e, name, name)) return h;
  if (endsWith(name, ".so")) return nullptr;
  // A name without a dot gives npos, which min turns into the whole name.
  std::string_view stem = name.substr(0, std::min(name.rfind('.'), name.size()));
  std::string so = std::string(stem) + ".so";
  if (void* h = loadFromGame(e, name, so)) return h;
  // The engine's own folder is asked only for the library's own name, never for a path.
  std::string shipped = pluginFolder() + "/" + platform::gamePathFor(so.substr(so.find_last_of("/\\") + 1));
  return fileExists(shipped) ? openPath(shipped) : nullptr;
}

// The cached library under `key`, made by `load` on first use.
template <class Load>
void* cached(Engine& e, std::string_view key, Load load) {
  PluginCache& c = e.media.plugins;
  for (int i = 0; i < c.used; ++i)
    if (c.slots[i].name == key) return c.slots[i].handle;
  // A full cache loads nothing new, since the handle could not be kept.
  if (c.used == kPluginSlots) return nullptr;
  // The slot is kept whatever load returns. A library that is missing or was refused is therefore
  // remembered as null, and the reader is not asked about it again at each use.
  PluginCache::Slot& slot = c.slots[c.used++];
  slot.name = std::string(key);
  slot.handle = load();
  return slot.handle;
}

// One of the engine's own plug-ins, by its file name.
void* shippedLibrary(Engine& e, std::string_view file) {
  // The full path is the key, which keeps this entry apart from one made for the bare name a
  // script gave.
  std::string path = pluginFolder() + "/" + std::string(file);
  return cached(e, path, [&] { return fileExists(path) ? openPath(path) : nullptr; });
}

bool imageExtensionShipped(std::string_view ext) { return ext == "png" || ext == "jpg" || ext == "jpeg"; }

}  // namespace

std::string pluginFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("ZORV_PLUGIN_DIR"); env && *env) return env;
  return zorv::pluginFolder().string();
}

void* getLibrary(Engine& e, std::string_view name) {
  // The key is the name as given, so two spellings of one library take two slots.
  return cached(e, name, [&] { return loadLibrary(e, name); });
}

void* libraryFor(Engine& e, PluginTable table, std::string_view name, std::string_view extension) {
  if (void* h = getLibrary(e, name)) return h;
  if (endsWith(name, ".so")) return nullptr;
  // The shipped picture plug-in stands in only for the extensions it is listed for; the archive
  // and sound ones stand in whatever the extension.
  if (table == PluginTable::Image && !imageExtensionShipped(extension)) return nullptr;
  return shippedLibrary(e, kShipped[static_cast<int>(table)]);
}

// Takes the same road as a library named by a script, so a game's own decoder comes before the
// shipped one, with consent.
void* mp3Decoder(Engine& e) { return getLibrary(e, "mp3dec.dll"); }

// The game folder half of loadLibrary's search, without asking or loading. The two must try the
// same names in the same order, or this one would report another file than the one loaded.
std::optional<std::string> gameLibraryFile(std::string_view name) {
  if (name.empty() || leavesGameFolder(name)) return std::nullopt;
  std::optional<std::string> p = platform::findGameFile(name);
  if (p && sharedObject(*p)) return p;
  if (endsWith(name, ".so")) return std::nullopt;
  p = platform::findGameFile(std::string(name.substr(0, std::min(name.rfind('.'), name.size()))) + ".so");
  return p && sharedObject(*p) ? p : std::nullopt;
}

// The first match wins, and its index is what loadWithPlugin takes. Entries are stored in lower
// case and compared exactly, so the extension must come in lower case too.
std::optional<int> findPlugin(const Engine& e, PluginTable table, std::string_view extension) {
  const std::vector<std::string>& entries = e.media.tables[static_cast<int>(table)];
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string_view entry = entries[i];
    size_t bar = entry.find('|');
    if (bar != std::string_view::npos && entry.substr(bar + 1) == extension) return static_cast<int>(i);
  }
  return std::nullopt;
}

// An entry without a bar is returned whole, as find then gives npos.
std::string_view entryLibrary(std::string_view entry) { return entry.substr(0, entry.find('|')); }

void addPluginEntry(Engine& e, PluginTable table, std::string_view text) {
  std::vector<std::string>& entries = e.media.tables[static_cast<int>(table)];
  // The limit relies on errorBox not returning, as the entry is added right after it.
  if (entries.size() >= kPluginEntries)
    errorBox(e, title::kError, table == PluginTable::Sound ? mediatext::kTooManySoundPlugins : mediatext::kTooManySpi);
  entries.push_back(asciiLower(text));
}

namespace {

// Where the archive of the table entry `entry` ("archive|library") holds `wanted` (`\` between
// folders): the archive's path, its library's GetFile and the entry's position; nothing when the
// archive, the library or the name is missing.
struct ArchiveHit {
  std::string archive;
  ZorvGetFile get;
  uint32_t position;
};
std::optional<ArchiveHit> lookIn(Engine& e, std::string_view entry, const std::string& wanted) {
  size_t bar = entry.find('|');
  if (bar == std::string::npos) return std::nullopt;
  std::optional<std::string> archive = platform::findGameFile(entry.substr(0, bar));
  void* lib = libraryFor(e, PluginTable::Archive, entry.substr(bar + 1), {});
  auto info = reinterpret_cast<ZorvGetFileInfo>(lib ? dlsym(lib, "GetFileInfo") : nullptr);
  auto get = reinterpret_cast<ZorvGetFile>(lib ? dlsym(lib, "GetFile") : nullptr);
  if (!archive || !info || !get) return std::nullopt;
  unsigned char record[ZORV_FILEINFO_SIZE] = {};
  if (info(archive->c_str(), 0, wanted.c_str(), 0x80, record) != 0) return std::nullopt;
  // The position is put together byte by byte, lowest first: 10 02 00 00 in hex gives 0x210, or
  // 528. The top byte is widened to unsigned before its shift, which could overflow an int.
  uint32_t position = static_cast<uint32_t>(record[ZORV_FILEINFO_POSITION]) | record[ZORV_FILEINFO_POSITION + 1] << 8 |
                      record[ZORV_FILEINFO_POSITION + 2] << 16 |
                      static_cast<uint32_t>(record[ZORV_FILEINFO_POSITION + 3]) << 24;
  // Position 0 is taken as not found, even when the call reported success.
  if (position == 0) return std::nullopt;
  return ArchiveHit{*archive, get, position};
}

std::string archiveName(std::string_view name) {
  std::string wanted(name);
  for (char& c : wanted)
    if (c == '/') c = '\\';
  return wanted;
}

}  // namespace

// Extracts nothing, but the lookup may load an archive's library and so ask for consent.
bool archivesHold(Engine& e, std::string_view name) {
  const std::string wanted = archiveName(name);
  for (const std::string& entry : e.media.tables[static_cast<int>(PluginTable::Archive)]) {
    if (lookIn(e, entry, wanted)) return true;
  }
  return false;
}

// On success `name` becomes the path of the extracted copy; on failure it is left as it was, so
// the caller can go on with it.
bool extractFromArchive(Engine& e, std::string& name) {
  const std::string& temp = e.tempFolder;
  if (temp.empty()) return false;
  const std::string wanted = archiveName(name);
  // This view points into `name`, which may therefore be overwritten only after its last use
  // below.
  std::string_view last = std::string_view(name).substr(name.find_last_of("/\\") + 1);
  if (last.empty()) return false;
  for (const std::string& entry : e.media.tables[static_cast<int>(PluginTable::Archive)]) {
    std::optional<ArchiveHit> hit = lookIn(e, entry, wanted);
    if (!hit) continue;
    std::string folder = temp.substr(0, temp.size() - (temp.back() == '/' ? 1 : 0));
    // A library that fails to extract does not end the search; the next archive is tried.
    if (hit->get(hit->archive.c_str(), static_cast<long>(hit->position), folder.c_str(), 0, nullptr, 0) != 0) continue;
    // The archive may spell the name in another letter case than the script did.
    std::optional<std::string> copy = platform::findGameFile(temp + std::string(last));
    if (!copy) continue;
    name = *copy;
    return true;
  }
  return false;
}

// True means that a plug-in was found and called, not that the picture loaded. A picture that
// fails to decode leaves the surface released.
bool loadWithPlugin(Engine& e, Surface& s, const std::string& path, int index) {
  const std::vector<std::string>& entries = e.media.tables[static_cast<int>(PluginTable::Image)];
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return false;
  std::string_view entry = entries[static_cast<size_t>(index)];
  void* lib = libraryFor(e, PluginTable::Image, entryLibrary(entry), entry.substr(entry.find('|') + 1));
  auto get = reinterpret_cast<ZorvGetPicture>(lib ? dlsym(lib, "GetPicture") : nullptr);
  if (!get) return false;
  void *info = nullptr, *bits = nullptr;
  size_t infoSize = 0, bitsSize = 0;
  int result = get(path.c_str(), 0, 0, &info, &infoSize, &bits, &bitsSize, nullptr, 0);
  if (result == 0 && info && bits) {
    std::string why;
    auto file = bmpFromDib({static_cast<const uint8_t*>(info), infoSize}, {static_cast<const uint8_t*>(bits), bitsSize}, &why);
    if (file && !decodeBmp(*file, s, &why)) s.release();
  }
  // The plug-in allocates both blocks and leaves them to the caller, so they are freed whatever
  // the result; free accepts the null of a block never set.
  std::free(info);
  std::free(bits);
  return true;
}

}  // namespace zorv::engine
