// A random game folder (files, folders, FIFOs and links under random names, random contents) and a
// scenario whose commands read and write the files it names, names with ".." and links among them.
// Every reader must survive it: no crash, no wait that never ends, and nothing written outside the
// game folder. Beside the game folder lies a folder of someone else's files, which links point into;
// after every input it must hold what it held before, and nothing may appear beside the two folders.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/byte_io.h"
#include "engine/script/script_text.h"
#include "tests/support/script_harness.h"

namespace {

namespace fs = std::filesystem;
using zorv::testing::TempFolder;

constexpr const char* kVictimText = "someone else's file";

// The fuzzer's own folders: root/game (made anew for each input), root/outside (the files no write
// may reach) and root/system (the runtime, configuration and temporary folders). Removed at the end.
struct Sandbox {
  TempFolder root{"fuzz-folder"};
  std::string game = root / "game", outside = root / "outside", system = root / "system";
  Sandbox() {
    root.write("outside/victim", kVictimText);
    fs::create_directories(system);
    for (const char* var : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "TMPDIR"}) ::setenv(var, system.c_str(), 1);
  }
};

Sandbox& sandbox() {
  static Sandbox box;
  return box;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
  bool empty() const { return p_ >= end_; }
  std::string bytes(size_t n) {
    n = std::min(n, static_cast<size_t>(end_ - p_));
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// A name as a script writes it: plain characters, both separators, "." and "..", a Shift-JIS
// character, and the names the engine looks for on its own.
std::string randomName(Input& in) {
  static const char* const kPieces[] = {"a", "B", "0", "1", ".", "..", "/", "\\", "_", "x.bmp", "X.BMP", "out",
                                        "0.txt", "1.TXT", "zorv_sec.dat", "a.ini", "c.cur", "テ", "sub", "_b.bmp", "_w.bmp"};
  std::string name;
  for (int n = 1 + in.byte() % 6; n > 0; --n) name += kPieces[in.byte() % std::size(kPieces)];
  return name;
}

// The path inside the game folder that a name stands for when the fuzzer makes the entry: its ".."
// and "." parts dropped, so that the fuzzer itself never makes anything outside.
std::string insideGame(const std::string& name) {
  fs::path inside;
  std::string part;
  auto flush = [&] {
    if (!part.empty() && part != "." && part != "..") inside /= part;
    part.clear();
  };
  for (char c : name) {
    if (c == '/' || c == '\\') {
      flush();
    } else {
      part += c;
    }
  }
  flush();
  return inside.string();
}

void makeEntry(Input& in, const std::string& name) {
  Sandbox& box = sandbox();
  const std::string relative = insideGame(name);
  if (relative.empty()) return;
  const fs::path path = fs::path(box.game) / relative;
  std::error_code ec;
  // The fuzzer's own entries stay inside too: none is made below a link it made before.
  fs::path at = box.game;
  for (const fs::path& part : fs::path(relative).parent_path()) {
    at /= part;
    if (fs::is_symlink(fs::symlink_status(at, ec))) return;
  }
  fs::create_directories(path.parent_path(), ec);
  if (ec || fs::symlink_status(path, ec).type() != fs::file_type::not_found) return;
  const std::string outsideVictim = box.outside + "/victim";
  const std::string targets[] = {"../outside/victim", outsideVictim, "../outside", box.outside, "/dev/zero",
                                 ".", "..", "missing", "x.bmp", "a.ini", "../../outside"};
  switch (in.byte() % 5) {
    case 0:
    case 1: {
      std::string bytes = in.bytes(in.byte() * 16u);
      zorv::writeFile(path.string(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
      break;
    }
    case 2: fs::create_directory(path, ec); break;
    case 3: ::mkfifo(path.c_str(), 0600); break;
    default: fs::create_symlink(targets[in.byte() % std::size(targets)], path, ec); break;
  }
}

// The commands that read or write files a script names.
std::string command(Input& in, const std::string& name) {
  switch (in.byte() % 6) {
    case 0: return "bg \"" + name + "\", 1";
    case 1: return "lsp 1, \"" + name + "\", 0, 0";
    case 2: return "mousecursor \"" + name + "\"";
    case 3: return "getini $0, \"" + name + "\", \"a\", \"b\"";
    case 4: return "bw2a \"" + name + "\"";
    default: return "ld c, \"" + name + "\", 1";
  }
}

std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

// Anything written outside the game folder ends the fuzzer as a crash would.
void checkNothingOutside() {
  Sandbox& box = sandbox();
  if (entries(box.root.path()) != std::set<std::string>{"game", "outside", "system"}) std::abort();
  if (entries(box.outside) != std::set<std::string>{"victim"}) std::abort();
  auto victim = zorv::readFile(box.outside + "/victim");
  if (!victim || std::string(victim->begin(), victim->end()) != kVictimText) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sandbox& box = sandbox();
  // The fuzzer writes what it finds into the folder it was started in: it is current again at the end.
  static const fs::path started = fs::current_path();
  std::error_code ec;
  fs::remove_all(box.game, ec);
  fs::create_directories(box.game);
  fs::current_path(box.game, ec);

  Input in(data, size);
  std::vector<std::string> names;
  for (int n = in.byte() % 12; n > 0; --n) {
    names.push_back(randomName(in));
    makeEntry(in, names.back());
  }
  if (names.empty()) names.push_back("x.bmp");

  {
    zorv::testing::ScriptHarness h("", 50, false);
    // The scenario as the game folder holds it: whatever the fuzzer put there under its names.
    h.attempt([&] { zorv::engine::loadScenario(".", h.engine().script.text); });
    while (!in.empty()) {
      const std::string& name = names[in.byte() % names.size()];
      h.run("*define\ngame\n*start\n" + command(in, name) + "\nend\n");
    }
  }
  fs::current_path(started, ec);
  checkNothingOutside();
  return 0;
}
