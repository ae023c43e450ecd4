// Display objects: motion modes on value tables, perspective, auto priority, palettes, animation
// scripts, colour and screen fades, object numbering and the pool's sinks.
#include <cmath>

#include "player/graphics/sine_table.h"
#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

using testing::Gfx;

// Builds a channel for the tables below. The setup runs last and fills in what its mode needs;
// fields it leaves alone keep the defaults of MotionChannel. The limit of 0.25 is the one a fresh
// position channel has.
MotionChannel channel(int32_t mode, float value, auto setup) {
  MotionChannel c;
  c.mode = mode;
  c.value = value;
  c.limit = 0.25f;
  setup(c);
  return c;
}

// The eased cases follow the square of the elapsed share: half way through, easing in gives 10 *
// 0.25 = 2.5 and easing out 10 * (1 - 0.25) = 7.5. Repeated values at the end of a row check that
// a finished motion holds its end value.
TEST(Motion, ValueTablesPerMode) {
  struct Case {
    const char* name;
    // Stepped in place, so each row starts from this state once and carries it from tick to tick.
    MotionChannel ch;
    // An approach tick covers factor times the remaining distance plus the limit: after the glide
    // switches at 5, the next values are 5 + 2.5 + 0.25 = 7.75 and 7.75 + 1.125 + 0.25 = 9.125.
    std::vector<float> values;  // after each tick
    // Checked after the last tick only. Timed motions switch themselves off, but a glide goes on
    // as an approach and an acceleration as a constant velocity.
    int32_t modeAfter;
  } cases[] = {
      {"linear of 0 steps", channel(kMotionLinear, 5, [](auto& c) { c.start = 5, c.end = 9, c.steps = 0; }), {5}, kMotionNone},
      {"linear", channel(kMotionLinear, 0, [](auto& c) { c.end = 10, c.steps = 4; }), {2.5f, 5, 7.5f, 10, 10}, kMotionNone},
      {"ease in", channel(kMotionEaseIn, 0, [](auto& c) { c.end = 10, c.steps = 2; }), {2.5f, 10, 10}, kMotionNone},
      {"ease out", channel(kMotionEaseOut, 0, [](auto& c) { c.end = 10, c.steps = 2; }), {7.5f, 10, 10}, kMotionNone},
      // Approach: three quarters of the way, then the rest limited to 0.25, reaching it exactly.
      {"approach with its limit", channel(kMotionApproach, 0, [](auto& c) { c.target = 1, c.factor = 0.5f; }),
       {0.75f, 1, 1}, kMotionApproach},
      // Glide: linear until step 2 of 4, then approach with factor 1 - 2.5 / 5.
      {"glide switching to approach",
       channel(kMotionGlide, 0, [](auto& c) { c.end = 10, c.steps = 4, c.factor = 2; }),
       {2.5f, 5, 7.75f, 9.125f}, kMotionApproach},
      {"accelerate", channel(kMotionAccelerate, 0, [](auto& c) { c.end = 4, c.steps = 2; }), {2, 6, 10, 14},
       kMotionVelocity},
      {"velocity", channel(kMotionVelocity, 1, [](auto& c) { c.delta = -0.5f; }), {0.5f, 0}, kMotionVelocity},
      {"wrap", channel(kMotionWrap, 8, [](auto& c) { c.start = 0, c.end = 10, c.delta = 4; }), {2, 6, 10, 4},
       kMotionWrap},
      {"wrap at the lower bound", channel(kMotionWrap, 5, [](auto& c) { c.start = 0, c.end = 10, c.delta = -5; }),
       {10, 5, 10}, kMotionWrap},
      {"damped", channel(kMotionDamped, 0, [](auto& c) { c.target = 1, c.factor = 0.5f; }), {1, 2.5f, 4.25f},
       kMotionDamped},
      {"bounce", channel(kMotionBounce, 9, [](auto& c) { c.start = 0, c.end = 10, c.target = 1, c.factor = 0.5f; }),
       {10, 9, 9}, kMotionBounce},
      {"bounce at the lower bound",
       channel(kMotionBounce, 1, [](auto& c) { c.start = 0, c.end = 10, c.delta = -3, c.factor = 0.5f; }), {1, 2.5f},
       kMotionBounce},
  };
  // Wrapping keeps the upper bound and excludes the lower one: 6 + 4 stays 10 and 10 + 4 becomes
  // 4, but 5 - 5 = 0 becomes 10. Bouncing scales the overshoot by the factor as well as the speed:
  // with bounds 0 and 10, 10 + 2 overshoots by 2 and lands on 10 - 2 * 0.5 = 9.
  for (Case& c : cases) {
    for (size_t i = 0; i < c.values.size(); ++i) {
      // Acceleration raises the speed before it is added: an end speed of 4 in 2 steps moves by 2,
      // then 4, then 4 again. Damping multiplies the old speed by the factor and adds the target,
      // so the moves are 1, 1.5 and 1.75.
      stepChannel(c.ch);
      EXPECT_FLOAT_EQ(c.ch.value, c.values[i]) << c.name << ", tick " << i + 1;
    }
    EXPECT_EQ(c.ch.mode, c.modeAfter) << c.name;
  }
}

TEST(Motion, Oscillation) {
  for (int32_t mode : {kMotionOscillate, kMotionOscillateAboutOne}) {
    // The second mode swings about 1 instead of 0, with otherwise equal values.
    float base = mode == kMotionOscillate ? 0 : 1;
    MotionChannel c = channel(mode, 0, [](auto& ch) { ch.end = 10, ch.factor = 0.5f, ch.start = 0, ch.target = 16384; });
    // The phase advances a quarter turn per tick and the amplitude halves after each use: 10 * 1,
    // 5 * 0, 2.5 * -1, 1.25 * 0, 0.625 * 1.
    const float expected[] = {10, 0, -2.5f, 0, 0.625f};
    for (float e : expected) {
      stepChannel(c);
      EXPECT_NEAR(c.value, e + base, 1e-5) << mode;
    }
    // The amplitude itself is kept in end and has been halved five times, so a fading oscillation
    // overwrites the value it was started with.
    EXPECT_FLOAT_EQ(c.end, 10.0f / 32);
  }
}

TEST(Motion, SineTable) {
  EXPECT_EQ(sine(0), 0.0f);
  EXPECT_EQ(sine(16384), 1.0f);
  EXPECT_EQ(cosine(0), 1.0f);
  EXPECT_EQ(sine(-16384), -1.0f);
  // A twelfth of the 65536 units in a turn is 30 degrees.
  EXPECT_FLOAT_EQ(sine(65536.0f / 12), 0.5f);
  // Angle 2 lies midway between the first two entries, which are therefore 4 units apart.
  EXPECT_FLOAT_EQ(sine(2), (sineTable()[0] + sineTable()[1]) / 2);  // interpolated between entries
  EXPECT_EQ(sine(std::nanf("")), 0.0f);                             // defined for any number
}

class Objects : public ::testing::Test {
 protected:
  // Creates the object if the task does not have it yet; otherwise returns the existing one.
  DisplayObject& make(Task& t, int n) { return g.graphics.objects().get(t, n); }
  Gfx g;
};

TEST_F(Objects, FreshObjectsStartAtTheirInitialValues) {
  Task t;
  // A task that is its own root owns the shared objects as well.
  t.root = &t;
  DisplayObject& o = make(t, 1);
  // Spoils fields of different kinds, so that leftovers would show after the record is reused.
  o.loopCount = {5, 6, 7};
  o.clipRect = {1, 2, 3, 4};
  o.channels[kChX].target = 9;
  o.priority = 7;
  g.graphics.objects().free(t, 1);
  DisplayObject& again = make(t, 1);
  // The same record must come back, or the checks below would not prove that it was initialised
  // again.
  EXPECT_EQ(&again, &o);
  EXPECT_EQ(again.loopCount, (std::array<int32_t, 3>{}));
  EXPECT_EQ(again.clipRect.x2, 0.0f);
  EXPECT_EQ(again.channels[kChX].target, 0.0f);
  EXPECT_EQ(again.priority, 100);
  // Depth and scale start at 1, the neutral value for a divisor and a factor, where positions
  // start at 0.
  EXPECT_EQ(again.channels[kChDepth].value, 1.0f);
  EXPECT_EQ(again.channels[kChScaleY].value, 1.0f);
  EXPECT_EQ(again.channels[kChX].limit, 0.25f);
  EXPECT_EQ(again.channels[kChDepth].limit, 0.0001f);
  // An intensity of 256 leaves the source colour as it is, and a multiplier of 256 means times
  // one.
  EXPECT_EQ(again.intensity, 256.0f);
  EXPECT_EQ(again.multiplier, (std::array<int32_t, 3>{256, 256, 256}));
}

TEST_F(Objects, NumberingAndSinks) {
  ObjectPool& pool = g.graphics.objects();
  std::array<Task, 3> tasks;
  // The first task is its own root and the root of the other two.
  for (Task& t : tasks) t.root = &tasks[0];
  Task& root = tasks[0];
  Task& member = tasks[1];
  // Objects 31 to 60 of a member are its root's 1 to 30.
  DisplayObject& shared = pool.get(member, 31);
  EXPECT_EQ(&pool.lookup(root, 1), &shared);
  // Object n has bit n in the mask, so object 1 sets the value 2 and bit 0 stands for no object.
  EXPECT_EQ(root.objectMask, 2u);
  EXPECT_EQ(member.objectMask, 0u);
  for (int n : {0, -1, 61, 1000}) EXPECT_TRUE(pool.isSink(&pool.get(member, n))) << n;
  // A look-up does not create: the member has no object 5, so it gets a sink.
  EXPECT_TRUE(pool.isSink(&pool.lookup(member, 5)));
  // 79 objects at most; the 80th request gets the write sink, whose settings are lost.
  for (int n = 2; n <= 30; ++n) EXPECT_FALSE(pool.isSink(&pool.get(root, n)));
  for (int n = 1; n <= 30; ++n) EXPECT_FALSE(pool.isSink(&pool.get(member, n)));
  for (int n = 1; n <= 19; ++n) EXPECT_FALSE(pool.isSink(&pool.get(tasks[2], n)));
  // 30 of the root, 30 of the member and 19 of the third task.
  EXPECT_EQ(pool.liveCount(), 79);
  DisplayObject& eightieth = pool.get(tasks[2], 20);
  EXPECT_TRUE(pool.isSink(&eightieth));
  eightieth.priority = 5;
  // The 5 written to the write sink must not show up in a look-up of a missing object, which still
  // reads the initial priority of 100.
  EXPECT_EQ(pool.lookup(tasks[2], 20).priority, 100);
  EXPECT_EQ(tasks[2].objectMask & (1u << 20), 0u);
  // Freeing gives a record back.
  pool.freeAll(member);
  // Only the member's own 30 records go, 79 - 30 = 49; those it reached through its root stay.
  EXPECT_EQ(pool.liveCount(), 49);
  EXPECT_FALSE(pool.isSink(&pool.get(tasks[2], 20)));
}

TEST_F(Objects, PerspectiveAndAutoPriority) {
  Task t;
  t.root = &t;
  DisplayObject& o = make(t, 1);
  // 100 to the right of and 100 above the view centre, which makes the division by depth easy to
  // follow.
  o.channels[kChX].value = 420, o.channels[kChY].value = 140;
  struct Case {
    float depth;
    float x, y, scale;
    // 100 + 50 * depth, held at 900: depth 20 would give 1100. An object out of sight falls back
    // to 100.
    int32_t priority;
  } cases[] = {
      {1, 420, 140, 1, 150},
      {2, 370, 190, 0.5f, 200},  // half the distance from the view centre (320, 240), half the scale
      {3, 320 + 100.0f / 3, 240 - 100.0f / 3, 1.0f / 3, 250},
      {20, 325, 235, 0.05f, 900},
      {0.005f, -9999, -9999, 0, 100},  // out of sight
      {-1, -9999, -9999, 0, 100},
  };
  o.autoPriority = 1;
  for (const Case& c : cases) {
    o.channels[kChDepth].value = c.depth;
    g.graphics.processObject(o);
    EXPECT_FLOAT_EQ(o.screenX, c.x) << c.depth;
    EXPECT_FLOAT_EQ(o.screenY, c.y) << c.depth;
    EXPECT_FLOAT_EQ(o.screenScaleX, c.scale) << c.depth;
    EXPECT_EQ(o.priority, c.priority) << c.depth;
  }
  // Positions relative to a parent, with its depth added less one; another view's centre.
  DisplayObject& child = make(t, 2);
  child.parentObject = &o;
  o.channels[kChDepth].value = 1;
  // The parent goes first because the child builds on its world position and depth, which still
  // date from the last row of the table, with depth -1.
  g.graphics.processObject(o);
  child.channels[kChX].value = 10;
  child.channels[kChDepth].value = 2;
  child.view = 3;
  g.graphics.views()[3].centreX = 430;
  g.graphics.processObject(child);
  EXPECT_FLOAT_EQ(child.worldX, 430);
  // 1 + 2 - 1 = 2: taking one off lets a child at the neutral depth of 1 stay level with its
  // parent.
  EXPECT_FLOAT_EQ(child.worldDepth, 2);
  EXPECT_FLOAT_EQ(child.screenX, 430);
  // Only the X centre of view 3 was moved, so X has no offset to shrink, while Y is 240 + (140 -
  // 240) / 2 = 190.
  EXPECT_FLOAT_EQ(child.screenY, 190);
}

TEST_F(Objects, PaletteModes) {
  std::vector<uint32_t> source(256, 0);
  source[0] = 0xC08040;
  source[1] = 0xFF6400;
  struct Case {
    int32_t mode;
    float intensity;
    // Half-intensity tinting mixes both colours: the red of entry 0 is (192 + 10) / 2 = 101, or
    // 0x65. The grey modes use the mean of the components, (192 + 128 + 64) / 3 = 128;
    // desaturation blends towards it and ignores the tint.
    std::array<int32_t, 3> tint, multiplier;
    uint32_t entry0, entry1;
  } cases[] = {
      {kPaletteTint, 256, {0, 0, 0}, {256, 256, 256}, 0xC08040, 0xFF6400},  // unchanged
      {kPaletteTint, 128, {10, 20, 30}, {256, 256, 256}, 0x654A2F, 0x843C0F},
      {kPaletteGreyTint, 128, {10, 20, 30}, {256, 256, 256}, 0x454A4F, 0x40454A},
      {kPaletteDesaturate, 128, {10, 20, 30}, {256, 256, 256}, 0xA08060, 0xBA6D3B},
      {kPaletteTint, 256, {0, 0, 0}, {512, 512, 128}, 0xFFFF20, 0xFFC800},  // products above 0xFFFFFF
      {7, 128, {10, 20, 30}, {256, 256, 256}, 0x654A2F, 0x843C0F},          // other modes tint
  };
  for (const Case& c : cases) {
    DisplayObject o;
    // Has to come before the assignments below, which it would overwrite.
    o.init();
    o.paletteMode = c.mode, o.intensity = c.intensity, o.tint = c.tint, o.multiplier = c.multiplier;
    buildPalette(o, source.data());
    EXPECT_EQ(o.palette[0], c.entry0) << "mode " << c.mode << " intensity " << c.intensity;
    EXPECT_EQ(o.palette[1], c.entry1) << "mode " << c.mode << " intensity " << c.intensity;
  }
}

TEST_F(Objects, ObjectPalettesFollowTheBankOfTheirFlags) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(1, 1, [](int, int) { return 1; }));
  f.palette = testing::palette([](int i) { return 0x000100 * i; });
  // Entries from 256 on are red, so a bank that reaches beyond the first 256 is told apart by its
  // colour.
  f.palette.resize(512, 0xFF0000);
  f.cells.push_back(testing::wholeCell(f.images[0], 0, 2));
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  Task t;
  t.root = &t;
  DisplayObject& o = make(t, 1);
  o.cell = 0x10000;
  o.channels[kChX].value = o.channels[kChY].value = 100;
  o.channels[kChScaleX].value = o.channels[kChScaleY].value = kLogicalPerPixel;
  for (uint32_t bank : {0u, 2u, 20u}) {
    o.flags = bank;
    g.frameOf([&] { g.graphics.processObject(o); });
    // Each bank is 16 entries and the image's only pixel has index 1: bank 2 reads entry 33, bank
    // 20 entry 321, which is red.
    uint32_t expected = 16 * bank + 1 < 256 ? 0x000100 * (16 * bank + 1) : 0xFF0000;
    EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(100)), expected) << bank;
  }
  EXPECT_TRUE(g.errors.texts.empty());
}

TEST_F(Objects, AnimationScripts) {
  // Frames of one word each shown for two ticks; two loops opened one inside the other (a loop end
  // counts all three down: the inner start wins while its counter lasts); a mark jumped back to.
  const std::string source = R"(
      End
  script:
      .word 1, 10, 0
      .word -4, 2
      .word -5, 3
      .word 1, 20, 0x4000
      .word -7
      .word -2
      .word 0, -9
      .word 1, 30, 0
      .word -3
  runaway:
      .word -2, -3
  )";
  g.machine->image.load(0, testing::assembleOrFail(source));
  // Assembled a second time for the label addresses, which the object needs as script positions.
  auto labels = vmasm::assemble(source).labels;
  Graphics& gr = g.graphics;
  Task t;
  t.root = &t;
  DisplayObject& o = make(t, 1);
  o.animating = 1;
  o.animPos = labels.at("script");
  std::vector<uint32_t> cells;
  for (int tick = 0; tick < 12; ++tick) {
    gr.processObject(o);
    cells.push_back(o.cell);
  }
  // Cell 20 is shown three times for two ticks, not 2 * 3 times, as one loop end lowers both
  // counters: 2 and 3 become 1 and 2, then 0 and 1, then 0 and 0.
  EXPECT_EQ(cells, (std::vector<uint32_t>{10, 10, 20, 20, 20, 20, 20, 20, 30, 30, 30, 30}));
  // The frame of cell 30 has 0 as its third word, so the 0x4000 given with cell 20 must not
  // linger.
  EXPECT_EQ(o.flags, 0u);
  EXPECT_TRUE(o.animating);
  // A script that never shows a frame is stopped instead of holding the tick forever.
  o.animPos = labels.at("runaway");
  // With no ticks left on the current frame, the next call reads the script at its new position at
  // once.
  o.animCountdown = 0;
  gr.processObject(o);
  EXPECT_FALSE(o.animating);
}

TEST_F(Objects, ColourFades) {
  Task t;
  t.root = &t;
  DisplayObject& o = make(t, 1);
  o.colourMode = 2, o.intensityFrom = 0, o.intensityTo = 256, o.colourSteps = 2, o.intensity = 0;
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    // Cleared before each tick, so the check below sees the mark of this tick alone.
    o.paletteDirty = 0;
    g.graphics.processObject(o);
    seen.push_back(o.intensity);
    EXPECT_EQ(o.paletteDirty, 1);
  }
  EXPECT_EQ(seen, (std::vector<float>{128, 256, 256}));
  // The fade has turned itself off by the third tick, which still marked the palette.
  EXPECT_EQ(o.colourMode, 0);
}

TEST(ScreenFades, StepAndPack) {
  Gfx g;
  ScreenFade& f = g.graphics.fades()[0];
  f.fadeTo(100, 50, 0, 4);
  std::vector<uint32_t> colours;
  for (int i = 0; i < 6; ++i) {
    g.graphics.advanceFades();
    colours.push_back(g.graphics.clearColour());
  }
  // Components are kept as fractions and cut off when packed: the second one goes 12.5, 25, 37.5,
  // 50 and shows as 0x0C, 0x19, 0x25, 0x32.
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x190C00, 0x321900, 0x4B2500, 0x643200, 0x643200, 0x643200}));
  EXPECT_FALSE(f.active);
  // No clamping: a component above 255 carries into the next.
  f.set(1, 300, 0);
  g.graphics.advanceFades();
  // 300 is 256 + 44: the 44 stays as 0x2C and the carry raises the first component from 1 to 2.
  EXPECT_EQ(g.graphics.clearColour(), 0x022C00u);
  // A fade of 0 ticks changes nothing.
  f.fadeTo(0, 0, 0, 0);
  g.graphics.advanceFades();
  EXPECT_EQ(g.graphics.clearColour(), 0x022C00u);
}

}  // namespace
}  // namespace zorv::player
