// A saved game's file byte for byte: a known state spelled out field by field, the engine's save of
// that state equal to it, those bytes loaded back into that state; files cut short, damaged, or
// holding names too long for their stores; the slot commands.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/byte_io.h"
#include "common/sjis.h"
#include "engine/script/script_snapshot.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_game.h"
#include "engine/system/save_slots.h"
#include "engine/text/window_bounds.h"
#include "tests/graphics/pictures.h"
#include "tests/media/sound_fixtures.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using namespace engine;

// A page inside a subroutine, with a picture in every layer and a window of its own.
constexpr std::string_view kScene =
    "*define\ngame\n*start\n"
    "setwindow 10,20,15,5,24,24,2,4,30,0,1,#aabbcc,4,8,400,200\n"
    "bg \"bg.bmp\",1\nld l,\"l.bmp\",1\nlsp 3,\"s.bmp\",10,20\n"
    "mov %0,7\nmov $1,\"ab\"\nmov %199,-2\ngosub *sub\n*sub\nend\n";

struct SceneFolder : GameFolder {
  SceneFolder() {
    addPicture("bg.bmp", solidPicture(640, 480, 0x203040));
    addPicture("l.bmp", solidPicture(40, 100, 0xc08040));
    addPicture("s.bmp", solidPicture(16, 8, 0x00ff00));
    addPicture("c0.bmp", solidPicture(8, 8, 0xffffff));
    write("loop.wav", waveBytes({}, 4410, sine(440, 44100)));
    write("song.mid", shortSong(200));
  }
};

// What the script cannot set by itself, set on the engine directly.
void addUnscriptedState(Engine& e) {
  e.text.lookback.assign(sjis("あい\\"), 1);
  e.system.systemMenu.rightClickEnabled.edit() = 0;
  e.text.window.edit().textColour = {0x11, 0x22, 0x33};
  e.text.cursors.edit(0).imageName = "c0.bmp";
  e.text.cursors.edit(0).relative = false;
  e.text.cursors.edit(0).offsetX = 5;
  e.text.cursors.edit(0).offsetY = 6;
  e.graphics.screen.edit().windowEffect = {15, 500, "m.bmp"};
  e.graphics.screen.edit().monochrome = true;
  e.graphics.screen.edit().tintR = 0x10;
  e.graphics.screen.edit().tintG = 0x20;
  e.graphics.screen.edit().tintB = 0x30;
  e.media.sound.edit().midiName = "song.mid";
  e.media.sound.edit().midiLoop = true;
  e.media.sound.edit().waveName = "loop.wav";
  e.media.sound.edit().waveLoop = true;
  e.media.sound.edit().mp3Name = "once.mp3";  // played without a loop: not kept
  e.media.sound.edit().mp3Loop = false;
  e.media.sound.edit().cdTrack = -1;
}

// The same state as the slot file holds it.
std::vector<uint8_t> sceneBytes(int32_t position, int32_t returnPosition) {
  ByteWriter w;
  auto i32 = [&](int32_t v) { w.writeI32(v); };
  auto str = [&](std::string_view s) { w.writeCString(s); };
  const std::string lookback = sjis("あい\\");
  i32(0);                                          // 1 reserved
  i32(0);                                          // 2 bold
  i32(1);                                          // 3 shadow
  str(lookback);                                   // 4 the history
  i32(static_cast<int32_t>(lookback.size()));      // 5 its length
  i32(1);                                          // 6 its pages
  i32(0);                                          // 7 rmode
  i32(0x11), i32(0x33), i32(0x22);                 // 8-10 text colour: red, blue, green
  str("c0.bmp"), str("");                          // 11-12 cursor tags
  i32(15), i32(500), str("m.bmp");                 // 13-15 window effect, duration, mask
  i32(10), i32(20), i32(15), i32(5);               // 16-19 origin, columns, lines
  i32(24), i32(24), i32(26), i32(28);              // 20-23 font size, pitch
  i32(0xaabbcc);                                   // 24 window colour
  i32(30);                                         // 25 speed
  i32(4), i32(8), i32(400), i32(200);              // 26-29 window corners
  str("");                                         // 30 window image
  i32(0), i32(1);                                  // 31-32 cursors relative
  i32(5), i32(0);                                  // 33-34 cursors offsetX
  i32(6), i32(0);                                  // 35-36 cursors offsetY
  str("bg.bmp");                                   // 37 background
  str("l.bmp"), str(""), str("");                  // 38-40 standing pictures
  i32(160 - 20), i32(0), i32(0);                   // 41-43 their x (centred on 160)
  i32(480 - 100), i32(0), i32(0);                  // 44-46 their y (on the underline)
  for (int n = 0; n < 256; ++n) {                  // 47 sprites: name, x, y, visible
    str(n == 3 ? "s.bmp" : "");
    i32(n == 3 ? 10 : 0), i32(n == 3 ? 20 : 0), i32(n == 3 ? 1 : 0);
  }
  for (int v = 0; v < 200; ++v) {                  // 48 local variables: number, string
    i32(v == 0 ? 7 : v == 199 ? -2 : 0);
    str(v == 1 ? "ab" : "");
  }
  i32(position);                                   // 49 script position
  i32(1);                                          // 50 stack depth
  i32(returnPosition);                             // 51 return positions
  i32(1);                                          // 52 monochrome
  i32(0x30), i32(0x20), i32(0x10);                 // 53-55 tint: blue, green, red
  i32(0);                                          // 56 nega
  str("song.mid"), str("loop.wav");                // 57-58 MIDI, WAVE
  i32(-1);                                         // 59 CD track
  i32(1), i32(1), i32(0), i32(0);                  // 60-63 loops: MIDI, WAVE, CD, MP3
  str("");                                         // 64 MP3 (not looping)
  i32(1);                                          // 65 erase on effect
  i32(1);                                          // 66 text mode
  return w.take();
}

std::vector<uint8_t> expectedScene(ScriptHarness& h) {
  const std::string_view text(h.script().text.data(), static_cast<size_t>(h.script().text.end));
  const auto end = static_cast<int32_t>(text.rfind("end\n"));
  const auto ret = static_cast<int32_t>(text.find("gosub *sub") + std::string_view("gosub *sub").size());
  return sceneBytes(end, ret);
}

TEST(SaveFile, TheEngineWritesAKnownStateByteForByte) {
  SceneFolder game;
  ScriptHarness h;
  Outcome o = h.run(kScene);
  ASSERT_EQ(o.title + o.message, "");
  // The scenario's part is the loop's own snapshot, taken before `end`; the rest is taken again.
  addUnscriptedState(h.engine());
  captureSavedGame(h.engine(), h.engine().system.saves.page);
  const std::vector<uint8_t> got = savedGameBytes(h.engine()), want = expectedScene(h);
  const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(differ.first - got.begin(), static_cast<ptrdiff_t>(std::min(got.size(), want.size())))
      << "first difference at this offset";
}

TEST(SaveFile, TheBytesLoadIntoThatState) {
  SceneFolder game;
  ScriptHarness h;
  h.run("*define\ngame\n*start\nend\n");
  h.load(kScene);
  const std::vector<uint8_t> bytes = expectedScene(h);
  const size_t from = h.platform().transcript().captured().size();
  Outcome o = h.attempt([&] { loadSavedGame(h.engine(), bytes); });
  ASSERT_EQ(o.title + o.message, "");
  Engine& e = h.engine();
  const TextWindow& w = *e.text.window;
  EXPECT_EQ(utf8(e.text.lookback.text()), "あい\\");
  EXPECT_EQ(e.text.lookback.pages(), 1);
  EXPECT_EQ(*e.system.systemMenu.rightClickEnabled, 0);
  EXPECT_EQ(w.textColour, (Rgb{0x11, 0x22, 0x33}));
  EXPECT_EQ((std::vector<int32_t>{w.originX, w.originY, w.columns, w.lines, w.fontW, w.fontH, w.pitchX, w.pitchY,
                                  w.windowColour, w.speed, w.x1, w.y1, w.x2, w.y2, w.bold, w.shadow}),
            (std::vector<int32_t>{10, 20, 15, 5, 24, 24, 26, 28, 0xaabbcc, 30, 4, 8, 400, 200, 0, 1}));
  EXPECT_EQ(w.cursorCol + w.cursorRow, 0);
  EXPECT_FALSE(w.shown);
  EXPECT_EQ(e.text.cursors[0].imageName, "c0.bmp");
  EXPECT_EQ(e.text.cursors[0].image.width, 8);
  EXPECT_FALSE(e.text.cursors[0].relative);
  EXPECT_EQ(e.text.cursors[0].offsetX * 10 + e.text.cursors[0].offsetY, 56);
  EXPECT_EQ(e.graphics.screen->windowEffect.kind, 15);
  EXPECT_EQ(e.graphics.screen->windowEffect.mask, "m.bmp");
  EXPECT_EQ(e.graphics.screen->bgName, "bg.bmp");
  EXPECT_EQ(e.graphics.stands[0].surface.height, 100);
  EXPECT_EQ(e.graphics.stands[0].x, 140);
  const SpriteSlot& sp = e.graphics.sprites[3];
  EXPECT_EQ(sp.name, "s.bmp");
  EXPECT_EQ(sp.x * 100 + sp.y * 10 + sp.visible, 1201);
  EXPECT_EQ(sp.surface.width, 16);
  EXPECT_TRUE(e.graphics.screen->monochrome);
  EXPECT_EQ((std::vector<int>{e.graphics.screen->tintR, e.graphics.screen->tintG, e.graphics.screen->tintB}), (std::vector<int>{16, 32, 48}));
  EXPECT_EQ(h.num(0) * 1000 + h.num(199), 7000 - 2);
  EXPECT_EQ(h.str(1), "ab");
  EXPECT_EQ(h.script().stack.depth(), 1);
  // The looping sounds start again; the picture is shown at once (the background, window hidden).
  EXPECT_EQ(h.lines("sound", from), (std::vector<std::string>{"midi\tplay\tsong.mid\t1", "wave\tplay\tloop.wav\t1"}));
  EXPECT_NE(pixelAt(h.windowPicture(), 600, 20), 0u);
  // Saving straight away gives the same file again.
  EXPECT_EQ(savedGameBytes(e), bytes);
}

// The live state a load would change, as the bytes a save of it would write.
std::vector<uint8_t> liveState(Engine& e) {
  SavedGame now;
  captureSavedGame(e, now);
  takeScriptSnapshot(e.script);
  Serializer out = Serializer::saving();
  syncSavedGame(out, now, e.script.snapshot);
  return out.takeBytes();
}

// A file that is not wholly a saved game the engine can have written is refused with the reason, and
// the running game stays exactly as it was: cut anywhere (even by its last byte), longer, random,
// text, or holding a value the script could never have given (a text origin near INT_MAX would
// overflow the layout's sums and draw outside the screen).
TEST(SaveFile, ADamagedFileIsRefusedAndChangesNothing) {
  SceneFolder game;
  ScriptHarness h;
  h.run("*define\ngame\n*start\nend\n");
  h.load(kScene);
  ASSERT_EQ(h.run().title, "");
  const std::vector<uint8_t> whole = expectedScene(h);
  auto changed = [&](auto change) {
    SavedGame g;
    ScriptSnapshot script;
    Serializer in = Serializer::loading(whole);
    EXPECT_FALSE(syncSavedGame(in, g, script).has_value());
    change(g, script);
    Serializer out = Serializer::saving();
    syncSavedGame(out, g, script);
    return out.takeBytes();
  };
  auto cut = [&](size_t bytes) { return std::vector<uint8_t>(whole.begin(), whole.begin() + bytes); };
  std::vector<uint8_t> longer = whole, random(whole.size()), text;
  longer.push_back(0);
  uint32_t seed = 12345;
  for (uint8_t& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  for (int i = 0; i < 100; ++i) text.insert(text.end(), {'s', 'a', 'v', 'e', ' ', 't', 'e', 'x', 't', '\n'});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", cut(0), "it ends at byte 0, before its last field"},
      {"cut to 100 bytes", cut(100), "it ends at byte 100, before its last field"},
      {"missing its last byte", cut(whole.size() - 1), "before its last field"},
      {"one byte too many", longer, "1 bytes follow its last field"},
      {"random", random, ""},
      {"text", text, "before its last field"},
      {"origin INT_MAX", changed([](SavedGame& g, ScriptSnapshot&) { g.originX = INT32_MAX; }),
       "x 2147483647 is outside -32767..32767"},
      {"origin INT_MAX - 19", changed([](SavedGame& g, ScriptSnapshot&) { g.originY = INT32_MAX - 19; }),
       "y 2147483628 is outside -32767..32767"},
      {"huge font", changed([](SavedGame& g, ScriptSnapshot&) { g.fontW = 1 << 30; }), "font width 1073741824"},
      {"huge pitch", changed([](SavedGame& g, ScriptSnapshot&) { g.pitchY = INT32_MIN; }), "pitch y -2147483648"},
      {"columns", changed([](SavedGame& g, ScriptSnapshot&) { g.columns = -1; }), "columns -1"},
      {"cursor offset", changed([](SavedGame& g, ScriptSnapshot&) { g.cursors[1].offsetY = INT32_MAX; }),
       "cursor offset y 2147483647"},
      {"window effect of 24 days", changed([](SavedGame& g, ScriptSnapshot&) { g.windowEffectDuration = INT32_MAX; }),
       "duration 2147483647 is above 60000"},
      {"inverted window", changed([](SavedGame& g, ScriptSnapshot&) { std::swap(g.x1, g.x2); }),
       "x1 400 is right of x2 4"},
      {"upside-down window", changed([](SavedGame& g, ScriptSnapshot&) { std::swap(g.y1, g.y2); }),
       "y1 200 is below y2 8"},
      {"stack too deep", changed([](SavedGame&, ScriptSnapshot& s) { s.stack.assign(CallStack::kDepth + 1, 0); }),
       "it holds a subroutine stack 1001 deep"},
  };
  const std::vector<uint8_t> before = liveState(h.engine());
  const int32_t position = h.script().position;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    Outcome o = h.attempt([&] { EXPECT_FALSE(loadSavedGame(h.engine(), c.bytes, &why)); });
    ASSERT_EQ(o.title + o.message, "");
    EXPECT_NE(why, "");
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(liveState(h.engine()), before);
    EXPECT_EQ(h.script().position, position);
  }
  // The deepest stack the engine keeps, and the farthest origin, are whole files.
  for (auto change : {+[](SavedGame&, ScriptSnapshot& s) { s.stack.assign(CallStack::kDepth, 0); },
                      +[](SavedGame& g, ScriptSnapshot&) { g.originX = -kCoordinateLimit; }}) {
    Outcome o = h.attempt([&] { EXPECT_TRUE(loadSavedGame(h.engine(), changed(change))); });
    EXPECT_EQ(o.title + o.message, "");
  }
}

// Values that are only out of place (no sum of the layout meets them) are put back in range, as they
// always were.
TEST(SaveFile, DamagedNumbersStayInsideTheTextAndColours) {
  SceneFolder game;
  ScriptHarness h;
  h.run("*define\ngame\n*start\nend\n");
  SavedGame g;
  g.textRed = 999;
  g.negaMode = -5;
  g.lookbackPages = 1 << 30;
  g.lookback = "\\";
  ScriptSnapshot script;
  script.position = 1 << 30;
  script.stack.assign(3, -7);
  Serializer out = Serializer::saving();
  syncSavedGame(out, g, script);
  const std::vector<uint8_t> bytes = out.takeBytes();
  Outcome o = h.attempt([&] { loadSavedGame(h.engine(), bytes); });
  ASSERT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.script().position, h.script().text.end);
  EXPECT_EQ(h.script().stack.depth(), 3);
  EXPECT_EQ(h.script().stack.positions()[0], 0);
  EXPECT_EQ(h.engine().text.window->textColour.r, 255);
  EXPECT_EQ(h.engine().graphics.screen->negaMode, 0);
  EXPECT_EQ(h.engine().text.lookback.pages(), kLookbackPages);

  // A history longer than its buffer is dropped whole.
  g.lookback.assign(kLookbackBytes, '\\');
  Serializer longer = Serializer::saving();
  syncSavedGame(longer, g, script);
  const std::vector<uint8_t> longBytes = longer.takeBytes();
  o = h.attempt([&] { loadSavedGame(h.engine(), longBytes); });
  ASSERT_EQ(o.title + o.message, "");
  EXPECT_EQ(h.engine().text.lookback.text(), "");
  EXPECT_EQ(h.engine().text.lookback.pages(), 0);
}

// Names are cut to their 255-byte stores at a character boundary; variables keep their whole text.
TEST(SaveFile, LongNamesAreCutAtACharacter) {
  const std::string kana = sjis("あ");
  struct Case {
    std::string name;
    size_t kept;
  };
  std::string odd = "a", even = "ab";
  for (int i = 0; i < 150; ++i) odd += kana, even += kana;
  for (const Case& c : {Case{odd, 255}, Case{even, 254}, Case{std::string(300, 'x'), 255}}) {
    SavedGame g;
    ScriptSnapshot script;
    g.sprites[0].name = c.name;
    g.bgName = c.name;
    script.str[0] = c.name;
    Serializer out = Serializer::saving();
    syncSavedGame(out, g, script);
    const std::vector<uint8_t> bytes = out.takeBytes();
    SavedGame back;
    ScriptSnapshot backScript;
    Serializer in = Serializer::loading(bytes);
    syncSavedGame(in, back, backScript);
    EXPECT_EQ(back.sprites[0].name, c.name.substr(0, c.kept));
    EXPECT_EQ(back.bgName, c.name.substr(0, c.kept));
    EXPECT_EQ(backScript.str[0], c.name);
  }
}

// What a load starts again: the song and the CD track whether they looped or not, a sound effect only
// when it looped; an MP3 played once was not even kept.
TEST(SaveFile, ALoadRestartsTheMusicOfThatMoment) {
  SceneFolder game;
  ScriptHarness h;
  h.run("*define\ngame\n*start\nend\n");
  struct Case {
    int32_t midiLoop, waveLoop;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {1, 1, {"midi\tplay\tsong.mid\t1", "wave\tplay\tloop.wav\t1"}},
      {0, 0, {"midi\tplay\tsong.mid\t0"}},
  };
  for (const Case& c : cases) {
    SavedGame g;
    ScriptSnapshot script;
    g.cdTrack = -1;
    g.midiName = "song.mid";
    g.midiLoop = c.midiLoop;
    g.waveName = "loop.wav";
    g.waveLoop = c.waveLoop;
    Serializer out = Serializer::saving();
    syncSavedGame(out, g, script);
    const std::vector<uint8_t> bytes = out.takeBytes();
    const size_t from = h.platform().transcript().captured().size();
    Outcome o = h.attempt([&] { loadSavedGame(h.engine(), bytes); });
    ASSERT_EQ(o.title + o.message, "");
    std::vector<std::string> started;
    for (const std::string& line : h.lines("sound", from))
      if (line.find("\tplay\t") != std::string::npos) started.push_back(line);
    EXPECT_EQ(started, c.sounds);
  }
}

TEST(SlotCommands, CountNamesAndLabels) {
  ScriptHarness h;
  Outcome o = h.run("*define\nsavenumber 21\ngame\n*start\nend\n");
  EXPECT_EQ(o.title, "エラー");
  EXPECT_EQ(o.message, "セーブ数は20までです。");

  o = h.run("*define\nsavenumber 12\nsavename \"S\",\"L\",\"栞\"\ngame\n*start\nend\n");
  ASSERT_EQ(o.title + o.message, "");
  const SaveState& s = h.engine().system.saves;
  EXPECT_EQ(s.slotCount, 12);
  EXPECT_EQ(s.saveTitle + s.loadTitle, "SL");
  EXPECT_EQ(utf8(slotLabel(h.engine(), 2)), "栞　３");
  EXPECT_EQ(utf8(slotLabel(h.engine(), 9)), "栞１０");
  h.engine().system.saves.slotCount = 9;
  EXPECT_EQ(utf8(slotLabel(h.engine(), 2)), "栞３");

  // A define block run again after `definereset` starts from the start values.
  o = h.run("*define\nsavenumber 3\ngame\n*start\ndefinereset\n");
  ASSERT_EQ(o.title + o.message, "");
  runHooks(h.engine(), h.engine().hooks.startDefaults);
  EXPECT_EQ(h.engine().system.saves.slotCount, 9);
  EXPECT_EQ(utf8(h.engine().system.saves.prefix), "しおり");
}

}  // namespace
}  // namespace zorv::testing
