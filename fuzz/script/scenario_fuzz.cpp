// Arbitrary scenario text through loading (as a text file or as an archive), the label scan and the
// statement loop, define block then game block. An error box or the end of the program is a normal
// end; a run is bounded by a statement limit and, for waits, by the headless idle limit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/script/scenario_keys.h"
#include "engine/script/script_text.h"
#include "tests/script/script_harness.h"

namespace {

// The folder the scenario is written to for each input; removed when the fuzzer ends.
struct ScratchFolder {
  ScratchFolder() : path(std::filesystem::temp_directory_path().string() + "/zorv-fuzz-" + std::to_string(::getpid())) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

const std::string& folder() {
  static const ScratchFolder scratch;
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv;
  if (size == 0) return 0;
  // The first byte chooses the form the text is stored in.
  const bool archive = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::error_code ec;
  std::filesystem::remove(folder() + "/0.txt", ec);
  std::filesystem::remove(folder() + "/" + engine::kFiveByteArchiveName, ec);
  {
    std::string name = folder() + "/" + (archive ? engine::kFiveByteArchiveName : "0.txt");
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (archive) engine::scrambleArchive(bytes, engine::ArchiveKey::FiveByte);
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  testing::ScriptHarness h("", 50, false);
  engine::Engine& e = h.engine();
  h.attempt([&] {
    if (!engine::loadScenario(folder(), e.script.text)) return;
    engine::scanLabels(e);
    e.script.statementLimit = 20000;
    engine::runBlock(e, engine::Block::Define);
    while (!e.script.restart) {
      engine::reset(e);
      engine::runBlock(e, engine::Block::Game);
    }
  });
  return 0;
}
