/*
 * Checks the file names that a scenario's literal operands carry and measures the pictures among
 * them. NamedFiles::check first works out by operand kind which name to look for and how grave its
 * absence is, then looks in the game folder and after that in the archives registered so far.
 * Operands must come in the order the script registers them, because archives_ grows with each
 * archive found and changes the verdict on later names.
 */
#include "tools/zorvel-check/named_files.h"

#include "common/sjis.h"
#include "engine/graphics/bmp_file.h"
#include "engine/core/engine.h"
#include "engine/graphics/image_tag.h"
#include "engine/media/media_commands.h"
#include "engine/media/plugins.h"
#include "platform/game_files.h"

namespace zorv::check {

using engine::OperandKind;

namespace {

// A registration whose library the game folder brings: the checker never runs a game's code (its
// engine has no consent to give), and says so, since the engine will ask the reader.
std::optional<TextProblem> gameLibrary(const engine::OperandSeen& o, std::string_view library) {
  // Names reach the checker in Shift-JIS, while messages are UTF-8.
  std::string shown = "\"" + sjisToUtf8(library) + "\"";
  if (engine::leavesGameFolder(library))
    return TextProblem{o.start, Severity::Warning,
                       "the library " + shown + " points out of the game folder: the engine never loads it"};
  std::optional<std::string> file = engine::gameLibraryFile(library);
  // No library of the game folder is meant, so the caller goes on with its own search for the
  // file.
  if (!file) return std::nullopt;
  return TextProblem{o.start, Severity::Warning,
                     "the library " + shown + " is a program of the game folder (" + *file +
                         "): zorvel-check does not load it and asks the shipped plug-in instead; the engine "
                         "loads it only if the reader allows it"};
}

}  // namespace

// Gives at most one problem per operand, and nothing when the file is found or the kind names no
// file handled here.
std::optional<TextProblem> NamedFiles::check(const engine::OperandSeen& o) {
  std::string name = o.text;
  std::string what;
  // The gravest case is the default; the kinds the engine can do without lower it.
  Severity missing = Severity::Error;
  switch (o.kind) {
    case OperandKind::Image: {
      engine::TagError error{};
      std::optional<engine::ImageTag> tag = engine::parseImageTag(o.text, &error);
      if (!tag) return TextProblem{o.start, Severity::Error, "the image tag \"" + sjisToUtf8(o.text) + "\" cannot be read"};
      // The tag holds more than a name, so the search goes on with the file name inside it.
      name = tag->fileName;
      what = "picture";
      break;
    }
    case OperandKind::Sound:
      // A CD track is no file; an empty name stops the sound.
      if (engine::cdTrackOf(name)) return std::nullopt;
      what = "sound";
      missing = Severity::Warning;  // a sound that cannot be read plays nothing
      break;
    case OperandKind::Movie:
      what = "movie";
      missing = Severity::Warning;
      break;
    case OperandKind::Cursor:
      what = "cursor";
      break;
    case OperandKind::Plugin:
      // Just the part before the first '|' is the library; without a bar, substr takes the whole
      // text.
      name = name.substr(0, name.find('|'));
      if (auto own = gameLibrary(o, name)) return own;
      what = "plug-in library";
      missing = Severity::Warning;  // a shipped plug-in serves the formats it reads
      break;
    case OperandKind::Archive: {
      name = name.substr(0, name.find('|'));
      // Registered before the library is judged below: that check may return early, and later
      // names must still be looked up in this archive.
      if (platform::findGameFile(name, folder_)) archives_.push_back(name);
      // For an archive the library stands after the bar, the other way round from a plug-in
      // operand.
      if (size_t bar = o.text.find('|'); bar != std::string::npos)
        if (auto own = gameLibrary(o, std::string_view(o.text).substr(bar + 1))) return own;
      what = "archive";
      missing = Severity::Warning;
      break;
    }
    default:
      return std::nullopt;
  }
  if (name.empty() || platform::findGameFile(name, folder_)) return std::nullopt;
  // An archive is not looked for inside other archives. The plug-ins are asked last, once the
  // folder has failed to give the file.
  if (o.kind != OperandKind::Archive && !archives_.empty() && engine::archivesHold(e_, name)) return std::nullopt;
  std::string message = "the " + what + " \"" + sjisToUtf8(name) + "\" is not in the game folder";
  if (o.kind != OperandKind::Archive && !archives_.empty()) {
    message += " (nor in the archive \"" + sjisToUtf8(archives_.front()) + "\", as far as its plug-in tells)";
    // The answer now rests on what a plug-in tells, so even a missing picture or cursor drops from
    // error to warning.
    missing = Severity::Warning;
  }
  return TextProblem{o.start, missing, std::move(message)};
}

std::optional<std::pair<int, int>> pictureCellSize(const std::string& tagText, const std::string& folder,
                                                   engine::TransMode defaultMode) {
  std::optional<engine::ImageTag> tag = engine::parseImageTag(tagText, nullptr);
  if (!tag) return std::nullopt;
  std::optional<std::string> path = platform::findGameFile(tag->fileName, folder);
  if (!path) return std::nullopt;
  engine::Surface picture;
  // Formats other than BMP end here and leave the size unknown.
  if (engine::loadBmp(*path, picture) != engine::LoadResult::Loaded) return std::nullopt;
  // The cell count and mode come from the tag, not from the bitmap, so they are set before the
  // width of a cell is asked. A tag without a mode takes the default.
  picture.cells = tag->cells;
  picture.transMode = tag->mode.value_or(defaultMode);
  return std::make_pair(picture.cellWidth(), picture.height);
}

}  // namespace zorv::check
