// Ranges that numbers from outside (a script's operands, a saved game's fields) must lie in before the
// engine computes with them, so that no sum or product made of them can overflow. A value outside its
// range is refused where it enters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

struct Bound {
  std::string_view name;
  int32_t min, max;
};

// Nothing when `v` lies in `b`; else the reason ("x 2147483640 is outside -32767..32767", or "is above
// 60000" for a bound with no lower end).
std::optional<std::string> outsideBound(const Bound& b, int64_t v);

// The script's refusal: the error box names the command and the reason.
[[noreturn]] void refuseValue(Engine& e, std::string_view command, const std::string& why);
// `v` as a script gave it to `command`, refused when outside `b`.
int32_t checkedValue(Engine& e, std::string_view command, const Bound& b, int64_t v);

}  // namespace zorv::engine
