/*
 * Runs the engine with no real screen, clock or sound. One Parts object stands in for clock, queue
 * driver, window and audio device, so they share a single time counter and picture. Presents draw
 * into that picture, and each step of time first stores the snapshots that fall due. GameFolder
 * gives the process a working folder of its own, and TestEngine starts the engine and plays
 * scripts on it.
 */
#include "tests/graphics/fake_engine.h"


#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/layers.h"
#include "engine/host/hooks.h"
#include "engine/script/label_table.h"
#include "engine/script/statement_loop.h"

namespace zorv::engine {

namespace testing {

struct FakePlatform::Parts : platform::Clock, platform::QueueDriver, platform::Window, platform::AudioDevice {
  uint32_t time = 0;
  int presentCount = 0;
  platform::ClientImage image;
  platform::MenuBar menu;
  std::map<uint32_t, platform::ClientImage> snapshots;  // wanted times; taken once time passes them
  std::map<uint32_t, bool> taken;
  ErrorReport box;
  platform::EventQueue events{*this, *this};

  // Copies the picture before raising the time, for wanted times from now up to but not including
  // the new time. From time 40, advance(10) takes the snapshot wanted at 45; one wanted at 50
  // waits for the next step and so still catches what is presented at 50.
  void advance(uint32_t ms) {
    for (auto& [t, img] : snapshots)
      if (!taken[t] && t >= time && t < time + ms) {
        img = image;
        taken[t] = true;
      }
    time += ms;
  }
  // Clock
  uint32_t now() override { return time; }
  void sleep(uint32_t ms) override { advance(ms); }
  // QueueDriver
  void pump(platform::EventQueue&) override {}
  // An empty poll has to cost time, or a loop that polls until a deadline without sleeping would
  // never end.
  void emptyPoll(platform::EventQueue&) override { advance(1); }
  void waitForInput(platform::EventQueue&, uint32_t timeoutMs) override { advance(timeoutMs); }
  // Window
  void setTitle(std::string_view) override {}
  void show(bool) override {}
  bool visible() const override { return true; }
  bool setFullScreen(bool) override { return false; }
  bool fullScreen() const override { return false; }
  void presentBottomUp24(const uint8_t* bits, int width, int height, int stride, platform::Rect src, int dstX,
                         int dstY) override {
    // Only 24-bit presents are counted; presentTopDown32 draws without raising the count.
    ++presentCount;
    image.blitBottomUp24(bits, width, height, stride, src, dstX, dstY);
  }
  void presentTopDown32(const uint32_t* pixels, int width, int height, platform::Rect src, int dstX, int dstY,
                        int scale) override {
    image.blitTopDown32(pixels, width, height, src, dstX, dstY, scale);
  }
  const platform::ClientImage& client() const override { return image; }
  void setCursor(std::shared_ptr<const platform::CursorImage>) override {}
  platform::MenuBar& menuBar() override { return menu; }
  void attachMenu(bool) override {}
  bool menuAttached() const override { return false; }
  platform::Answer messageBox(std::string_view title, std::string_view text, platform::Buttons, bool) override {
    std::string all = sjisToUtf8(text);
    // The message ends at the first blank line; without one, find returns npos and substr keeps
    // the whole text. A later box replaces this one.
    box = {sjisToUtf8(title), all.substr(0, all.find("\n\n"))};
    return platform::Answer::Ok;
  }
  std::optional<std::string> inputDialog(const platform::InputRequest&) override { return std::nullopt; }
  // AudioDevice
  bool open(Pull) override { return false; }
  void close() override {}
};

FakePlatform::FakePlatform() : parts_(std::make_unique<Parts>()) {}
FakePlatform::~FakePlatform() = default;
platform::Clock& FakePlatform::clock() { return *parts_; }
platform::EventQueue& FakePlatform::queue() { return parts_->events; }
platform::Window& FakePlatform::window() { return *parts_; }
platform::AudioDevice& FakePlatform::audio() { return *parts_; }
// operator[] adds an empty image as the request. Ask before time passes t, or the copy is never
// taken and snapshot(t) stays null. Repeating a time already taken keeps its first picture.
void FakePlatform::snapshotAt(uint32_t t) { parts_->snapshots[t]; }
const platform::ClientImage* FakePlatform::snapshot(uint32_t t) const {
  auto it = parts_->snapshots.find(t);
  return it != parts_->snapshots.end() && parts_->taken[t] ? &it->second : nullptr;
}
uint32_t FakePlatform::now() const { return parts_->time; }
ErrorReport FakePlatform::lastBox() const { return parts_->box; }
void FakePlatform::clearBoxes() { parts_->box = {}; }
int FakePlatform::presents() const { return parts_->presentCount; }

Surface FakePlatform::windowPicture() const {
  Surface s;
  s.create(platform::kClientWidth, platform::kClientHeight);
  for (int y = 0; y < platform::kClientHeight; ++y)
    for (int x = 0; x < platform::kClientWidth; ++x) {
      uint32_t c = parts_->image.at(x, y);
      uint8_t* p = s.rowFromTop(y) + x * 3;
      // Lowest byte first: 0x102030 is stored as 0x30, 0x20, 0x10.
      p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
    }
  return s;
}

GameFolder::GameFolder(const std::string& name) : previous_(std::filesystem::current_path().string()) {
  // One folder per process: CTest runs the tests of a fixture side by side.
  dir_ = (std::filesystem::path(ZORV_BINARY_DIR) / "test_games" / (name + "_" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
}

GameFolder::~GameFolder() {
  // Leave the folder before deleting it, so the process does not stay in a removed directory.
  std::filesystem::current_path(previous_);
  std::error_code ec;
  // With the error_code overload a failed delete does not throw out of the destructor.
  std::filesystem::remove_all(dir_, ec);
}

void GameFolder::addPicture(const std::string& name, const Surface& s) {
  auto parent = std::filesystem::path(name).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  if (!saveBmp(s, name)) throw std::runtime_error("cannot write " + name);
}

void GameFolder::addFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (!writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
}

TestEngine::TestEngine() {
  installSubsystems(engine);
  startGraphics(engine);
}

ErrorReport TestEngine::run(std::string_view utf8Script) {
  // If the define block ends the program, ProgramEnd leaves the lambda there, so the reset and the
  // game block are skipped.
  return failure([&] {
    resetScriptState(engine);
    engine.script.text.assign(utf8ToSjis(utf8Script));
    scanLabels(engine);
    runBlock(engine, Block::Define);
    reset(engine);
    runBlock(engine, Block::Game);
  });
}

}  // namespace testing
}  // namespace zorv::engine
