// The operand readers. Every command handler takes its operands with these, directly from the text at
// the ScriptPosition: each reader starts there, consumes exactly what it reads and leaves the position
// behind it. A malformed operand ends the program through the error box; no reader recovers.
//
// Blanks are space and TAB. Readers never consume a line end, except skipBlanksAndLines and a quoted
// string that reports one.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/script/bounded_text.h"

namespace zorv::engine {

void skipBlanks(Engine& engine);
// Blanks and line ends, for operand lists that continue on the following lines.
void skipBlanksAndLines(Engine& engine);

// Leading blanks, a token (a letter or `_`, then letters, digits and `_`, lower-cased as read; any
// byte from 0x80 up ends it), trailing blanks. The token may be empty. 255 bytes or more end the
// program.
void readToken(Engine& engine, OperandText& out);
// The same on any text, for scans that must not end the program: the position after the token and
// its trailing blanks, or, with *tooLong set, where the 255th byte stopped it.
int32_t scanToken(const char* text, int32_t from, OperandText& out, bool* tooLong);

// `%` and a number operand (the variable of that index), a decimal number with an optional sign
// (wrapping modulo 2^32, at most 18 digits), or a numeric alias name. A variable index outside 0..4095
// is not clamped: it ends the program with a runtime error naming the index, so the mistake shows.
int32_t readNumberOperand(Engine& engine);

// `$` and a number operand (the string variable of that index, cut to 255 bytes), a quoted string (no
// escapes, at most 254 bytes, on one line), or a string alias name.
void readStringOperand(Engine& engine, OperandText& out);

// `*` and a name, or a string operand whose text starts with `*`; the result is the name without the
// `*` (letter case as written for strings; jumpToLabel ignores case).
void readLabelOperand(Engine& engine, OperandText& out);

// The first six bytes of `text` as a colour 0xRRGGBB; anything but six hexadecimal digits ends the
// program. The message drawer and the image-tag parser use it on their own text.
uint32_t parseColour(Engine& engine, std::string_view text);

// A colour operand: `#` and six hexadecimal digits right at the ScriptPosition (no blanks skipped).
// When the byte there is not `#`, the program ends with the caller's own title and message.
uint32_t readColourOperand(Engine& engine, std::string_view notColourTitle, std::string_view notColourMessage);

// Blanks, then a comma that must be there.
void expectComma(Engine& engine);

// For optional trailing operands: skips blanks and, when a comma follows, consumes it and returns true.
bool readOptionalComma(Engine& engine);

// The index of a variable after its `%` or `$` sign: a number operand that must lie in 0..4095.
int32_t readVariableIndex(Engine& engine);

// A command's variable operand: `%` (when numbers are allowed) or `$` (when strings are) and the
// index. Any other start ends the program with `message`, formatted with the command's word.
struct VariableOperand {
  bool isString;
  int32_t index;
};
VariableOperand readVariableOperand(Engine& engine, bool numbers, bool strings, std::string_view message,
                                    const char* word);

// The byte at the ScriptPosition; inline, as conditions and operand lists look at it between operands.
inline char currentByte(const Engine& engine) { return engine.script.text.data()[engine.script.position]; }

}  // namespace zorv::engine
