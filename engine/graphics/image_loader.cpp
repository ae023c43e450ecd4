#include "engine/graphics/image_loader.h"

#include <filesystem>
#include <string>

#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "engine/graphics/game_files.h"
#include "engine/graphics/image_tag.h"
#include "engine/graphics/messages.h"
#include "engine/host/engine.h"
#include "engine/host/error_box.h"
#include "engine/host/hooks.h"
#include "engine/script/script_messages.h"

namespace zorv::engine {

namespace {

[[noreturn]] void reportTagError(Engine& e, TagError error, std::string_view tag) {
  switch (error) {
    case TagError::BadColour: errorBox(e, title::kSyntax, msg::kBadColour);
    case TagError::BadAnimation: errorBox(e, gfxtext::kTagErrorTitle, gfxtext::kBadTag);
    case TagError::NoSemicolon: break;
  }
  errorBox(e, gfxtext::kTagErrorTitle, formatMessage(gfxtext::kTagWithoutSemicolon, std::string(tag).c_str()));
}

[[noreturn]] void reportCannotOpen(Engine& e, const std::string& name) {
  errorBox(e, gfxtext::kLoadErrorTitle, formatMessage(gfxtext::kCannotOpenFile, name.c_str()));
}

}  // namespace

std::string extensionOf(std::string_view name) {
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : asciiLower(name.substr(dot + 1));
}

void loadTag(Engine& e, Surface& s, std::string_view tag) {
  GraphicsState& g = e.graphics;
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

  const EngineHooks& hooks = e.host.hooks;
  if (hooks.noteInFileLog) hooks.noteInFileLog(e, name);
  std::optional<std::string> path = findGameFile(name);
  bool extracted = false;
  if (!path) {
    std::string copy = name;
    extracted = hooks.extractFromArchive && hooks.extractFromArchive(e, copy);
    if (extracted) path = std::move(copy);
  }
  if (!path) {
    if (g.blankOnMissing) {
      s.create(1, 1);
      return;
    }
    reportCannotOpen(e, name);
  }
  std::string extension = extensionOf(name);
  bool read = false;
  if (extension == "bmp") {
    loadBmp(*path, s);
    read = true;
  } else if (std::optional<int> plugin = hooks.imagePluginFor ? hooks.imagePluginFor(e, extension) : std::nullopt) {
    // A plug-in that fails, or whose export is missing, leaves no picture: reported below.
    if (hooks.loadWithPlugin) hooks.loadWithPlugin(e, s, *path, *plugin);
    read = true;
  }
  if (extracted) {
    std::error_code ec;
    std::filesystem::remove(*path, ec);
  }
  if (!read) reportCannotOpen(e, name);
  if (s.empty()) errorBox(e, title::kError, gfxtext::kLoadFailed);
}

void loadOptionalTag(Engine& e, Surface& s, std::string_view tag) {
  struct Blank {
    bool& flag;
    explicit Blank(bool& f) : flag(f) { flag = true; }
    ~Blank() { flag = false; }
  } blank(e.graphics.blankOnMissing);
  loadTag(e, s, tag);
}

}  // namespace zorv::engine
