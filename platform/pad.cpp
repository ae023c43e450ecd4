#include "platform/pad.h"

#include <algorithm>
#include <cmath>

#include "platform/message.h"

namespace zorv::platform {

namespace {

struct PadRow {
  std::string_view name;
  PadAction action;
};

// One row per button, in PadButton's order. A goes on and takes (Enter), B cancels and opens the
// system menu (Escape, the keyboard's right click), Start opens the menu strip (F10), Y the lookback
// (the wheel turned up); X and the shoulders are keys of the pad's own for the engine to give a use.
constexpr PadRow kPad[] = {
    {"a", {PadAction::Kind::Key, key::Enter}},    {"b", {PadAction::Kind::Key, key::Escape}},
    {"x", {PadAction::Kind::Key, key::PadX}},     {"y", {PadAction::Kind::Wheel, 1}},
    {"lb", {PadAction::Kind::Key, key::PadLB}},   {"rb", {PadAction::Kind::Key, key::PadRB}},
    {"start", {PadAction::Kind::Key, key::F10}},  {"back", {PadAction::Kind::Key, key::PadBack}},
    {"up", {PadAction::Kind::Key, key::Up}},      {"down", {PadAction::Kind::Key, key::Down}},
    {"left", {PadAction::Kind::Key, key::Left}},  {"right", {PadAction::Kind::Key, key::Right}},
};
static_assert(std::size(kPad) == static_cast<size_t>(PadButton::Count));

constexpr double kPress = 0.5, kRelease = 1.0 / 3, kDeadZone = 0.2;
constexpr double kPixelsPerMs = 0.64;  // the picture's width in a second at full deflection

int direction(double v, int held) {
  if (v >= kPress) return 1;
  if (v <= -kPress) return -1;
  return std::abs(v) > kRelease ? held : 0;
}

}  // namespace

std::string_view padButtonName(PadButton b) { return kPad[static_cast<size_t>(b)].name; }

std::optional<PadButton> padButtonNamed(std::string_view name) {
  for (size_t i = 0; i < std::size(kPad); ++i)
    if (kPad[i].name == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

PadAction padAction(PadButton b) { return kPad[static_cast<size_t>(b)].action; }

std::vector<std::pair<int32_t, bool>> StickArrows::move(double x, double y) {
  std::vector<std::pair<int32_t, bool>> keys;
  auto follow = [&](int& held, int now, int32_t negative, int32_t positive) {
    if (now == held) return;
    if (held != 0) keys.emplace_back(held < 0 ? negative : positive, false);
    if (now != 0) keys.emplace_back(now < 0 ? negative : positive, true);
    held = now;
  };
  follow(horizontal_, direction(x, horizontal_), key::Left, key::Right);
  follow(vertical_, direction(y, vertical_), key::Up, key::Down);
  return keys;
}

void StickPointer::move(double x, double y) {
  x_ = std::abs(x) < kDeadZone ? 0 : std::clamp(x, -1.0, 1.0);
  y_ = std::abs(y) < kDeadZone ? 0 : std::clamp(y, -1.0, 1.0);
}

void StickPointer::step(uint32_t ms, int32_t& px, int32_t& py) {
  // Fractions of a pixel add up, so that a slow stick still moves.
  restX_ += x_ * kPixelsPerMs * ms;
  restY_ += y_ * kPixelsPerMs * ms;
  const double dx = std::trunc(restX_), dy = std::trunc(restY_);
  restX_ -= dx;
  restY_ -= dy;
  px = std::clamp(px + static_cast<int32_t>(dx), 0, kClientWidth - 1);
  py = std::clamp(py + static_cast<int32_t>(dy), 0, kClientHeight - 1);
}

}  // namespace zorv::platform
