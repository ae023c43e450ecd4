// The twelve motion modes of a channel, one tick at a time.
#include <algorithm>

#include "player/graphics/display_object.h"
#include "player/graphics/sine_table.h"

namespace zorv::player {

namespace {

// Modes 1 to 4: the step count, then the value by the curve; false once the move is over.
template <typename Curve>
void timed(MotionChannel& ch, Curve curve) {
  // Tested before counting, so the mode goes off one tick after the last step. A move of zero
  // steps ends here with the value unchanged, never reaching its end.
  if (ch.step >= ch.steps) {
    ch.mode = kMotionNone;
    return;
  }
  ch.step += 1;
  ch.value = curve(ch);
}

float linear(const MotionChannel& ch) { return ch.step / ch.steps * (ch.end - ch.start) + ch.start; }

}  // namespace

void stepChannel(MotionChannel& ch) {
  float prev = ch.value;
  switch (ch.mode) {
    case kMotionLinear: timed(ch, linear); break;
    case kMotionGlide: {
      timed(ch, linear);
      ch.delta = ch.value - prev;
      // Here factor is the step at which the linear move turns into an approach. The new factor
      // keeps the speed: from 0 to 100 in 10 steps, switching at 4, delta is 10 and 60 remain, so
      // 5/6 moves it 10 again, before the limited extra step.
      if (ch.mode == kMotionGlide && ch.step >= ch.factor) {
        ch.target = ch.end;
        float r = ch.target - ch.value;
        if (r == 0) {
          ch.mode = kMotionNone;
        } else {
          ch.mode = kMotionApproach;
          ch.factor = 1 - ch.delta / r;
        }
      }
      return;
    }
    case kMotionEaseIn:
      // Halfway through the steps a quarter of the distance is covered.
      timed(ch, [](const MotionChannel& c) { return (c.end - c.start) * (c.step * c.step) / (c.steps * c.steps) + c.start; });
      break;
    case kMotionEaseOut:
      timed(ch, [](const MotionChannel& c) {
        // The mirror of easing in: halfway through the steps three quarters of the distance are
        // covered.
        float left = c.steps - c.step;
        return (c.start - c.end) * (left * left) / (c.steps * c.steps) + c.end;
      });
      break;
    case kMotionApproach: {
      ch.value = (ch.value - ch.target) * ch.factor + ch.target;
      float rest = ch.target - ch.value;
      // The extra step makes the value arrive instead of closing in forever: a gap of 100 with
      // factor 0.9 and limit 1 becomes 89.
      ch.value += std::clamp(rest, -ch.limit, ch.limit);
      break;
    }
    case kMotionAccelerate:
      if (ch.step >= ch.steps) {
        ch.mode = kMotionVelocity;
      } else {
        ch.step += 1;
        ch.delta = ch.step / ch.steps * (ch.end - ch.start) + ch.start;
      }
      ch.value += ch.delta;
      break;
    case kMotionVelocity: ch.value += ch.delta; return;
    case kMotionWrap:
      ch.value += ch.delta;
      // Keeps the value above start and up to end, moving it by one span at most per tick.
      if (ch.value <= ch.start) ch.value += ch.end - ch.start;
      if (ch.value > ch.end) ch.value -= ch.end - ch.start;
      return;
    case kMotionDamped:
      // With a factor below 1 the speed settles: target 1 and factor 0.5 tend to 2 per tick.
      ch.delta = ch.delta * ch.factor + ch.target;
      ch.value += ch.delta;
      return;
    case kMotionBounce:
      ch.delta += ch.target;
      ch.value += ch.delta;
      if (ch.value < ch.start) {
        // The overshoot is reflected and scaled: with start 0 and factor 0.5, -4 becomes 2, and
        // the speed turns round at half its size.
        ch.value = (ch.start - ch.value) * ch.factor + ch.start;
        ch.delta = -ch.factor * ch.delta;
      }
      if (ch.value > ch.end) {
        ch.value = (ch.end - ch.value) * ch.factor + ch.end;
        ch.delta = -ch.factor * ch.delta;
      }
      return;
    case kMotionOscillate:
    case kMotionOscillateAboutOne:
      ch.start += ch.target;
      ch.value = sine(ch.start) * ch.end + (ch.mode == kMotionOscillateAboutOne ? 1.0f : 0.0f);
      ch.end *= ch.factor;
      return;
    default: return;
  }
  // The modes that get here leave their latest movement in delta, from which an acceleration
  // started later takes its first speed.
  ch.delta = ch.value - prev;
}

}  // namespace zorv::player
