/*
 * Tests a command's value against a named inclusive range and, when it falls outside, shows an
 * error box giving the reason.
 */
#include "engine/core/bounds.h"

#include "engine/core/error_box.h"

namespace zorv::engine {

namespace {
// The command's name goes in; the reason follows.
constexpr const char* kOutOfRange = "%s\x82\xcc\x92l\x82\xaa\x94\xcd\x88\xcd\x8aO\x82\xc5\x82\xb7\x81""F";  // %sの値が範囲外です：
}  // namespace

std::optional<std::string> outsideBound(const Bound& b, int64_t v) {
  if (v >= b.min && v <= b.max) return std::nullopt;
  const std::string what = std::string(b.name) + " " + std::to_string(v);
  // INT32_MIN as minimum means no lower limit to report: max 10 and value 11 give "NAME 11 is
  // above 10".
  if (b.min == INT32_MIN) return what + " is above " + std::to_string(b.max);
  return what + " is outside " + std::to_string(b.min) + ".." + std::to_string(b.max);
}

void refuseValue(Engine& e, std::string_view command, const std::string& why) {
  // The reason is joined on after formatting, so a percent sign in it stays plain text.
  errorBox(e, title::kError, formatMessage(kOutOfRange, std::string(command).c_str()) + why);
}

// Takes 64 bits so the range test runs before narrowing, which would turn 4294967297 into 1.
int32_t checkedValue(Engine& e, std::string_view command, const Bound& b, int64_t v) {
  if (std::optional<std::string> why = outsideBound(b, v)) refuseValue(e, command, *why);
  return static_cast<int32_t>(v);
}

}  // namespace zorv::engine
