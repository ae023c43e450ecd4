#include "engine/system/save_game.h"

#include <algorithm>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/script/script_snapshot.h"
#include "engine/system/file_fields.h"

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

void syncSavedGame(Serializer& io, SavedGame& g, ScriptSnapshot& script) {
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
}

void captureSavedGame(const Engine& e, SavedGame& g) {
  const TextWindow& w = e.text.window;
  const GraphicsState& gr = e.graphics;
  const MediaState& m = e.media;
  g.bold = w.bold;
  g.shadow = w.shadow;
  follow(g.lookback, e.text.lookback.text);
  g.lookbackPages = e.text.lookback.pages;
  g.rightClickEnabled = e.system.systemMenu.rightClickEnabled;
  g.textRed = w.textColour.r;
  g.textGreen = w.textColour.g;
  g.textBlue = w.textColour.b;
  for (size_t i = 0; i < 2; ++i) {
    const CursorSlot& c = e.text.cursors[i];
    SavedCursor& saved = g.cursors[i];
    follow(saved.tag, c.imageName);
    saved.relative = c.relative ? 1 : 0;
    saved.offsetX = c.offsetX;
    saved.offsetY = c.offsetY;
  }
  g.windowEffect = gr.windowEffect.kind;
  g.windowEffectDuration = gr.windowEffect.duration;
  follow(g.windowEffectMask, gr.windowEffect.mask);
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
  follow(g.bgName, gr.bgName);
  for (size_t i = 0; i < g.stands.size(); ++i) {
    const StandSlot& s = gr.stands[i];
    follow(g.stands[i].name, s.name);
    g.stands[i].x = s.x;
    g.stands[i].y = s.y;
  }
  for (size_t i = 0; i < g.sprites.size(); ++i) {
    const SpriteSlot& s = gr.sprites[i];
    SavedPicture& p = g.sprites[i];
    follow(p.name, s.name);
    p.x = s.x;
    p.y = s.y;
    p.visible = s.visible;
  }
  g.monochrome = gr.monochrome ? 1 : 0;
  g.tintRed = gr.tintR;
  g.tintGreen = gr.tintG;
  g.tintBlue = gr.tintB;
  g.negaMode = gr.negaMode;
  follow(g.midiName, m.midiName);
  follow(g.waveName, m.waveName);
  g.cdTrack = m.cdTrack;
  g.midiLoop = m.midiLoop ? 1 : 0;
  g.waveLoop = m.waveLoop ? 1 : 0;
  g.cdLoop = m.cdLoop ? 1 : 0;
  g.mp3Loop = m.mp3Loop ? 1 : 0;
  if (m.mp3Loop)
    g.mp3Name = m.mp3Name;
  else
    g.mp3Name.clear();
  g.eraseOnEffect = w.eraseOnEffect;
  g.textMode = w.textMode;
}

}  // namespace zorv::engine
