/*
 * Lets the reader pick a game folder on one screen that is either the list of games played or a
 * folder browser. A single message loop turns keys and mouse into a selected row, and activating
 * that row returns a game's folder, opens another folder or removes a game. Switching screens
 * replaces the same item list, so the selection, the scroll position and the count of games have
 * to be set together with it. Drawing is immediate: each selection repaints the whole picture in
 * memory and hands it to the window.
 */
#include "engine/host/launcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/sjis.h"
#include "engine/host/game_list.h"
#include "engine/script/scenario_keys.h"
#include "engine/system/reader_slots.h"
#include "engine/system/save_folder.h"
#include "platform/game_files.h"
#include "platform/glyphs/glyph_service.h"
#include "platform/platform.h"

namespace zorv::engine {

namespace fs = std::filesystem;
using platform::Message;
using platform::MsgKind;

bool folderHoldsGame(const std::string& folder) {
  // One of the three names is enough, and the first one found ends the search. The library asks
  // again when a listed game is chosen, since a folder can have changed after it was listed.
  for (const char* name : {"0.txt", kFiveByteArchiveName, kOneByteArchiveName})
    if (platform::findGameFile(name, folder)) return true;
  return false;
}

namespace {

// The look of the menus: plain words over a dark screen, the chosen one lit.
constexpr uint32_t kBackground = 0x101018;
constexpr uint32_t kPlain = 0xa0a0a0;
constexpr uint32_t kLit = 0xffffff;
constexpr uint32_t kBand = 0x303048;
constexpr uint32_t kHeading = 0xffe080;
constexpr uint32_t kNote = 0x707080;
// A row is a band of 40 pixels and a gap of 4. The label takes y+4 to y+24 and the detail y+26 to
// y+38, so both lie inside the band. Eight rows from 64 end at 416; a larger row or list must
// still clear the help line below it.
constexpr int kRowHeight = 44;
constexpr int kListTop = 64;
constexpr int kVisibleRows = 8;

// One line of the screen the reader can choose.
struct Item {
  std::string label;   // UTF-8
  // Empty for entries that have no second line; paint then draws the label alone.
  std::string detail;  // the smaller second line
  // Empty for the two actions under the games, which activate tells apart by their position
  // instead.
  std::string folder;  // the folder it stands for, if any
  bool game = false;   // the folder holds a game
};

// A picture in memory, one 0xRRGGBB value per pixel, rows from the top down. It borrows the glyph
// service and does not own it, so the service must outlive it.
class Painter {
 public:
  explicit Painter(platform::GlyphService* glyphs) : glyphs_(glyphs), pixels_(platform::kClientWidth * platform::kClientHeight) {
    // Without a service, or when no face is found, face_ stays empty: text then draws nothing,
    // while boxes and the background still appear.
    if (glyphs_) face_ = glyphs_->findFace("", nullptr);
  }
  void clear() { std::fill(pixels_.begin(), pixels_.end(), kBackground); }
  void box(int x0, int y0, int x1, int y1, uint32_t colour) {
    // The far edges x1 and y1 are not painted. Clipping to the screen here lets callers pass boxes
    // that reach beyond it.
    for (int y = std::max(0, y0); y < std::min(platform::kClientHeight, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(platform::kClientWidth, x1); ++x) pixels_[y * platform::kClientWidth + x] = colour;
  }
  // UTF-8 text from (x, y) in cells of `size` pixels, cut at the screen's right edge less a margin.
  void text(int x, int y, int size, std::string_view utf8, uint32_t colour) {
    if (!face_) return;
    const std::string sjis = utf8ToSjis(utf8);
    // The limit tests a full cell even when the next character is half as wide, so text can stop
    // half a cell early but does not run into the margin.
    for (size_t i = 0; i < sjis.size() && x + size <= platform::kClientWidth - 16;) {
      const auto b = static_cast<uint8_t>(sjis[i]);
      // A lead byte at the very end has no partner; it is taken as a single byte with a space as
      // its second, so nothing past the string is read.
      const bool full = sjisLead(b) && i + 1 < sjis.size();
      const uint8_t second = full ? static_cast<uint8_t>(sjis[i + 1]) : ' ';
      if (glyphs_->renderCell(*face_, size, size, false, b, second, canvas_)) blend(x, y, size, colour);
      // At size 20 a two-byte character moves x by 20 and a one-byte character by 10.
      x += full ? size : size / 2;
      i += full ? 2 : 1;
    }
  }
  void present(platform::Window& window) {
    window.presentTopDown32(pixels_.data(), platform::kClientWidth, platform::kClientHeight,
                            {0, 0, platform::kClientWidth, platform::kClientHeight}, 0, 0, 1);
  }

 private:
  // The gap from 0xa0 to 0xdf matters: half-width katakana lie there and are single bytes.
  static bool sjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); }
  // The canvas is rendered at three times the cell; each 3x3 block becomes one pixel's coverage.
  void blend(int x, int y, int size, uint32_t colour) {
    for (int j = 0; j < size; ++j)
      for (int k = 0; k < size; ++k) {
        const int px = x + k, py = y + j;
        // Pixels off the screen are skipped before the buffer is indexed.
        if (px < 0 || py < 0 || px >= platform::kClientWidth || py >= platform::kClientHeight) continue;
        int sum = 0;
        for (int dy = 0; dy < 3; ++dy)
          for (int dx = 0; dx < 3; ++dx) sum += canvas_.row(3 * j + dy)[3 * k + dx];
        if (!sum) continue;
        // With sum at 9 * 255 the text colour replaces the pixel; less leaves a share of what was
        // there. Four full samples of nine give 1020 of 2295, so a channel of 255 over 16 becomes
        // (255 * 1020 + 16 * 1275) / 2295 = 122.
        uint32_t& p = pixels_[py * platform::kClientWidth + px];
        auto mix = [&](int shift) {
          return static_cast<uint32_t>((((colour >> shift) & 255) * sum + ((p >> shift) & 255) * (9 * 255 - sum)) / (9 * 255));
        };
        p = mix(16) << 16 | mix(8) << 8 | mix(0);
      }
  }
  platform::GlyphService* glyphs_;
  std::optional<platform::FaceId> face_;
  platform::GlyphCanvas canvas_;
  std::vector<uint32_t> pixels_;
};

std::string dateOf(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  // The pattern gives 16 characters for a four-digit year, well within the 32 with the closing
  // null.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// When the game in `folder` last kept a page in its automatic slot, if it has one.
std::optional<int64_t> autoSlotTime(const std::string& folder) {
  // The slot is looked for in the folder fallbackFolderOf names, not in the game folder itself. No
  // such folder, no slot file or an unreadable time all count as no kept page.
  const std::optional<std::string> data = fallbackFolderOf(folder);
  if (!data) return std::nullopt;
  std::error_code ec;
  const fs::path slot = fs::path(*data) / kAutoSlotFile;
  if (!fs::is_regular_file(slot, ec)) return std::nullopt;
  const auto written = fs::last_write_time(slot, ec);
  if (ec) return std::nullopt;
  // The file clock's epoch is left to the implementation, so the time is moved to the system clock
  // before its seconds can go to dateOf.
  const auto since = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

// Where the browser starts: the home folder and the mounted media.
std::vector<Item> startingPoints() {
  std::vector<Item> items;
  // A home that is unset or not an absolute path is left out.
  if (const char* home = std::getenv("HOME"); home && *home == '/') items.push_back({"ホーム", home, home, folderHoldsGame(home)});
  const char* user = std::getenv("USER");
  std::vector<std::string> mountRoots = {"/media", "/mnt"};
  if (user && *user) {
    // Each insert goes to the front, so the search order is /run/media/USER, /media/USER, /media,
    // /mnt.
    mountRoots.insert(mountRoots.begin(), std::string("/media/") + user);
    mountRoots.insert(mountRoots.begin(), std::string("/run/media/") + user);
  }
  for (const std::string& root : mountRoots) {
    std::error_code ec;
    // A root that does not exist sets ec and gives an empty range, so it simply adds nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
      // /media/USER is itself a folder of /media, but it holds media and is not one; its contents
      // have been listed from their own root.
      if (!entry.is_directory(ec) || fs::equivalent(entry.path(), std::string("/media/") + (user ? user : ""), ec)) continue;
      const std::string path = entry.path().string();
      if (std::none_of(items.begin(), items.end(), [&](const Item& i) { return i.folder == path; }))
        items.push_back({entry.path().filename().string(), path, path, folderHoldsGame(path)});
    }
  }
  return items;
}

// The folders inside `folder`, by name, after ".." (up). Folders only: files are not for choosing.
std::vector<Item> foldersIn(const std::string& folder) {
  // Kept apart from the sorted folders so that it stays first whatever their names. activate knows
  // it by this label.
  std::vector<Item> items{{"..", "", fs::path(folder).parent_path().string(), false}};
  std::error_code ec;
  std::vector<Item> inside;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec)) {
    const std::string name = entry.path().filename().string();
    // Names starting with a dot are hidden.
    if (name.empty() || name[0] == '.' || !entry.is_directory(ec)) continue;
    const bool game = folderHoldsGame(entry.path().string());
    inside.push_back({name, game ? "ゲーム" : "", entry.path().string(), game});
    if (inside.size() >= 2000) break;  // a folder of that many is not browsed one by one
  }
  // Plain byte order of the UTF-8 names. When the limit above stopped the reading, the folders
  // sorted are the ones the file system gave first.
  std::sort(inside.begin(), inside.end(), [](const Item& a, const Item& b) { return a.label < b.label; });
  items.insert(items.end(), inside.begin(), inside.end());
  return items;
}

// The screen's state and its message loop. It takes messages from the queue itself, before
// programStart gives the queue the engine's handler.
class Library {
 public:
  explicit Library(platform::Platform& p) : p_(p) {
    std::string why;
    glyphs_ = platform::GlyphService::create(platform::GlyphServiceSetup::fromEnvironment(), &why);
    if (!glyphs_) std::fprintf(stderr, "zorvel: %s; the library is shown without its words\n", why.c_str());
    painter_ = std::make_unique<Painter>(glyphs_.get());
  }

  // Returns the chosen folder and leaves *exitCode alone, or returns nothing after setting
  // *exitCode.
  std::optional<std::string> run(int* exitCode) {
    p_.window().setTitle(utf8ToSjis("Zorvel ライブラリ"));
    p_.window().show(true);
    showGames();
    for (;;) {
      const Message m = p_.queue().wait();
      switch (m.kind) {
        case MsgKind::Quit:
          *exitCode = m.a;
          return std::nullopt;
        case MsgKind::Close:
        case MsgKind::Destroy:
          *exitCode = 0;
          return std::nullopt;
        case MsgKind::Paint:
          paint();
          break;
        case MsgKind::KeyDown:
          if (m.a == platform::key::Escape) {
            if (!browsing_) {
              *exitCode = 0;
              return std::nullopt;
            }
            // In the browser Escape goes back to the list of games from any depth; in the list it
            // ends the program.
            showGames();
          } else if (m.a == platform::key::Up || m.a == platform::key::Down) {
            move(m.a == platform::key::Up ? -1 : 1);
          } else if (m.a == platform::key::Tab) {
            tab();
          } else if (m.a == 0x08 && browsing_ && !folder_.empty()) {
            // The parent of "/" is "/" again, so this key stays there, while the ".." entry goes
            // on to the starting points.
            browse(fs::path(folder_).parent_path().string());
          }
          break;
        case MsgKind::Char:
          if (m.a == '\r' || m.a == ' ')
            if (std::optional<std::string> game = activate()) return game;
          break;
        case MsgKind::MouseMove:
          // Selecting repaints everything, so a move within the row already selected is ignored.
          if (int row = rowAt(m.b); row >= 0 && row != selected_) select(row);
          break;
        case MsgKind::LButtonUp:
          if (int row = rowAt(m.b); row >= 0) {
            // activate works on selected_, so the row under the pointer has to be selected first.
            select(row);
            if (std::optional<std::string> game = activate()) return game;
          }
          break;
        default:
          break;
      }
    }
  }

 private:
  // The list of games played, then the two actions.
  void showGames() {
    browsing_ = false;
    folder_.clear();
    std::string why;
    std::optional<std::vector<PlayedGame>> games = readGameList(&why);
    if (!games) {
      std::fprintf(stderr, "zorvel: %s\n", why.c_str());
      // An unreadable list is treated as an empty one, so the reader can still open a folder.
      games.emplace();
    }
    items_.clear();
    std::vector<bool> resumable;
    for (const PlayedGame& g : *games) {
      // A game closed in the middle keeps its page in the automatic slot, which the game's
      // 前回の続きから reads: the list says so, with the time it was kept.
      const std::optional<int64_t> kept = autoSlotTime(g.folder);
      std::string detail = g.folder + "　" + dateOf(g.lastPlayed);
      if (kept) detail += "　前回の続きあり " + dateOf(*kept);
      items_.push_back({g.title, detail, g.folder, true});
      resumable.push_back(kept.has_value());
    }
    // Counted before the actions are added. activate and tab rely on the order that follows: row
    // gameCount_ opens a folder, and the one after it removes a game.
    gameCount_ = static_cast<int>(items_.size());
    items_.push_back({"フォルダを開く…", "", "", false});
    items_.push_back({"一覧から外す", "", "", false});
    p_.transcript().note("launcher", {std::to_string(gameCount_)});
    for (int i = 0; i < gameCount_; ++i) {
      if (resumable[static_cast<size_t>(i)])
        p_.transcript().note("game", {items_[i].label, items_[i].folder, "continue"});
      else
        p_.transcript().note("game", {items_[i].label, items_[i].folder});
    }
    heading_ = "ゲームライブラリ";
    // This also draws the screen, scrolls back to the top and, when there is a game, marks the
    // first one.
    select(0);  // the most recent game, or the folder entry when there is none
  }

  // An empty folder stands for the starting points. `folder` is still read after items_ is
  // replaced, so it must not refer to a string inside items_.
  void browse(const std::string& folder) {
    browsing_ = true;
    folder_ = folder;
    items_ = folder.empty() ? startingPoints() : foldersIn(folder);
    gameCount_ = static_cast<int>(items_.size());
    heading_ = folder.empty() ? "フォルダを開く" : folder;
    p_.transcript().note("folder", {folder.empty() ? "-" : folder, std::to_string(items_.size())});
    top_ = 0;
    select(0);
  }

  std::optional<std::string> activate() {
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size())) return std::nullopt;
    const Item& item = items_[selected_];
    if (browsing_) {
      // A folder that holds a game is chosen rather than opened, so the folders inside it are not
      // reached from here.
      if (item.game) return item.folder;
      // The conditional builds a new string, which lasts through browse even though `item` is
      // destroyed there.
      if (!item.folder.empty()) browse(item.label == ".." && folder_ == "/" ? "" : item.folder);
      return std::nullopt;
    }
    if (selected_ < gameCount_) {
      if (folderHoldsGame(item.folder)) return item.folder;
      std::string text = utf8ToSjis("フォルダ " + item.folder + " にはゲームがありません。");
      p_.window().messageBox(utf8ToSjis("ライブラリ"), text, platform::Buttons::Ok, false);
      paint();
      return std::nullopt;
    }
    if (selected_ == gameCount_) {
      browse("");
      return std::nullopt;
    }
    // Takes out the game highlighted last in the list.
    if (marked_ >= 0 && marked_ < gameCount_) {
      std::string why;
      if (!forgetPlayedGame(items_[marked_].folder, &why)) std::fprintf(stderr, "zorvel: %s\n", why.c_str());
      showGames();
    }
    return std::nullopt;
  }

  void move(int step) {
    const int n = static_cast<int>(items_.size());
    // Adding n keeps the remainder from going negative: from row 0 of 5, a step of -1 gives (0 - 1
    // + 5) % 5 = 4, the last row.
    if (n) select((selected_ + step + n) % n);
  }
  // Tab goes between the list and the actions below it.
  void tab() {
    if (browsing_ || items_.empty()) return move(1);
    // With games, this goes from a game to the first action and from an action to the first game.
    // With none, gameCount_ is 0 and it swaps the two actions: row 0 gives 0 + 1, row 1 gives 0 +
    // 0.
    select(selected_ < gameCount_ ? gameCount_ : (gameCount_ ? 0 : gameCount_ + (selected_ == gameCount_)));
  }
  void select(int row) {
    selected_ = row;
    // The mark stays on the last game when the selection moves down to the actions; without it the
    // remove entry could not tell which game is meant.
    if (!browsing_ && row < gameCount_) marked_ = row;
    // Scrolls just far enough to show the row: with top_ at 0, selecting row 8 makes top_ 1, so
    // rows 1 to 8 are shown.
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + kVisibleRows) top_ = selected_ - kVisibleRows + 1;
    paint();
  }
  // The item under client row y, or -1.
  int rowAt(int y) const {
    // Needed before the division, which rounds toward zero: y = 50 would otherwise give (50 - 64)
    // / 44 = 0, the first row. A y of 150 gives 86 / 44 = 1, the second row shown.
    if (y < kListTop) return -1;
    const int row = top_ + (y - kListTop) / kRowHeight;
    return row < top_ + kVisibleRows && row < static_cast<int>(items_.size()) ? row : -1;
  }

  void paint() {
    Painter& g = *painter_;
    g.clear();
    g.text(32, 20, 24, heading_, kHeading);
    for (int row = top_; row < std::min<int>(items_.size(), top_ + kVisibleRows); ++row) {
      const Item& item = items_[row];
      const int y = kListTop + (row - top_) * kRowHeight;
      const bool lit = row == selected_;
      if (lit) g.box(24, y, platform::kClientWidth - 24, y + kRowHeight - 4, kBand);
      // A narrow bar at the left shows which game the remove entry would take out while the
      // selection is elsewhere.
      if (!browsing_ && row == marked_ && !lit) g.box(24, y, 28, y + kRowHeight - 4, kBand);
      g.text(40, y + 4, 20, item.label, lit ? kLit : kPlain);
      if (!item.detail.empty()) g.text(48, y + 26, 12, item.detail, browsing_ && item.game ? kHeading : kNote);
    }
    const char* help = browsing_ ? "↑↓ 選ぶ　Enter 開く　Backspace 上へ　Esc もどる" : "↑↓ 選ぶ　Enter 開く　Tab 切りかえ　Esc 終わる";
    g.text(32, platform::kClientHeight - 28, 14, help, kNote);
    g.present(p_.window());
  }

  platform::Platform& p_;
  // Declared before painter_, so it is destroyed after the painter that points to it.
  std::unique_ptr<platform::GlyphService> glyphs_;
  std::unique_ptr<Painter> painter_;
  std::vector<Item> items_;
  std::string heading_;
  std::string folder_;  // the browser's folder; empty: the starting points
  bool browsing_ = false;
  int gameCount_ = 0;   // in the list of games, the first rows are games
  int selected_ = 0;
  int marked_ = -1;     // the game the remove entry takes out
  int top_ = 0;
};

}  // namespace

std::optional<std::string> runLibrary(platform::Platform& platform, int* exitCode) {
  // Lives for this call alone, so its glyph service and picture are gone before the engine is
  // made.
  Library library(platform);
  return library.run(exitCode);
}

}  // namespace zorv::engine
