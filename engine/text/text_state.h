// The text subsystem's part of the Engine: the message window, the text layers that keep drawn text
// alive across recompositions, the links of the page, the message history, the waits' cursors and
// the reading settings that scripts set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/revised.h"
#include "engine/graphics/surface.h"

namespace zorv::engine {

struct TextGlyphs;  // the glyph service and its cache, made on the first character drawn

struct Rgb {
  uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Rgb&) const = default;
};

// The message window. Every reset restores these start values except linkColour, clickStr and
// clickStrLines, which keep what the define block gave them.
struct TextWindow {
  int32_t originX = 8, originY = 16;  // top-left pixel of the first cell
  int32_t columns = 23, lines = 16;
  int32_t fontW = 26, fontH = 26;
  int32_t pitchX = 26, pitchY = 28;
  int32_t speed = 20;  // ms per character; -1: the menu's default speed
  int32_t bold = 1, shadow = 1;
  int32_t windowColour = 0x999999;  // 0xRRGGBB multiplied into the window area; -1: a window image
  std::string windowImageName;
  Surface windowImage;
  int32_t x1 = 0, y1 = 0, x2 = 640, y2 = 480;  // inclusive corners
  int32_t cursorCol = 0, cursorRow = 0;
  bool shown = false;
  bool composed = false;  // recomposition draws the window and its text
  int32_t textMode = 1;   // 0: no text may be written, the window is not composed
  int32_t eraseOnEffect = 1;
  Rgb textColour;
  Rgb linkColour{255, 255, 64};
  std::string fontFace;
  std::string clickStr;
  int32_t clickStrLines = 0;
};

// A text button of the current page. The table is a fixed pool of kLinkSlots entries filled in order
// and emptied as a whole (by the reset and by the button wait); a link past the last entry is drawn
// in the link colour but not recorded, so it cannot be chosen.
inline constexpr int kLinkSlots = 256;
struct LinkRegion {
  int32_t number = 0, startX = 0, y = 0, endX = 0;
  int32_t at = 0;  // the scenario position the drawer stood at: its line, for route coverage
  std::string text;  // what the link says when highlighted (Shift-JIS)
};

// The message history the drawer feeds: characters as drawn, 0x0A at each new line, 0x5C at each
// page end. Bounded: past kLookbackBytes the whole history is dropped; past kLookbackPages pages the
// oldest goes.
inline constexpr size_t kLookbackBytes = 90000;
inline constexpr int kLookbackPages = 10;
class LookbackBuffer {
 public:
  const std::string& text() const { return text_; }
  int32_t pages() const { return pages_; }
  // Counts every write, for the page-top snapshot.
  uint64_t revision() const { return revision_.value(); }
  // Counts the writes that cut or replaced the text (appends do not count): while it stays the same,
  // a copy taken at that count is a prefix of the text, and only the bytes added since need copying.
  uint64_t rewrites() const { return rewrites_.value(); }

  void append(std::string_view bytes) {
    text_.append(bytes);
    revision_.bump();
  }
  void dropFront(size_t bytes) {
    text_.erase(0, bytes);
    revision_.bump();
    rewrites_.bump();
  }
  void setPages(int32_t pages) {
    pages_ = pages;
    revision_.bump();
  }
  void assign(std::string_view text, int32_t pages) {
    text_.assign(text);
    pages_ = pages;
    revision_.bump();
    rewrites_.bump();
  }
  void clear() { assign({}, 0); }

 private:
  std::string text_;
  int32_t pages_ = 0;
  Revision revision_, rewrites_;  // a buffer assigned over counts a write of each
};

// How the lookback screen looks, set by the define block (not part of the saved game). The buttons:
// up-on, up-off, down-on, down-off.
enum LookbackButton : uint8_t { kUpOn, kUpOff, kDownOn, kDownOff };
struct LookbackLook {
  Rgb colour{255, 255, 64};
  std::array<Surface, 4> buttons;
  bool buttonsLoaded = false;  // `lookbackbutton` loaded them; else the default files are loaded
  std::string pageSound;       // played at each page turned
  std::string refuseSound;     // played when there is no page to show: the menus' refusal sound
};

// A click-wait cursor: slot 0 for click waits, slot 1 for page waits.
struct CursorSlot {
  std::string imageName;
  Surface image;
  bool relative = true;  // offsets are added to the pen position; else screen coordinates
  int32_t offsetX = 0, offsetY = 0;
};

// In skip mode nobody reads the pages: the window's area is shown at most once a frame of the clock,
// and at the first wait that really waits. Until then a page cleared is not shown; its cells are
// kept to be drawn over the cleared window then, exactly as the drawer would have drawn them.
inline constexpr uint32_t kSkipFrameMs = 16;
struct SkippedCell {
  uint8_t first = 0, second = 0;
  int32_t x = 0, y = 0;
  Rgb colour;
  bool shadow = false;
};
struct SkippedText {
  bool unshown = false;  // the window's area changed since it was last shown
  bool cleared = false;  // and a clear of the window is still to be shown, then `cells` over it
  std::vector<SkippedCell> cells;
  uint32_t shownAt = 0;  // the clock when skip mode last showed the window
};

struct TextState {
  Revised<TextWindow> window;
  SkippedText skipped;
  std::array<int32_t, 3> defaultSpeeds{40, 10, 0};  // ms per character: slow, normal, fast
  // Set by the define block: the face the menu's "default" item stands for (`defaultfont`), and
  // whether the menu bar keeps its auto-mode item (`mode_ext`).
  std::string defaultFontName;
  bool modeExt = false;

  // Text layers of the whole screen: coverage per pixel (row-major from the top), and the text colour
  // already multiplied by it.
  std::vector<uint8_t> glyphAlpha;
  Surface colourLayer;
  // The same layers at the screen's sharp factor (engine/graphics/sharp_screen.h), drawn from the
  // font at that size; empty while the factor is 1.
  int sharpFactor = 1;
  std::vector<uint8_t> sharpAlpha;
  Surface sharpColour;
  std::vector<uint8_t> sharpScratch;  // the kernel's layers for text that leaves the page's alone
  // The cells drawn into the text layers since they were last emptied, so that the layers' twins can
  // be drawn again from the font at another factor. Past kPageCells (a choice lit again and again)
  // the twins are the layers enlarged instead.
  struct PageCell {
    uint8_t first, second;
    bool bold, shadow;
    int32_t fontW, fontH, x, y;
    Rgb colour;
  };
  static constexpr size_t kPageCells = 4096;
  std::vector<PageCell> pageCells;
  bool pageCellsLost = false;

  std::array<LinkRegion, kLinkSlots> links;
  int32_t linkCount = 0;
  bool linkOpen = false;  // between `<` and `>`

  LookbackBuffer lookback;
  LookbackLook lookbackLook;

  // The drawer: a click during the character delays shows the rest up to the next wait at once.
  bool instant = false;

  // Waits.
  RevisedSlots<CursorSlot, 2> cursors;
  int32_t selectedCursor = 0;  // 0 none, 1 slot 0, 2 slot 1
  int32_t cursorX = 0, cursorY = 0;
  Surface saveUnder;
  Surface saveUnderTwin;  // the same at output resolution while the screen is kept sharp
  int32_t autoclickMs = 0;
  bool rightClickShut = false;  // the wait of `click` and `clickpos`: no right click or wheel opens a menu
  int32_t automodeTime = 1000;
  std::string clickSound, pageSound;

  // Shared so that the Engine can be destroyed where the glyph types are unknown.
  std::shared_ptr<TextGlyphs> glyphs;
};

}  // namespace zorv::engine
