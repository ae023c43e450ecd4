/*
 * Reads operands straight from the script text, starting at the script's current position and
 * storing the new position behind what was consumed. The public readers share a few scanning
 * helpers that work on a raw pointer and a local position. They have no length check, so they rely
 * on the zero byte that ends the text. Number, string and label readers build on each other: a `$`
 * string needs a variable index, which is itself a number operand, and a label may be given as a
 * string. Errors go to the error box, usually after the position has been moved to the trouble.
 */
#include "engine/script/reader.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

// Leading zeros count towards this limit too.
constexpr size_t kMaxDigits = 18;
constexpr size_t kMaxQuoted = 254;

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// For each byte: its lower-case form when it can be part of a token (letters, digits, `_`), else 0.
// Bytes above '9' can also start one.
constexpr std::array<char, 256> kTokenByte = [] {
  // Bytes not filled in below stay 0, so the terminating zero byte, line ends and punctuation all
  // end a token.
  std::array<char, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<size_t>(c)] = static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] = static_cast<char>(c - 'A' + 'a');
  for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<char>(c);
  t['_'] = '_';
  return t;
}();

inline const char* text(const Engine& e) { return e.script.text.data(); }
inline int32_t skipBlanksAt(const char* p, int32_t pos) {
  while (isBlank(p[pos])) ++pos;
  return pos;
}

[[noreturn]] void syntaxError(Engine& e, std::string_view message) { errorBox(e, title::kSyntax, message); }

int32_t checkedIndex(Engine& e, int32_t v) {
  if (!validVariable(v)) errorBox(e, title::kRuntime, formatMessage(scripttext::kIndexOutOfRange.data(), v));
  return v;
}

// A decimal number with its optional sign, at pos (blanks skipped already).
int32_t readDecimal(Engine& e, const char* p, int32_t& pos) {
  // A sign without a digit after it reads as 0, with only the sign consumed.
  bool negative = p[pos] == '-';
  if (p[pos] == '-' || p[pos] == '+') ++pos;
  if (!isDigit(p[pos])) return 0;
  uint32_t value = 0;
  size_t digits = 0;
  int32_t first = pos;
  while (isDigit(p[pos])) {
    if (++digits > kMaxDigits) {
      e.script.position = pos + 1;
      syntaxError(e, formatMessage(scripttext::kNumberTooLong.data(), std::string(p + first, digits).c_str()));
    }
    // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967295 comes back as
    // -1.
    value = value * 10u + static_cast<uint32_t>(p[pos] - '0');
    ++pos;
  }
  pos = skipBlanksAt(p, pos);
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace

void skipBlanks(Engine& engine) { engine.script.position = skipBlanksAt(text(engine), engine.script.position); }

void skipBlanksAndLines(Engine& engine) {
  const char* p = text(engine);
  int32_t pos = engine.script.position;
  while (isBlank(p[pos]) || p[pos] == '\n') ++pos;
  engine.script.position = pos;
}

int32_t scanToken(const char* p, int32_t from, OperandText& out, bool* tooLong) {
  int32_t pos = skipBlanksAt(p, from);
  *tooLong = false;
  // A digit maps to itself and so fails this test: at `3ab` the token is empty and the position
  // stays on the 3.
  if (kTokenByte[static_cast<uint8_t>(p[pos])] > '9') {
    // Copies and lower-cases in one pass; the 255th byte stops it (the token is then too long).
    char* into = out.data();
    size_t n = 0;
    char c;
    while (n < OperandText::kMax && (c = kTokenByte[static_cast<uint8_t>(p[pos])]) != 0) {
      into[n++] = c;
      ++pos;
    }
    out.resize(n);
    if (n == OperandText::kMax) {
      *tooLong = true;
      return pos;
    }
  } else {
    out.clear();
  }
  return skipBlanksAt(p, pos);
}

void readToken(Engine& engine, OperandText& out) {
  bool tooLong = false;
  // The position is stored before the length is checked, so the error box finds it behind the
  // bytes already read.
  engine.script.position = scanToken(text(engine), engine.script.position, out, &tooLong);
  if (tooLong) errorBox(engine, title::kCommand, formatMessage(scripttext::kTokenTooLong.data(), out.c_str()));
}

// Counts the `%` signs, reads the innermost number or alias, then looks up a variable once per
// sign. For `%%3` with variable 3 holding 7, the value goes 3, 7, then the content of variable 7.
int32_t readNumberOperand(Engine& engine) {
  // `%` signs nest (`%%3` is the variable whose index variable 3 holds); they are counted here rather
  // than read by recursion, so a long run of them cannot exhaust the stack.
  const char* p = text(engine);
  int32_t pos = skipBlanksAt(p, engine.script.position);
  int indirections = 0;
  while (p[pos] == '%') {
    ++indirections;
    pos = skipBlanksAt(p, pos + 1);
  }
  int32_t value;
  char c = p[pos];
  if (isDigit(c) || c == '+' || c == '-') {
    value = readDecimal(engine, p, pos);
    engine.script.position = pos;
  } else {
    engine.script.position = pos;
    OperandText name;
    readToken(engine, name);
    const int32_t* alias = engine.script.numAliases.find(name.view());
    if (!alias) syntaxError(engine, scripttext::kNoNumber);
    value = *alias;
  }
  // Each value is range-checked just before it serves as an index; the final result is not, so a
  // plain number may lie outside the variable range.
  for (; indirections > 0; --indirections) {
    skipBlanks(engine);
    value = engine.script.vars.num(checkedIndex(engine, value));
  }
  return value;
}

int32_t readVariableIndex(Engine& engine) { return checkedIndex(engine, readNumberOperand(engine)); }

// Returns the index, not the content. The first sign is consumed here, so `%%5` names the variable
// whose index variable 5 holds.
VariableOperand readVariableOperand(Engine& engine, bool numbers, bool strings, std::string_view message,
                                    const char* word) {
  skipBlanks(engine);
  char c = currentByte(engine);
  if (!((c == '%' && numbers) || (c == '$' && strings))) syntaxError(engine, formatMessage(message.data(), word));
  ++engine.script.position;
  return {c == '$', readVariableIndex(engine)};
}

// The first byte after blanks picks the form: `$` for a variable, a quote for literal text,
// anything else for an alias name.
void readStringOperand(Engine& engine, OperandText& out) {
  const char* p = text(engine);
  int32_t pos = skipBlanksAt(p, engine.script.position);
  char c = p[pos];
  if (c == '$') {
    engine.script.position = pos + 1;
    int32_t v = readVariableIndex(engine);
    skipBlanks(engine);
    out.assign(engine.script.vars.str(v));
    return;
  }
  if (c == '"') {
    ++pos;
    out.clear();
    for (;;) {
      c = p[pos];
      if (c == '"') break;
      // The end of the text is reported like a line end: the string was not closed on its line.
      if (c == '\n' || c == '\0') {
        engine.script.position = pos;
        syntaxError(engine, scripttext::kLineEndInString);
      }
      out.push(c);
      ++pos;
      // Checked after the push: 254 bytes pass and the 255th ends the run, so the buffer must have
      // room for that one extra byte.
      if (out.size() > kMaxQuoted) {
        engine.script.position = pos;
        // The bytes read so far stop short of a character they cut in half.
        const std::string shown(out.view().substr(0, wholeCharacters(out.view())));
        syntaxError(engine, formatMessage(scripttext::kStringTooLong.data(), shown.c_str()));
      }
    }
    engine.script.position = skipBlanksAt(p, pos + 1);
    return;
  }
  engine.script.position = pos;
  OperandText name;
  readToken(engine, name);
  const std::string* alias = engine.script.strAliases.find(name.view());
  if (!alias) syntaxError(engine, scripttext::kNoString);
  out.assign(*alias);
}

void readLabelOperand(Engine& engine, OperandText& out) {
  skipBlanks(engine);
  char c = currentByte(engine);
  if (c == '$' || c == '"') {
    OperandText work;
    readStringOperand(engine, work);
    // The empty test must come first, as there is no first byte to look at otherwise.
    if (work.empty() || work[0] != '*') errorBox(engine, title::kRuntime, scripttext::kStringLabelWithoutStar);
    out.assign(work.view().substr(1));
    return;
  }
  if (c != '*') syntaxError(engine, scripttext::kNoLabel);
  ++engine.script.position;
  // This form lower-cases the name, so `*Start` gives `start`, while the string "*Start" gives
  // `Start`. A `*` with no name behind it gives an empty name.
  readToken(engine, out);
}

uint32_t parseColour(Engine& engine, std::string_view six) {
  uint32_t value = 0;
  for (size_t i = 0; i < 6; ++i) {
    // Text shorter than six bytes supplies zero bytes here, which fail as non-hexadecimal digits.
    char c = i < six.size() ? six[i] : '\0';
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    else
      syntaxError(engine, scripttext::kBadColour);
    // Each digit moves the earlier ones up four bits: `ff8000` builds 0xFF8000.
    value = value << 4 | digit;
  }
  return value;
}

uint32_t readColourOperand(Engine& engine, std::string_view notColourTitle, std::string_view notColourMessage) {
  if (currentByte(engine) != '#') errorBox(engine, notColourTitle, notColourMessage);
  const ScriptText& t = engine.script.text;
  int32_t from = engine.script.position + 1;
  uint32_t colour = parseColour(engine, std::string_view(t.data() + from, static_cast<size_t>(t.size() - from)));
  // Moved only after parsing succeeds, so a bad digit is reported with the position still on the
  // `#`. Blanks behind the colour are left for the next reader.
  engine.script.position = from + 6;
  return colour;
}

void expectComma(Engine& engine) {
  skipBlanks(engine);
  if (currentByte(engine) != ',') syntaxError(engine, scripttext::kNoComma);
  ++engine.script.position;
}

// Blanks are consumed even when the answer is false, leaving the position on the byte that was not
// a comma.
bool readOptionalComma(Engine& engine) {
  skipBlanks(engine);
  if (currentByte(engine) != ',') return false;
  ++engine.script.position;
  return true;
}

}  // namespace zorv::engine
