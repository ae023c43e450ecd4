// The engine's glyphs: fontconfig finds faces by name and lists the fixed-pitch Japanese faces for the
// font menu; FreeType renders one character cell at a time, white on black at three times the cell
// size, for the engine's own reduction filter. Both backends draw text through the engine's pictures,
// so one service gives headless and windowed runs the same pixels. Used on the program's thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::platform {

struct GlyphServiceSetup {
  // When set, every face name resolves to this font file (its first face) and the listing holds only
  // its family: tests pin a file so that their pictures are the same whatever else is installed.
  std::string fontFile;
  // When not empty, fontconfig sees only the fonts in these folders instead of the system's
  // configuration (tests that need a known set of installed faces).
  std::vector<std::string> fontFolders;

  // What a program runs with: the system's fonts, or the file ZORV_FONT_FILE names when it is set and
  // not empty, so that a whole program's pictures of text can be pinned as a unit test's are.
  static GlyphServiceSetup fromEnvironment();
};

// A face the service has opened; stays valid for the service's life.
using FaceId = int;

// One rendering: coverage 0-255 per pixel, row-major from the top, `width` bytes a row.
struct GlyphCanvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
  const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

class GlyphService {
 public:
  // A cell larger than the screen can never be drawn; the bound keeps the canvas (three times the
  // cell each way) at a few megabytes whatever size a script asks for.
  static constexpr int kMaxCellWidth = 640;
  static constexpr int kMaxCellHeight = 480;
  // The font menu's table has 256 entries of 100 bytes (a name and its NUL).
  static constexpr size_t kMaxListedFaces = 256;
  static constexpr size_t kMaxFaceNameBytes = 99;

  // Nothing plus a reason when FreeType or fontconfig cannot start or a pinned file cannot be opened.
  static std::unique_ptr<GlyphService> create(const GlyphServiceSetup& setup, std::string* why = nullptr);
  ~GlyphService();
  GlyphService(const GlyphService&) = delete;
  GlyphService& operator=(const GlyphService&) = delete;

  // The face for a Shift-JIS face name: the installed Japanese face of that family, or, when none has
  // that name (the default "ＭＳ ゴシック" on any Linux machine) or the face of that name cannot draw
  // Japanese, an installed Japanese gothic face. The answer for each name is kept, so asking once per
  // text line costs a lookup. Nothing plus a reason when no Japanese face is installed at all.
  std::optional<FaceId> findFace(std::string_view sjisName, std::string* why = nullptr);

  // The installed fixed-pitch Japanese faces as Shift-JIS names, in a stable order, each name once;
  // at most kMaxListedFaces names of at most kMaxFaceNameBytes bytes. Asked of fontconfig once per
  // service, which is once per run.
  const std::vector<std::string>& fixedPitchFaces();

  // The font file and family (UTF-8) behind a face, for messages and tests.
  const std::string& faceFile(FaceId face) const;
  const std::string& faceFamily(FaceId face) const;

  // Renders the two bytes of one character cell of cellW x cellH into `canvas`, which becomes
  // (3 cellW) x (3 cellH), white on black. A lead byte and its trail byte make one full-width
  // character; otherwise each byte is a half-width character of its own, side by side. Bytes that
  // form no character (a lead byte without a valid trail byte, an unassigned code, a control byte)
  // leave their part of the cell black. `bold` thickens the strokes of the face's outlines (a bold
  // weight that every face has, whether or not a bold face of its family is installed). False plus a
  // reason, and nothing rendered, for an unknown face or a cell outside 1..kMaxCellWidth x
  // 1..kMaxCellHeight.
  bool renderCell(FaceId face, int cellW, int cellH, bool bold, uint8_t first, uint8_t second, GlyphCanvas& canvas,
                  std::string* why = nullptr);

  // How many cells were rendered so far (a cache's hits leave it unchanged).
  uint64_t renderCount() const { return renders_; }

 private:
  struct Impl;
  explicit GlyphService(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  uint64_t renders_ = 0;
};

}  // namespace zorv::platform
