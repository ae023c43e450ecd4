// `inputstr` and `inputnum`: the reader types a text or a number into the platform's input dialog.
// The dialog has no way out but an accepted input: each refusal shows its message box and asks again.
#pragma once

#include "engine/core/commands.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

void cmdInputstr(Engine&, Operands&);
void cmdInputnum(Engine&, Operands&);

// The message a typed text is refused with (nothing: accepted). `maxLength` -1 asks for a number.
std::optional<std::string_view> refusalOf(std::string_view typed, int maxLength, bool fullWidthOnly);

}  // namespace zorv::engine
