#include "engine/system/save_game.h"

#include <algorithm>
#include <array>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/script/script_snapshot.h"
#include "engine/graphics/effects.h"
#include "engine/system/file_fields.h"
#include "engine/text/window_bounds.h"

namespace zorv::engine {

namespace {

// Names come back no longer than the stores the engine keeps them in.
void name(FileFields& f, std::string& s) {
  f.text(s);
  if (f.loading()) s.resize(fittingPrefix(s, kSavedNameBytes));
}

// The snapshot is refreshed before every statement at the top of a page, where almost nothing
// changes from one statement to the next: comparing first leaves the copy's bytes alone.
void follow(std::string& copy, const std::string& live) {
  if (copy.size() != live.size() || copy != live) copy = live;
}

}  // namespace

std::optional<std::string> syncSavedGame(Serializer& io, SavedGame& g, ScriptSnapshot& script) {
  FileFields f(io);
  int32_t reserved = 0;
  f.number(reserved);  // always 0, ignored when read
  f.number(g.bold);
  f.number(g.shadow);
  f.text(g.lookback);
  // The stored length is written for older readers; a load takes the length of the text itself.
  int32_t lookbackLength = static_cast<int32_t>(g.lookback.size());
  f.number(lookbackLength);
  f.number(g.lookbackPages);
  f.number(g.rightClickEnabled);
  // The text colour is stored red, blue, green.
  f.number(g.textRed);
  f.number(g.textBlue);
  f.number(g.textGreen);
  for (SavedCursor& c : g.cursors) name(f, c.tag);
  f.number(g.windowEffect);
  f.number(g.windowEffectDuration);
  name(f, g.windowEffectMask);
  for (int32_t* v : {&g.originX, &g.originY, &g.columns, &g.lines, &g.fontW, &g.fontH, &g.pitchX, &g.pitchY,
                     &g.windowColour, &g.speed, &g.x1, &g.y1, &g.x2, &g.y2})
    f.number(*v);
  name(f, g.windowImageName);
  for (SavedCursor& c : g.cursors) f.number(c.relative);
  for (SavedCursor& c : g.cursors) f.number(c.offsetX);
  for (SavedCursor& c : g.cursors) f.number(c.offsetY);
  name(f, g.bgName);
  for (SavedPicture& s : g.stands) name(f, s.name);
  for (SavedPicture& s : g.stands) f.number(s.x);
  for (SavedPicture& s : g.stands) f.number(s.y);
  for (SavedPicture& s : g.sprites) {
    name(f, s.name);
    f.number(s.x);
    f.number(s.y);
    f.number(s.visible);
  }
  // The scenario's part: each local variable's number then its string (strings whole, as long as
  // the variable store keeps them), the position, the stack depth and its positions.
  for (int32_t i = 0; i < kLocalCount; ++i) {
    f.number(script.num[i]);
    f.text(script.str[i]);
    if (f.loading()) script.strRewrites[i] = UINT64_MAX;
  }
  f.number(script.position);
  int32_t depth = static_cast<int32_t>(script.stack.size());
  f.number(depth);
  if (f.loading()) script.stack.assign(static_cast<size_t>(std::clamp(depth, 0, CallStack::kDepth)), 0);
  for (int32_t& position : script.stack) f.number(position);
  // Positions beyond the stack's depth are read past, so that the fields after them stay in place.
  for (int64_t extra = static_cast<int64_t>(depth) - CallStack::kDepth; extra > 0 && !f.ended(); --extra) {
    int32_t skipped = 0;
    f.number(skipped);
  }
  f.number(g.monochrome);
  // The tint is stored blue, green, red.
  f.number(g.tintBlue);
  f.number(g.tintGreen);
  f.number(g.tintRed);
  f.number(g.negaMode);
  name(f, g.midiName);
  name(f, g.waveName);
  f.number(g.cdTrack);
  f.number(g.midiLoop);
  f.number(g.waveLoop);
  f.number(g.cdLoop);
  f.number(g.mp3Loop);
  name(f, g.mp3Name);
  f.number(g.eraseOnEffect);
  f.number(g.textMode);
  if (!f.loading()) return std::nullopt;
  if (f.ended()) return "it ends at byte " + std::to_string(io.reader().size()) + ", before its last field";
  if (depth < 0 || depth > CallStack::kDepth) return "it holds a subroutine stack " + std::to_string(depth) + " deep";
  if (io.reader().remaining() != 0)
    return std::to_string(io.reader().remaining()) + " bytes follow its last field";
  return std::nullopt;
}

std::optional<std::string> savedGameFault(const SavedGame& g) {
  struct Field {
    int32_t SavedGame::*value;
    const Bound* bound;
  };
  static constexpr Field kGeometry[] = {
      {&SavedGame::originX, &bound::kOriginX}, {&SavedGame::originY, &bound::kOriginY},
      {&SavedGame::columns, &bound::kColumns}, {&SavedGame::lines, &bound::kLines},
      {&SavedGame::fontW, &bound::kFontW},     {&SavedGame::fontH, &bound::kFontH},
      {&SavedGame::pitchX, &bound::kPitchX},   {&SavedGame::pitchY, &bound::kPitchY},
      {&SavedGame::x1, &bound::kX1},           {&SavedGame::y1, &bound::kY1},
      {&SavedGame::x2, &bound::kX2},           {&SavedGame::y2, &bound::kY2},
      {&SavedGame::windowEffectDuration, &bound::kEffectDuration},
  };
  for (const Field& f : kGeometry)
    if (std::optional<std::string> why = outsideBound(*f.bound, g.*f.value)) return why;
  for (const SavedCursor& c : g.cursors) {
    if (std::optional<std::string> why = outsideBound(bound::kCursorOffsetX, c.offsetX)) return why;
    if (std::optional<std::string> why = outsideBound(bound::kCursorOffsetY, c.offsetY)) return why;
  }
  return invertedCorners(g.x1, g.y1, g.x2, g.y2);
}

namespace {

// One part of the saved game: its name in the cross-check's report and its copy.
struct SavedPart {
  std::string_view name;
  void (*copy)(const Engine& e, SavedGame& g, SavedGameMarks& m);
};

// True when the part at `live` moved since `copied`; `copied` follows.
bool moved(uint64_t& copied, uint64_t live) {
  if (copied == live) return false;
  copied = live;
  return true;
}

void windowPart(const Engine& e, SavedGame& g, SavedGameMarks&) {
  const TextWindow& w = *e.text.window;
  g.bold = w.bold;
  g.shadow = w.shadow;
  g.textRed = w.textColour.r;
  g.textGreen = w.textColour.g;
  g.textBlue = w.textColour.b;
  g.originX = w.originX;
  g.originY = w.originY;
  g.columns = w.columns;
  g.lines = w.lines;
  g.fontW = w.fontW;
  g.fontH = w.fontH;
  g.pitchX = w.pitchX;
  g.pitchY = w.pitchY;
  g.windowColour = w.windowColour;
  g.speed = w.speed;
  g.x1 = w.x1;
  g.y1 = w.y1;
  g.x2 = w.x2;
  g.y2 = w.y2;
  follow(g.windowImageName, w.windowImageName);
  g.eraseOnEffect = w.eraseOnEffect;
  g.textMode = w.textMode;
}

// Copies each slot of `table` whose own revision moved since `copied` took it.
template <class Table, size_t N, class Copy>
void movedSlots(const Table& table, std::array<uint64_t, N>& copied, Copy copy) {
  static_assert(Table::size() == N);
  for (size_t i = 0; i < N; ++i)
    if (moved(copied[i], table.revision(i))) copy(table[i], i);
}

void cursorsPart(const Engine& e, SavedGame& g, SavedGameMarks& m) {
  movedSlots(e.text.cursors, m.cursors, [&](const CursorSlot& c, size_t i) {
    SavedCursor& saved = g.cursors[i];
    follow(saved.tag, c.imageName);
    saved.relative = c.relative ? 1 : 0;
    saved.offsetX = c.offsetX;
    saved.offsetY = c.offsetY;
  });
}

// The history mostly grows: while nothing was cut from it since the copy, the copy is its prefix and
// takes only the bytes added.
void historyPart(const Engine& e, SavedGame& g, SavedGameMarks& m) {
  const LookbackBuffer& lb = e.text.lookback;
  if (!moved(m.historyRewrites, lb.rewrites()) && g.lookback.size() <= lb.text().size())
    g.lookback.append(lb.text(), g.lookback.size());
  else
    g.lookback = lb.text();
  g.lookbackPages = lb.pages();
}

void screenPart(const Engine& e, SavedGame& g, SavedGameMarks&) {
  const ScreenSettings& s = *e.graphics.screen;
  g.windowEffect = s.windowEffect.kind;
  g.windowEffectDuration = s.windowEffect.duration;
  follow(g.windowEffectMask, s.windowEffect.mask);
  follow(g.bgName, s.bgName);
  g.monochrome = s.monochrome ? 1 : 0;
  g.tintRed = s.tintR;
  g.tintGreen = s.tintG;
  g.tintBlue = s.tintB;
  g.negaMode = s.negaMode;
}

void standsPart(const Engine& e, SavedGame& g, SavedGameMarks& m) {
  movedSlots(e.graphics.stands, m.stands, [&](const StandSlot& s, size_t i) {
    follow(g.stands[i].name, s.name);
    g.stands[i].x = s.x;
    g.stands[i].y = s.y;
  });
}

void spritesPart(const Engine& e, SavedGame& g, SavedGameMarks& m) {
  movedSlots(e.graphics.sprites, m.sprites, [&](const SpriteSlot& s, size_t i) {
    SavedPicture& p = g.sprites[i];
    follow(p.name, s.name);
    p.x = s.x;
    p.y = s.y;
    p.visible = s.visible;
  });
}

void soundPart(const Engine& e, SavedGame& g, SavedGameMarks&) {
  const SoundSettings& s = *e.media.sound;
  follow(g.midiName, s.midiName);
  follow(g.waveName, s.waveName);
  g.cdTrack = s.cdTrack;
  g.midiLoop = s.midiLoop ? 1 : 0;
  g.waveLoop = s.waveLoop ? 1 : 0;
  g.cdLoop = s.cdLoop ? 1 : 0;
  g.mp3Loop = s.mp3Loop ? 1 : 0;
  // Only a looping song is part of the scene: one played once is not restarted by a load.
  if (s.mp3Loop)
    follow(g.mp3Name, s.mp3Name);
  else
    g.mp3Name.clear();
}

void rightClickPart(const Engine& e, SavedGame& g, SavedGameMarks&) {
  g.rightClickEnabled = *e.system.systemMenu.rightClickEnabled;
}

constexpr std::array kSavedParts = {
    SavedPart{"message window", windowPart},     SavedPart{"click-wait cursors", cursorsPart},
    SavedPart{"message history", historyPart},   SavedPart{"screen settings", screenPart},
    SavedPart{"standing pictures", standsPart},  SavedPart{"sprites", spritesPart},
    SavedPart{"sound", soundPart},               SavedPart{"right-click mode", rightClickPart},
};
static_assert(kSavedParts.size() == kSavedPartCount);

// The live revision of every part, in the order of kSavedParts: read before every statement at the
// top of a page, so all in one place and inlined.
SavedGameMarks::Parts liveRevisions(const Engine& e) {
  return {e.text.window.revision(),     e.text.cursors.revision(), e.text.lookback.revision(),
          e.graphics.screen.revision(), e.graphics.stands.revision(), e.graphics.sprites.revision(),
          e.media.sound.revision(),     e.system.systemMenu.rightClickEnabled.revision()};
}

void refreshPart(size_t i, uint64_t live, const Engine& e, SavedGame& g, SavedGameMarks& m) {
  if (moved(m.parts[i], live)) kSavedParts[i].copy(e, g, m);
}

// The scenario's part keeps its own copy (script_snapshot.cpp); compared here with the live state.
std::string_view staleScriptPart(const ScriptState& s) {
  const ScriptSnapshot& snap = s.snapshot;
  for (int32_t i = 0; i < kLocalCount; ++i)
    if (snap.num[i] != s.vars.num(i) || snap.str[i] != s.vars.str(i)) return "local variables";
  const auto stack = s.stack.positions();
  if (!std::equal(stack.begin(), stack.end(), snap.stack.begin(), snap.stack.end())) return "subroutine stack";
  if (snap.position != s.position) return "script position";
  return {};
}

}  // namespace

void captureSavedGame(const Engine& e, SavedGame& g) {
  SavedGameMarks fresh;
  refreshSavedGame(e, g, fresh);
}

void refreshSavedGame(const Engine& e, SavedGame& g, SavedGameMarks& m) {
  const SavedGameMarks::Parts live = liveRevisions(e);
  uint64_t movedBits = 0;  // one test for the common case, where nothing moved
  for (size_t i = 0; i < live.size(); ++i) movedBits |= live[i] ^ m.parts[i];
  if (movedBits == 0) return;
  for (size_t i = 0; i < kSavedParts.size(); ++i) refreshPart(i, live[i], e, g, m);
}

std::string_view staleSnapshotPart(const Engine& e, const SavedGame& g, SavedGame& full) {
  captureSavedGame(e, full);
  if (full == g) return staleScriptPart(e.script);
  const SavedGameMarks::Parts live = liveRevisions(e);
  for (size_t i = 0; i < kSavedParts.size(); ++i) {
    full = g;
    SavedGameMarks fresh;
    refreshPart(i, live[i], e, full, fresh);
    if (full != g) return kSavedParts[i].name;
  }
  return "saved game";  // not reached: some part differed
}

}  // namespace zorv::engine
