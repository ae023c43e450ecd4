// The effects of the screen-colour, text and display-object instructions, one row per opcode. The
// machine has read and converted the operands (degrees to angle units, percentages to fractions).
#include <algorithm>
#include <array>

#include "player/graphics/graphics.h"
#include "player/graphics/pixel_math.h"
#include "player/vm/handlers.h"

namespace zorv::player {

namespace {

// What one effect works on. Operand 0 names the object unless an index is given, so an object
// instruction's own values start at operand 1. The effects that change an object use obj, the two
// queries use look.
struct Op {
  Graphics& g;
  Task& t;
  const OperandList& v;

  float n(int i) const { return v.v[i].number; }
  int32_t i(int k) const { return v.v[k].integer; }
  DisplayObject& obj(int k = 0) const { return g.objects().get(t, i(k)); }
  DisplayObject& look(int k = 0) const { return g.objects().lookup(t, i(k)); }
  MotionChannel& ch(int c) const { return obj().channels[c]; }
};

using Effect = void (*)(const Op&);

// Linear, ease and glide moves start from the current value.
void timedTo(MotionChannel& c, int32_t mode, float to, float ticks) {
  c.mode = mode;
  c.start = c.value;
  c.end = to;
  c.step = 0;
  c.steps = ticks;
}

// A pair of channels (x and y, or the two scales) moving together to operands 1 and 2 in operand 3 ticks.
void timedPair(const Op& o, int first, int32_t mode) {
  DisplayObject& d = o.obj();
  timedTo(d.channels[first], mode, o.n(1), o.n(3));
  // Relies on Channel listing y right after x and scale y right after scale x.
  timedTo(d.channels[first + 1], mode, o.n(2), o.n(3));
}

void moveXY(const Op& o, int32_t mode) { timedPair(o, kChX, mode); }

// Stops a channel at a value.
void holdAt(MotionChannel& c, float value) {
  c.mode = kMotionNone;
  c.value = value;
}

// The factor is the share of the gap that is left after a tick: 0.9 closes a tenth of it, 0
// arrives at once. The channel's limit stays as it is.
void approach(MotionChannel& c, float target, float factor) {
  c.mode = kMotionApproach;
  c.target = target;
  c.factor = factor;
}

// The fields change their meaning here: start is the running phase, target what is added to it per
// tick, and end the amplitude, which decay shrinks. A move set up later must therefore fill them
// again, as timedTo does.
void oscillate(MotionChannel& c, int32_t mode, float amplitude, float decay, float phase, float speed) {
  c.mode = mode;
  c.end = amplitude;
  c.factor = decay;
  c.start = phase;
  c.target = speed;
}

// Scripts may give the two limits in either order; wrapping and bouncing need start to be the
// lower one.
void bounds(MotionChannel& c, float a, float b) {
  c.start = std::min(a, b);
  c.end = std::max(a, b);
}

// Fractions of full intensity, from and to, over `steps` ticks.
void fadeIntensity(DisplayObject& d, float from, float to, float steps) {
  d.intensityFrom = from * 256;
  d.intensityTo = to * 256;
  // Matters for a fade of zero steps: processObject ends it without computing an intensity, so
  // this value stays in force.
  d.intensity = d.intensityFrom;
  d.colourStep = 0;
  d.colourSteps = steps;
}

// Any colourMode from 2 to 4 runs the same fade in processObject; how the colours are made is up
// to paletteMode. With keepPalette the object stays in the mode it had, and the palette is marked
// for rebuilding by the running fade itself.
void tintFade(const Op& o, int32_t colourMode, int32_t paletteMode, bool keepPalette) {
  DisplayObject& d = o.obj();
  d.colourMode = colourMode;
  d.tint = {o.i(1), o.i(2), o.i(3)};
  fadeIntensity(d, o.n(4), o.n(5), o.n(6));
  if (keepPalette) return;
  d.paletteMode = paletteMode;
  d.paletteDirty = 1;
}

void stopAnimation(DisplayObject& d) { d.animating = 0; }

// The lambdas capture nothing, so they convert to plain function pointers and the lookup table can
// be built at compile time. If an opcode had two rows, the later one would win.
constexpr std::pair<uint8_t, Effect> kEffects[] = {
    // Row 4, screen colour and text.
    {0x40, [](const Op& o) { o.g.fades()[0].set(o.i(0), o.i(1), o.i(2)); }},
    {0x41, [](const Op& o) { o.g.fades()[0].fadeTo(o.i(0), o.i(1), o.i(2), o.i(3)); }},
    {0x45, [](const Op& o) { o.g.text().setTextFlags(static_cast<uint32_t>(truncSafe(o.n(0)))); }},
    {0x46, [](const Op& o) { o.g.text().setTextScale(o.n(0), o.n(1)); }},
    {0x47, [](const Op& o) { o.g.text().setTextPos(o.n(0), o.n(1)); }},
    {0x49,
     [](const Op& o) {
       TextDrawer& text = o.g.text();
       int32_t value = truncSafe(o.n(0));
       // The instruction's extra field picks the number format. The first three take the value cut
       // to an integer, drawFixed the number as it was read.
       switch (o.t.extra) {
         case 0: text.drawPlain(value, truncSafe(o.n(1))); break;
         case 1: text.drawPadded(value, truncSafe(o.n(1))); break;
         case 2: text.drawSigned(value, truncSafe(o.n(1))); break;
         default: text.drawFixed(o.n(0)); break;
       }
     }},
    // Rows 8 and 9, display objects.
    {0x80,
     [](const Op& o) {
       // Slots from 30 up, if there are any, are not touched by this instruction.
       for (int n = 1; n <= 29; ++n) o.g.objects().free(o.t, n);
     }},
    {0x81, [](const Op& o) { o.g.objects().free(o.t, o.i(0)); }},
    {0x82,
     [](const Op& o) {
       DisplayObject& child = o.obj(0);
       // From the next processing on, the child's x, y and depth count relative to the parent. Its
       // channel values are not converted, so the child shifts by the parent's position.
       child.parentObject = &o.obj(1);
     }},
    {0x84, [](const Op& o) { o.g.views()[static_cast<uint32_t>(o.i(0)) & 7].enabled = static_cast<int32_t>(o.t.extra); }},
    {0x85, [](const Op& o) { o.obj().view = static_cast<int32_t>(static_cast<uint32_t>(o.i(1)) & 7); }},
    {0x88,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // A running animation would replace the cell at its next frame, so it has to stop. Flags
       // and priority stay as they are, unlike with 0x8B.
       stopAnimation(d);
       d.cell = static_cast<uint32_t>(o.i(1));
       d.paletteDirty = 1;
     }},
    {0x89, [](const Op& o) { o.obj().flags = static_cast<uint32_t>(o.i(1)); }},
    {0x8A, [](const Op& o) { o.obj().priority = o.i(1); }},
    {0x8B,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       stopAnimation(d);
       d.cell = static_cast<uint32_t>(o.i(1));
       d.flags = static_cast<uint32_t>(o.i(2));
       d.priority = o.i(3);
       d.paletteDirty = 1;
     }},
    {0x8C,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // Replaces the horizontal mirror bit alone and keeps the vertical one; 0x8D does the
       // reverse.
       d.flip = (d.flip & kFlagMirrorY) | (o.i(1) != 0 ? kFlagMirrorX : 0);
     }},
    {0x8D,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.flip = (d.flip & kFlagMirrorX) | (o.i(1) != 0 ? kFlagMirrorY : 0);
     }},
    {0x8E,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.offsetX = o.n(1), d.offsetY = o.n(2);
     }},
    {0x90,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.animating = 1;
       d.animPos = o.v.v[1].code;
       // Without this the new script would first sit out the rest of the old frame's wait.
       d.animCountdown = 0;
     }},
    {0x91,
     [](const Op& o) {
       // Lets a script loop for as long as the animation runs; afterwards it falls through to the
       // next instruction.
       if (o.obj().animating) o.t.pc = o.v.v[1].code;
     }},
    {0x92,
     [](const Op& o) {
       if (o.obj().animating) ops::again(o.g.machine(), o.t);
     }},
    {0x9A,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // Nothing is drawn yet: processObject runs the program in each tick, through the program
       // counter of the task kept here. An object has a single attachment, so this displaces a
       // clip.
       d.attachKind = kAttachText;
       d.textProgram = o.v.v[1].code;
       d.textTask = &o.t;
     }},
    {0x9B, [](const Op& o) { o.obj().attachKind = kAttachNone; }},
    // Rows A to D, motion.
    {0xA0,
     [](const Op& o) {
       for (int c : {kChScaleX, kChScaleY}) {
         MotionChannel& m = o.ch(c);
         m.mode = kMotionNone;
         m.start = m.value;
       }
     }},
    {0xA1,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChScaleX + k];
         m.mode = kMotionNone;
         m.value = m.start = o.n(1 + k);
       }
     }},
    {0xA2, [](const Op& o) { timedTo(o.ch(kChScaleX), kMotionLinear, o.n(1), o.n(2)); }},
    {0xA3, [](const Op& o) { timedTo(o.ch(kChScaleY), kMotionLinear, o.n(1), o.n(2)); }},
    {0xA4, [](const Op& o) { timedPair(o, kChScaleX, kMotionLinear); }},
    {0xA8, [](const Op& o) { o.obj().autoPriority = 0; }},
    {0xA9, [](const Op& o) { o.obj().autoPriority = 1; }},
    {0xAA,
     [](const Op& o) {
       View& v = o.g.views()[static_cast<uint32_t>(o.i(0)) & 7];
       v.centreX = o.n(1), v.centreY = o.n(2);
     }},
    {0xB0,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChX + k];
         m.mode = kMotionNone;
         m.value = o.n(1 + k);
         // A later 0xB6 starts from the channel's delta, so clearing it makes that acceleration
         // begin at rest.
         m.delta = 0;
       }
     }},
    {0xB1,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) d.channels[kChX + k].mode = kMotionNone, d.channels[kChX + k].delta = 0;
     }},
    {0xB2, [](const Op& o) { moveXY(o, kMotionLinear); }},
    {0xB3, [](const Op& o) { moveXY(o, kMotionEaseOut); }},
    {0xB4, [](const Op& o) { moveXY(o, kMotionEaseIn); }},
    {0xB5,
     [](const Op& o) {
       moveXY(o, kMotionGlide);
       DisplayObject& d = o.obj();
       // Operand 4 is a percentage of the move's ticks, turned here into the step at which the
       // approach takes over: 40 percent of 50 ticks is step 20.
       d.channels[kChX].factor = d.channels[kChY].factor = o.n(4) * o.n(3) / 100;
     }},
    {0xB6,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChX + k];
         m.mode = kMotionAccelerate;
         // The speed ramps from what the channel has now, so a moving object does not jerk.
         // Operands 1 and 2 are the final speeds, which velocity mode keeps up after operand 3
         // ticks.
         m.start = m.delta;
         m.end = o.n(1 + k);
         m.step = 0;
         m.steps = o.n(3);
       }
     }},
    {0xB7,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       approach(d.channels[kChX], o.n(1), o.n(3));
       approach(d.channels[kChY], o.n(2), o.n(3));
     }},
    {0xB8,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) d.channels[kChX + k].mode = kMotionVelocity, d.channels[kChX + k].delta = o.n(1 + k);
     }},
    {0xB9,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChX + k];
         m.mode = kMotionDamped;
         // In this mode target is an amount added to the speed per tick, not a position. delta is
         // left alone, so the object carries on from its present speed.
         m.target = o.n(1 + k);
         m.factor = o.n(3 + k);
       }
     }},
    {0xBA,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChX + k];
         m.mode = kMotionWrap;
         m.delta = o.n(1 + k);
         // Operands come in x and y pairs: 3 and 4 are one limit for each axis, 5 and 6 the other.
         bounds(m, o.n(3 + k), o.n(5 + k));
       }
     }},
    {0xBB,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       for (int k = 0; k < 2; ++k) {
         MotionChannel& m = d.channels[kChX + k];
         m.mode = kMotionBounce;
         // The push added to the speed in each tick. The starting speed is the delta already in
         // the channel, so a script can set it with 0xB8 first.
         m.target = o.n(1 + k);
         bounds(m, o.n(3 + k), o.n(5 + k));
         m.factor = o.n(7 + k);
       }
     }},
    {0xBC,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // Both axes share the decay but have their own amplitude, phase and speed. The swing is
       // about 0 and replaces the old position, so a parent object is one way to have it
       // elsewhere.
       for (int k = 0; k < 2; ++k)
         oscillate(d.channels[kChX + k], kMotionOscillate, o.n(1 + k), o.n(3), o.n(4 + k), o.n(6 + k));
     }},
    {0xC0, [](const Op& o) { o.ch(kChDepth).mode = kMotionNone; }},
    {0xC1, [](const Op& o) { holdAt(o.ch(kChDepth), o.n(1)); }},
    {0xC2, [](const Op& o) { timedTo(o.ch(kChDepth), kMotionLinear, o.n(1), o.n(2)); }},
    {0xC3, [](const Op& o) { approach(o.ch(kChDepth), o.n(1), o.n(2)); }},
    {0xC5, [](const Op& o) { oscillate(o.ch(kChDepth), kMotionOscillateAboutOne, o.n(1), o.n(2), o.n(3), o.n(4)); }},
    {0xD0, [](const Op& o) { o.ch(kChRotation).mode = kMotionNone; }},
    {0xD1, [](const Op& o) { holdAt(o.ch(kChRotation), o.n(1)); }},
    {0xD2, [](const Op& o) { timedTo(o.ch(kChRotation), kMotionLinear, o.n(1), o.n(2)); }},
    {0xD3, [](const Op& o) { approach(o.ch(kChRotation), o.n(1), o.n(2)); }},
    {0xD4,
     [](const Op& o) {
       MotionChannel& m = o.ch(kChRotation);
       m.mode = kMotionVelocity;
       // An angle per tick; the rotation goes on until another instruction changes the channel's
       // mode.
       m.delta = o.n(1);
     }},
    {0xD5, [](const Op& o) { oscillate(o.ch(kChRotation), kMotionOscillate, o.n(1), o.n(2), o.n(3), o.n(4)); }},
    // Rows E and F, colour, attachments and queries.
    {0xE0,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // Ends a running fade, which would otherwise overwrite the intensity in the next tick. The
       // multipliers stay; 0xE4 resets those.
       d.colourMode = 0;
       d.paletteMode = kPaletteTint;
       d.intensity = 256;
       d.paletteDirty = 1;
     }},
    {0xE1, [](const Op& o) { tintFade(o, 2, kPaletteTint, false); }},
    {0xE2, [](const Op& o) { tintFade(o, 3, kPaletteGreyTint, false); }},
    {0xE3,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.colourMode = 4;
       d.paletteMode = kPaletteDesaturate;
       // This instruction has no tint operands, so the fade's values start at operand 1 and the
       // object's tint is left alone.
       fadeIntensity(d, o.n(1), o.n(2), o.n(3));
       d.paletteDirty = 1;
     }},
    {0xE4,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.multiplier = {256, 256, 256};
       d.paletteDirty = 1;
     }},
    {0xE5,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.multiplier = {o.i(1), o.i(2), o.i(3)};
       d.paletteDirty = 1;
     }},
    {0xE7, [](const Op& o) { tintFade(o, 2, kPaletteTint, true); }},
    {0xE8,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       d.attachKind = kAttachClip;
       d.clipRect = {o.n(1), o.n(2), o.n(3), o.n(4)};
       d.clipEndPriority = o.i(5);
       d.clipRectPriority = o.i(6);
     }},
    {0xE9,
     [](const Op& o) {
       DisplayObject& d = o.obj();
       // Has to be read before the fields below change, since currentClip works from them. A move
       // interrupted halfway thus continues from where the rectangle stands. Both clip priorities
       // are kept from the earlier instruction.
       d.clipFrom = currentClip(d);
       d.clipRect = {o.n(1), o.n(2), o.n(3), o.n(4)};
       d.clipStep = 0;
       d.clipSteps = o.n(5);
       d.attachKind = kAttachMovingClip;
     }},
    {0xF0,
     [](const Op& o) {
       // These are the values from the object's last processing, parent included, so a position
       // set since then does not show yet. 0xF1 instead reads the depth channel directly, as a
       // percentage and without the parent.
       const DisplayObject& d = o.look();
       *o.v.v[1].place = d.worldX;
       *o.v.v[2].place = d.worldY;
     }},
    {0xF1, [](const Op& o) { *o.v.v[1].place = o.look().channels[kChDepth].value * 100; }},
};

constexpr std::array<Effect, 256> buildTable() {
  // Opcodes without a row stay null, which instruction relies on to ignore them.
  std::array<Effect, 256> table{};
  for (const auto& [op, effect] : kEffects) table[op] = effect;
  return table;
}

constexpr std::array<Effect, 256> kTable = buildTable();

}  // namespace

void Graphics::instruction(Task& t, const OperandList& ops) {
  // The range test must come first, as the opcode is then used as an index. An opcode without an
  // effect changes nothing and raises no error here.
  if (t.opcode >= kTable.size() || kTable[t.opcode] == nullptr) return;
  kTable[t.opcode](Op{*this, t, ops});
}

}  // namespace zorv::player
