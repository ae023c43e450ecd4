// What the display-object instructions do to objects, views and fades, run through the machine.
#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

using testing::Gfx;

// The check sees the state after exactly one tick: the program has run and the motions it started
// have taken their first step.
struct Case {
  const char* program;  // run once by the boot task, which then sleeps
  std::function<void(Graphics&, Task& boot)> check;
};

// Indexes the task's own table directly instead of asking the pool, so nothing is created here and
// n must be an object that the program has made.
DisplayObject& obj(Task& t, int n) { return *t.objects[n]; }

TEST(ObjectInstructions, Effects) {
  const Case cases[] = {
      {"MoveSet 1, 10, 20\nMoveLinear 1, 30, 40, 4",
       [](Graphics&, Task& t) {
         const MotionChannel& x = obj(t, 1).channels[kChX];
         EXPECT_EQ(x.mode, kMotionLinear);
         EXPECT_EQ(x.start, 10);
         EXPECT_EQ(x.end, 30);
         EXPECT_EQ(x.steps, 4);
         EXPECT_EQ(x.value, 15);  // one step taken in the same tick
         // Y runs from 20 to 40 in 4 steps, so the first one gives 20 + 20 / 4 = 25. Its start
         // comes from the MoveSet before it.
         EXPECT_EQ(obj(t, 1).channels[kChY].value, 25);
       }},
      {"MoveGlide 1, 100, 0, 10, 30",
       [](Graphics&, Task& t) { EXPECT_FLOAT_EQ(obj(t, 1).channels[kChX].factor, 3); }},
      {"MoveWrap 1, 1, 2, 50, 60, 10, 20",
       [](Graphics&, Task& t) {
         const MotionChannel& x = obj(t, 1).channels[kChX];
         EXPECT_EQ(x.mode, kMotionWrap);
         // The bound passed first, 50, becomes end and the later 10 becomes start, so the operands
         // are not in the order of the fields.
         EXPECT_EQ(x.start, 10);
         EXPECT_EQ(x.end, 50);
         EXPECT_EQ(obj(t, 1).channels[kChY].start, 20);
       }},
      {"MoveBounce 1, 0, 1, 0, 0, 100, 100, 50, 25",
       [](Graphics&, Task& t) {
         // The last two operands are percentages, one for each axis: 50 / 100 = 0.5 and 25 / 100 =
         // 0.25.
         EXPECT_FLOAT_EQ(obj(t, 1).channels[kChX].factor, 0.5f);
         EXPECT_FLOAT_EQ(obj(t, 1).channels[kChY].factor, 0.25f);
         EXPECT_EQ(obj(t, 1).channels[kChY].target, 1);
       }},
      {"MoveApproach 1, 8, 9, 50",
       [](Graphics&, Task& t) {
         EXPECT_EQ(obj(t, 1).channels[kChY].target, 9);
         EXPECT_FLOAT_EQ(obj(t, 1).channels[kChY].factor, 0.5f);
       }},
      {"RotateSet 1, 90\nRotateVelocity 2, 45\nRotateOscillate 3, 1000, 100, 0, 90",
       [](Graphics&, Task& t) {
         // Programs give degrees while the channel holds 65536 units to the turn: 90 * 65536 / 360
         // = 16384.
         EXPECT_EQ(obj(t, 1).channels[kChRotation].value, 16384);
         EXPECT_EQ(obj(t, 2).channels[kChRotation].value, 8192);
         // The phase moves on by 90 degrees before the sine is taken, so the first tick already
         // shows the full 1000 * 1.
         EXPECT_FLOAT_EQ(obj(t, 3).channels[kChRotation].value, 1000);  // amplitude in angle units
       }},
      {"ScaleSet 1, 50, 200\nScaleTo 2, 300, 300, 2\nDepthSet 3, 250\nDepthTo 4, 300, 2",
       [](Graphics&, Task& t) {
         EXPECT_FLOAT_EQ(obj(t, 1).channels[kChScaleX].value, 0.5f);
         EXPECT_FLOAT_EQ(obj(t, 1).channels[kChScaleY].start, 2);
         // From the initial scale of 1 to 300 percent in 2 steps: the first step gives 2. The
         // DepthTo on object 4 works out the same way.
         EXPECT_FLOAT_EQ(obj(t, 2).channels[kChScaleX].value, 2);
         EXPECT_FLOAT_EQ(obj(t, 3).channels[kChDepth].value, 2.5f);
         EXPECT_FLOAT_EQ(obj(t, 4).channels[kChDepth].value, 2);
       }},
      {"EnableView.0 0\nSetCellFull 1, 0x20003, 0x205, 7\nFlipX 1, 1\nFlipY 1, 1\nFlipX 1, 0\nSetOffset 1, -3, 4",
       [](Graphics&, Task& t) {
         const DisplayObject& o = obj(t, 1);
         EXPECT_EQ(o.cell, 0x20003u);
         EXPECT_EQ(o.flags, 0x205u);
         EXPECT_EQ(o.priority, 7);
         // The last FlipX takes back only its own bit, so the mirroring set by FlipY has to
         // survive it.
         EXPECT_EQ(o.flip, kFlagMirrorY);
         EXPECT_EQ(o.offsetX, -3);
         EXPECT_EQ(o.paletteDirty, 1);  // its view is off: not drawn, so not built
       }},
      {"TintFade 1, 255, 0, 0, 0, 100, 4\nGreyFade 2, 100, 0, 2\nColourScale 3, 512, 256, 128\nTintFadeKeep 4, 1, 2, 3, 50, 50, 1",
       [](Graphics&, Task& t) {
         EXPECT_EQ(obj(t, 1).colourMode, 2);
         EXPECT_EQ(obj(t, 1).tint[0], 255);
         // Fade intensities are percentages of 256: 0 to 100 in 4 steps means 0 to 256, and the
         // first step gives 64.
         EXPECT_FLOAT_EQ(obj(t, 1).intensity, 64);
         EXPECT_EQ(obj(t, 2).paletteMode, kPaletteDesaturate);
         EXPECT_FLOAT_EQ(obj(t, 2).intensity, 128);
         EXPECT_EQ(obj(t, 3).multiplier[2], 128);
         EXPECT_EQ(obj(t, 4).paletteDirty, 1);  // the fade step marks it
         EXPECT_EQ(obj(t, 4).paletteMode, kPaletteTint);
       }},
      {"EnableView.0 13\nSetView 1, 11\nSetViewCentre 3, 100, 50, 0\nAutoPriorityOn 2\nDepthSet 2, 300",
       [](Graphics& g, Task& t) {
         // View numbers wrap at 8: 13 names view 5 here, and the 11 given to SetView names view 3.
         EXPECT_EQ(g.views()[5].enabled, 0);
         EXPECT_EQ(obj(t, 1).view, 3);
         EXPECT_EQ(g.views()[3].centreX, 100);
         // Depth 300 is 3.0, and the automatic priority is 100 + 50 * 3 = 250.
         EXPECT_EQ(obj(t, 2).priority, 250);
       }},
      {"AttachClip 1, 1, 2, 3, 4, 60, 40\nAttachClipTo 1, 11, 12, 13, 14, 10\nAttachClip 2, 0, 0, 1, 1, 5, 6\nDetach 2",
       [](Graphics&, Task& t) {
         const DisplayObject& o = obj(t, 1);
         EXPECT_EQ(o.attachKind, kAttachMovingClip);
         // AttachClipTo turns the earlier rectangle into the start of the move and stores its own
         // as clipRect, while the two priorities given by AttachClip are kept.
         EXPECT_EQ(o.clipFrom.x2, 3);
         EXPECT_EQ(o.clipRect.y2, 14);
         EXPECT_EQ(o.clipEndPriority, 60);
         EXPECT_EQ(o.clipRectPriority, 40);
         EXPECT_EQ(o.clipStep, 1);
         EXPECT_EQ(obj(t, 2).attachKind, kAttachNone);
       }},
      {"MoveSet 1, 5, 6\nDepthSet 1, 150\nGetPosition 1, g10, g11\nGetDepth 1, g12\nGetPosition 9, g13, g14",
       [](Graphics& g, Task&) {
         auto& regs = g.machine().regs;
         EXPECT_EQ(regs[10], 0);  // the world position is that of the last tick: none yet
         // Unlike the position, the depth just set is read back at once, turned from 1.5 into
         // percent again.
         EXPECT_FLOAT_EQ(regs[12], 150);
         EXPECT_EQ(regs[14], 0);  // a look-up of a missing object reads the sink
       }},
      {"LinkObject 2, 1\nMoveSet 1, 100, 0\nMoveSet 2, 5, 0",
       [](Graphics&, Task& t) { EXPECT_EQ(obj(t, 2).worldX, 105); }},
      {"SetPriority 1, 1\nSetPriority 30, 1\nSetPriority 31, 1\nFreeObjects\nFreeObject 31",
       [](Graphics& g, Task& t) {
         EXPECT_EQ(t.objectMask, 1u << 30);  // 1 to 29 freed, 30 stays; 31 is the root's (own) 1
         // Object 1 is already gone when FreeObject 31 names it, so the count must not drop a
         // second time.
         EXPECT_EQ(g.objects().liveCount(), 1);
       }},
      {"SetBackColour 1, 2, 3\nFadeBackColour 11, 22, 33, 10",
       [](Graphics& g, Task&) { EXPECT_EQ(g.clearColour(), 0x020406u); }},
  };
  for (const Case& c : cases) {
    Gfx g;
    // The added loop keeps the boot task alive after its program, because the checks reach the
    // objects through that task.
    g.boot(std::string(c.program) + "\nloop:\nSleep 1\nJump loop\n");
    g.tick(false);
    EXPECT_TRUE(g.errors.texts.empty()) << c.program;
    Task* boot = g.machine->tasks.oldest();
    // A failure here leaves the whole test, so the cases after it do not run.
    ASSERT_NE(boot, nullptr);
    SCOPED_TRACE(c.program);
    c.check(g.graphics, *boot);
  }
}

TEST(ObjectInstructions, AnimationWaits) {
  Gfx g;
  // Object 1 tests the jump and the wait on a running script; object 2 tests that setting a cell
  // by hand ends a script just started.
  g.boot(R"(
      Animate 1, script
      IfAnimating 1, running
      Calc 99, g1
  running:
      WaitAnimation 1
      Calc 1, g100
      Animate 2, script
      SetCell 2, 5
      IfAnimating 2, wrong
      Calc 1, g101
  loop:
      Sleep 1
      Jump loop
  wrong:
      End
  script:
      .word 2, 0, 0
      .word -1
  )");
  std::vector<float> done;
  for (int i = 0; i < 6; ++i) {
    g.tick(false);
    done.push_back(g.machine->regs[100]);
  }
  // Still 0 because the jump to running was taken in the tick that started the script, skipping
  // the store of 99.
  EXPECT_EQ(g.machine->regs[1], 0);
  // The frame lasts 3 ticks, the end word is read in the 4th; the wait sees it in the 5th.
  EXPECT_EQ(done, (std::vector<float>{0, 0, 0, 0, 1, 1}));
  // Reached only if SetCell stopped the script of object 2; otherwise the task jumps to wrong and
  // ends.
  EXPECT_EQ(g.machine->regs[101], 1);
}

}  // namespace
}  // namespace zorv::player
