/*
 * Fills a Surface from an image tag: the old picture and settings are dropped, the parsed settings
 * go in, then the file is opened and its path goes to the BMP reader or the plug-in hook, chosen
 * by extension. Failures end in errorBox, which does not return, so later steps may rely on
 * earlier ones. The optional variant takes the same path under a flag that forgives a missing
 * file.
 */
#include "engine/graphics/image_loader.h"

#include <string>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/core/hooks.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/graphics_texts.h"
#include "engine/graphics/image_tag.h"
#include "engine/resources/game_file.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

[[noreturn]] void reportTagError(Engine& e, TagError error, std::string_view tag) {
  switch (error) {
    // These cases need no break because errorBox does not come back.
    case TagError::BadColour: errorBox(e, title::kSyntax, scripttext::kBadColour);
    case TagError::BadAnimation: errorBox(e, gfxtext::kTagErrorTitle, gfxtext::kBadTag);
    case TagError::NoSemicolon: break;
  }
  errorBox(e, gfxtext::kTagErrorTitle, formatMessage(gfxtext::kTagWithoutSemicolon.data(), std::string(tag).c_str()));
}

[[noreturn]] void reportCannotOpen(Engine& e, const std::string& name) {
  errorBox(e, gfxtext::kLoadErrorTitle, formatMessage(gfxtext::kCannotOpenFile.data(), name.c_str()));
}

}  // namespace

std::string extensionOf(std::string_view name) {
  // The first dot counts: "a.b.BMP" gives "b.bmp", which goes to the plug-ins, not the BMP reader.
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : asciiLower(name.substr(dot + 1));
}

void loadTag(Engine& e, Surface& s, std::string_view tag) {
  GraphicsState& g = e.graphics;
  // Reset before parsing, so that nothing of an earlier tag, such as its cell times, carries over.
  s.release();
  s.animStart = 0;
  s.animDir = 1;
  s.alphaLevel = -1;
  s.cell = 0;
  s.cells = 1;
  s.cellTime = 0;
  s.loopMode = 0;
  s.cellTimes.clear();
  s.transMode = g.defaultTransMode;

  TagError error{};
  std::optional<ImageTag> t = parseImageTag(tag, &error);
  if (!t) reportTagError(e, error, tag);
  if (t->mode) s.transMode = *t->mode;
  s.keyR = t->keyR, s.keyG = t->keyG, s.keyB = t->keyB;
  s.keyIndex = t->keyIndex;
  if (t->options) s.animStart = e.platform.clock().now();
  s.cells = t->cells;
  s.cellTime = t->cellTime;
  s.cellTimes = std::move(t->cellTimes);
  s.loopMode = t->loopMode;
  const std::string& name = t->fileName;

  EngineHooks& hooks = e.hooks;
  hooks.fileLog.call.note(e, name);
  std::optional<GameFile> file = GameFile::open(e, name);
  if (!file) {
    // Forgives only a missing file; one that is found but yields no picture is still an error
    // below.
    if (g.blankOnMissing) {
      s.create(1, 1);
      return;
    }
    reportCannotOpen(e, name);
  }
  std::string extension = extensionOf(name);
  if (extension == "bmp") {
    loadBmp(file->path(), s);
  } else if (hooks.imagePlugins.call(e, s, file->path(), extension) == ImageRead::NotMine) {
    // No reader for the extension: told as a file that cannot be opened.
    reportCannotOpen(e, name);
  }
  // A reader that failed, or a plug-in whose export is missing, left no picture.
  if (s.empty()) errorBox(e, title::kError, gfxtext::kLoadFailed);
}

void loadOptionalTag(Engine& e, Surface& s, std::string_view tag) {
  // The destructor clears the flag even when loadTag leaves by an exception, so later tags report
  // missing files again.
  struct Blank {
    bool& flag;
    explicit Blank(bool& f) : flag(f) { flag = true; }
    ~Blank() { flag = false; }
  } blank(e.graphics.blankOnMissing);
  loadTag(e, s, tag);
}

}  // namespace zorv::engine
