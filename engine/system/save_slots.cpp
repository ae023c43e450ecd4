// Saving and loading a slot, and the commands that set the slots up. A load rebuilds everything the
// page showed from the file: the sounds stop, the text window starts an empty page, the pictures and
// the cursors are loaded again by their tags, the music that was playing starts over, and the script
// goes on at the start of the saved page.
#include "engine/system/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/effects.h"
#include "engine/graphics/image_loader.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/layers.h"
#include "engine/media/sound_player.h"
#include "engine/script/operands.h"
#include "engine/script/reader.h"
#include "engine/script/script_snapshot.h"
#include "engine/system/page_starts.h"
#include "engine/system/save_folder.h"
#include "engine/system/save_game.h"
#include "engine/system/save_places.h"
#include "engine/system/save_texts.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

namespace {

void tellReader(Engine& e, std::string_view format, const std::string& file, const std::string& why) {
  e.platform.window().messageBox(title::kError, formatMessage(format.data(), file.c_str()) + why,
                                 platform::Buttons::Ok);
}

uint8_t channel(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

void restoreText(Engine& e, const SavedGame& g) {
  TextState& t = e.text;
  TextWindow& w = t.window.edit();
  // A history too long for its buffer is dropped whole, as the drawer drops one that outgrows it; a
  // lead byte left alone at its end (a file cut there) goes.
  if (g.lookback.size() >= kLookbackBytes)
    t.lookback.clear();
  else
    t.lookback.assign(std::string_view(g.lookback).substr(0, wholeCharacters(g.lookback)),
                      std::clamp(g.lookbackPages, 0, kLookbackPages));
  w.bold = g.bold;
  w.shadow = g.shadow;
  w.textColour = {channel(g.textRed), channel(g.textGreen), channel(g.textBlue)};
  w.originX = g.originX;
  w.originY = g.originY;
  w.columns = std::max(g.columns, 0);
  w.lines = std::max(g.lines, 0);
  w.fontW = g.fontW;
  w.fontH = g.fontH;
  w.pitchX = g.pitchX;
  w.pitchY = g.pitchY;
  w.windowColour = g.windowColour;
  w.speed = g.speed;
  w.x1 = g.x1;
  w.y1 = g.y1;
  w.x2 = g.x2;
  w.y2 = g.y2;
  w.eraseOnEffect = g.eraseOnEffect;
  w.textMode = g.textMode;

  // Cursors whose picture has gone since the save show a blank one rather than end the game.
  const std::string_view defaults[2] = {texttext::kDefaultCursor0, texttext::kDefaultCursor1};
  for (size_t i = 0; i < 2; ++i) {
    CursorSlot& c = t.cursors.edit(i);
    const SavedCursor& s = g.cursors[i];
    c.imageName = s.tag;
    c.relative = s.relative != 0;
    c.offsetX = s.offsetX;
    c.offsetY = s.offsetY;
    loadOptionalTag(e, c.image, s.tag.empty() ? defaults[i] : std::string_view(s.tag));
  }

  w.cursorCol = w.cursorRow = 0;
  w.windowImageName = g.windowImageName;
  if (w.windowColour == -1 && !w.windowImageName.empty())
    loadTag(e, w.windowImage, w.windowImageName);
  else
    w.windowImage.release();
  std::fill(t.glyphAlpha.begin(), t.glyphAlpha.end(), uint8_t{0});
  if (!t.colourLayer.empty()) t.colourLayer.fill(0, 0, t.colourLayer.width, t.colourLayer.height, 0);
  t.linkCount = 0;
  t.linkOpen = false;
  t.selectedCursor = 0;
  w.shown = false;
  w.composed = false;
}

void restorePictures(Engine& e, const SavedGame& g) {
  GraphicsState& gr = e.graphics;
  gr.screen.edit().windowEffect = {g.windowEffect, g.windowEffectDuration, g.windowEffectMask};
  const std::string& bg = g.bgName;
  if (bg.empty() || bg == "black" || bg == "white")
    setBackgroundColour(e, bg.empty() ? "black" : bg, bg == "white" ? 0xFFFFFF : 0);
  else if (bg[0] == '#')
    setBackgroundColour(e, bg, parseColour(e, std::string_view(bg).substr(1)));
  else
    setBackgroundImage(e, bg);
  for (size_t i = 0; i < gr.stands.size(); ++i) {
    StandSlot& st = gr.stands.edit(i);
    st.name = g.stands[i].name;
    st.x = g.stands[i].x;
    st.y = g.stands[i].y;
    if (st.name.empty())
      st.surface.release();
    else
      loadTag(e, st.surface, st.name);
  }
  for (size_t i = 0; i < gr.sprites.size(); ++i) {
    SpriteSlot& sp = gr.sprites.edit(i);
    const SavedPicture& s = g.sprites[i];
    sp.name = s.name;
    sp.x = s.x;
    sp.y = s.y;
    sp.visible = s.name.empty() ? 0 : s.visible;
    if (s.name.empty())
      sp.surface.release();
    else
      loadTag(e, sp.surface, s.name);
  }
  gr.screen.edit().monochrome = g.monochrome != 0;
  gr.screen.edit().tintR = channel(g.tintRed);
  gr.screen.edit().tintG = channel(g.tintGreen);
  gr.screen.edit().tintB = channel(g.tintBlue);
  gr.screen.edit().negaMode = std::clamp(g.negaMode, 0, 2);
}

void restartMusic(Engine& e, const SavedGame& g) {
  if (g.cdTrack != -1) playCd(e, g.cdTrack, g.cdLoop != 0, "*" + std::to_string(g.cdTrack));
  if (!g.midiName.empty()) playMidi(e, g.midiName, g.midiLoop != 0);
  // A sound effect played once belongs to its moment; only a looping one is part of the scene.
  if (!g.waveName.empty() && g.waveLoop != 0) playWave(e, g.waveName, true);
  if (!g.mp3Name.empty()) playMp3(e, g.mp3Name, true);
}

void stopEverything(Engine& e) {
  MediaState& m = e.media;
  SoundSettings& sound = m.sound.edit();
  sound.cdLoop = sound.midiLoop = sound.waveLoop = sound.mp3Loop = false;
  stopAllMedia(e);
}

}  // namespace

// The page-top copy follows the scenario's own: before every statement while the page is empty.
void takePageSnapshot(Engine& e) {
  SaveState& s = e.system.saves;
  refreshSavedGame(e, s.page, s.pageMarks);
  if (!kCheckSnapshots) return;
  const std::string_view stale = staleSnapshotPart(e, s.page, s.checkCopy);
  if (stale.empty()) return;
  // A writer went round its part's revision: a save would hold an old state. That is the engine's own
  // mistake, not the scenario's, so the run stops here for whoever changed that writer.
  std::fprintf(stderr, "zorvel: internal error: the page-top snapshot missed a change to the %.*s\n",
               static_cast<int>(stale.size()), stale.data());
  std::abort();
}

std::string slotFileName(int number) { return "save" + std::to_string(number) + ".dat"; }

std::vector<uint8_t> savedGameBytes(Engine& e) {
  Serializer io = Serializer::saving();
  syncSavedGame(io, e.system.saves.page, e.script.snapshot);
  return io.takeBytes();
}

bool writeSlotFile(Engine& e, const std::string& file, SlotPlace place) {
  std::string why;
  const std::vector<uint8_t> bytes = savedGameBytes(e);
  const bool written = place == SlotPlace::GameFolder ? writeOwnFile(e, file, bytes, &why) : writeDataFile(file, bytes, &why);
  if (!written) {
    e.platform.transcript().note("save", {file, "error", why});
    tellReader(e, savetext::kCannotWrite, file, why);
    return false;
  }
  writeSavePlaces(e, file, bytes);
  e.platform.transcript().note("save", {file, "written"});
  return true;
}

bool writeSlot(Engine& e, int number) { return writeSlotFile(e, slotFileName(number), SlotPlace::GameFolder); }

namespace {

struct LoadedGame {
  SavedGame game;
  ScriptSnapshot script;
};

// Everything is read and judged before anything of the running game changes: a file refused here
// leaves the game as it was.
std::optional<std::string> readSavedGame(std::span<const uint8_t> bytes, LoadedGame& into) {
  Serializer io = Serializer::loading(bytes);
  std::optional<std::string> fault = syncSavedGame(io, into.game, into.script);
  return fault ? fault : savedGameFault(into.game);
}

}  // namespace

void applySavedState(Engine& e, SavedGame game, ScriptSnapshot script) {
  const SavedGame& g = game;
  stopEverything(e);
  e.system.systemMenu.rightClickEnabled.edit() = g.rightClickEnabled;
  restoreText(e, g);
  restorePictures(e, g);
  restartMusic(e, g);
  e.graphics.dirtyRect = kWholeScreen;
  compose(e, kWholeScreen);
  runEffect(e, 1, 0, "", kWholeScreen);

  restoreScriptSnapshot(e.script, script);
  e.script.snapshot = std::move(script);
  e.system.saves.page = std::move(game);
  e.system.saves.pageMarks = {};
}

bool loadSavedGame(Engine& e, std::span<const uint8_t> bytes, std::string* why) {
  LoadedGame loaded;
  if (std::optional<std::string> fault = readSavedGame(bytes, loaded)) {
    if (why) *why = *fault;
    return false;
  }
  applySavedState(e, std::move(loaded.game), std::move(loaded.script));
  return true;
}

std::optional<std::string> findSlotFile(Engine& e, const std::string& file, SlotPlace place) {
  return place == SlotPlace::GameFolder ? findOwnFile(e, file) : dataFile(file);
}

bool readSlotFile(Engine& e, const std::string& file, SlotPlace place) {
  std::optional<std::string> path = findSlotFile(e, file, place);
  if (!path) return false;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = readFile(*path, &why);
  if (!bytes) {
    tellReader(e, savetext::kCannotRead, file, why);
    return false;
  }
  LoadedGame loaded;
  if (std::optional<std::string> fault = readSavedGame(*bytes, loaded)) {
    e.platform.transcript().note("load", {file, "damaged", *fault});
    tellReader(e, savetext::kDamaged, file, " (" + *fault + ")");
    return false;
  }
  // A save made before the scenario was edited goes on where its page now stands, or not at all.
  if (std::optional<PlacesLost> lost = placeSavedGame(e, file, *bytes, loaded.script)) {
    e.platform.transcript().note("load", {file, "refused", lost->why});
    e.platform.window().messageBox(title::kError, lost->message, platform::Buttons::Ok);
    return false;
  }
  e.platform.transcript().note("load", {file});
  applySavedState(e, std::move(loaded.game), std::move(loaded.script));
  forgetPageStarts(e);
  return true;
}

bool readSlot(Engine& e, int number) { return readSlotFile(e, slotFileName(number), SlotPlace::GameFolder); }

std::optional<Refusal> saveSlotsRefused(size_t, int32_t n) {
  if (n > kMaxSlots) return Refusal{title::kError, savetext::kTooManySlots};
  return std::nullopt;
}

void cmdSavenumber(Engine& e, Operands& op) { e.system.saves.slotCount = std::max(op.number(), 0); }

void cmdSavename(Engine& e, Operands& op) {
  SaveState& s = e.system.saves;
  OperandText text;
  op.string(text);
  s.saveTitle = text.view();
  op.string(text);
  s.loadTitle = text.view();
  op.string(text);
  s.prefix = text.view();
}

}  // namespace zorv::engine
