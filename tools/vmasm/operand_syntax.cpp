/*
 * Converts operands between text and the 32-bit word that holds a mode in its low 4 bits and a
 * signed value above them. Parsing tries raw words first, then variables, then numbers, and all
 * but raw words go through encodeOperand. Formatting parses its own text again and falls back to a
 * raw word if the result differs, so the text it gives always stands for the word it was given.
 */
#include "tools/vmasm/operand_syntax.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zorv::vmasm {

namespace {

// The 28 bits left beside the mode hold signed values from -2^27 to 2^27 - 1.
constexpr int32_t kMinValue = -(1 << 27);
constexpr int32_t kMaxValue = (1 << 27) - 1;

// The variable forms: prefix, mode, largest index (-1: any 28-bit value), and for fields the
// closing bracket.
struct VariableForm {
  std::string_view prefix;
  unsigned mode;
  int32_t maxIndex;
  bool bracket;
};

// Longer prefixes first, so that "root.l" is not taken for "R".
constexpr VariableForm kVariables[] = {
    {"root.l", 6, 15, false},  {"target.l", 7, 15, false}, {"parent.l", 8, 15, false},
    {"g", 4, 4095, false},     {"l", 5, 15, false},        {"A[", 9, kMaxValue, true},
    {"B[", 10, kMaxValue, true}, {"C[", 11, kMaxValue, true}, {"D[", 12, kMaxValue, true},
    {"R1[", 13, kMaxValue, true}, {"R2[", 14, kMaxValue, true}, {"R3[", 15, kMaxValue, true},
};

// Indexed by mode; mode 0 is a plain integer.
constexpr int kFractionBits[] = {0, 24, 16, 8};

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

ParsedOperand fail(std::string message) { return ParsedOperand{0, std::move(message)}; }

// Returns nothing when the text is no number at all, and an error when it is one that cannot be
// encoded. 5q8 is 5 * 256 = 1280 in mode 3, so the word is 1280 * 16 + 3 = 20483.
std::optional<ParsedOperand> parseNumber(std::string_view text) {
  unsigned mode = 0;
  std::string_view body = text;
  size_t q = body.find('q');
  if (q != std::string_view::npos && body.substr(0, 2) != "0x" && body.substr(0, 3) != "-0x") {
    std::string_view bits = body.substr(q + 1);
    body = body.substr(0, q);
    if (bits == "24") mode = 1;
    else if (bits == "16") mode = 2;
    else if (bits == "8") mode = 3;
    else return fail("fixed-point suffix must be q24, q16 or q8: " + std::string(text));
  }
  bool fractional = body.find('.') != std::string_view::npos;
  if (!fractional && mode == 0) {
    auto v = parseInteger(body);
    if (!v) return std::nullopt;
    if (*v < kMinValue || *v > kMaxValue) return fail("integer out of range (-134217728 to 134217727): " + std::string(text));
    return ParsedOperand{encodeOperand(0, static_cast<int32_t>(*v)), {}};
  }
  // A decimal number: digits, one point, digits.
  std::string_view digits = body.substr(body.size() && body[0] == '-' ? 1 : 0);
  size_t dot = digits.find('.');
  std::string_view whole = digits.substr(0, dot), frac = dot == std::string_view::npos ? "" : digits.substr(dot + 1);
  // Checked by hand because strtod also takes exponents: 1.5e3 is refused here. One side of the
  // point may be empty, as in .5, but not both.
  if ((!whole.empty() && !isDigits(whole)) || (!frac.empty() && !isDigits(frac)) || (whole.empty() && frac.empty()))
    return std::nullopt;
  double value = std::strtod(std::string(body).c_str(), nullptr);
  if (mode == 0) {
    // The most precise mode that still holds the value.
    mode = 1;
    while (mode < 3 && std::fabs(value) * std::ldexp(1.0, kFractionBits[mode]) > kMaxValue) ++mode;
  }
  // Rounds to the nearest step: 0.1q8 is 25.6 steps and becomes 26.
  double scaled = std::nearbyint(value * std::ldexp(1.0, kFractionBits[mode]));
  if (scaled < kMinValue || scaled > kMaxValue) return fail("fixed-point value out of range: " + std::string(text));
  return ParsedOperand{encodeOperand(mode, static_cast<int32_t>(scaled)), {}};
}

}  // namespace

uint32_t encodeOperand(unsigned mode, int32_t v) {
  int64_t w = static_cast<int64_t>(v) * 16;
  // Adding the mode to a negative multiple of 16 would make division by 16 round to the next value
  // up. For -1 in mode 3, -16 + 3 = -13 would read back as 0; -32 + 3 = -29 reads back as -1 and
  // still has 3 in its low bits.
  if (v < 0 && mode != 0) w -= 16;
  return static_cast<uint32_t>(static_cast<int32_t>(w)) + mode;
}

// Accepts an optional minus and decimal or 0x digits. The result is wider than 32 bits so that
// callers can apply their own signed or unsigned range.
std::optional<int64_t> parseInteger(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view s = text.substr(negative ? 1 : 0);
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s = s.substr(2);
  }
  if (s.empty() || s.size() > 16) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = v * base + d;
    // Stopping here keeps v far from overflow in the next multiplication.
    if (v > (int64_t{1} << 40)) return std::nullopt;
  }
  return negative ? -v : v;
}

// Three outcomes: nothing means the text has no operand form and may be a name; a filled error
// means it has the form but is wrong; otherwise word is valid. Callers must look at error before
// they use word.
std::optional<ParsedOperand> parseOperandForm(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '@') {
    auto v = parseInteger(text.substr(1));
    if (!v || *v < INT32_MIN || *v > UINT32_MAX) return fail("raw operand word must be a 32-bit number: " + std::string(text));
    return ParsedOperand{static_cast<uint32_t>(*v), {}};
  }
  for (const VariableForm& f : kVariables) {
    if (text.substr(0, f.prefix.size()) != f.prefix) continue;
    std::string_view index = text.substr(f.prefix.size());
    if (f.bracket) {
      if (index.empty() || index.back() != ']') return fail("missing ] in " + std::string(text));
      index.remove_suffix(1);
    }
    if (!isDigits(index)) {
      // A bracket cannot occur in a name, so this is an error at once, whereas g or l without
      // digits after it may begin a name.
      if (f.bracket) return fail("field number must be a number: " + std::string(text));
      continue;  // not this form (a name that starts like one)
    }
    // The digits may be too many for parseInteger, which then gives nothing and is reported as out
    // of range too.
    auto v = parseInteger(index);
    if (!v || *v > f.maxIndex)
      return fail(std::string(f.maxIndex == 15 ? "local index must be 0 to 15: " : f.maxIndex == 4095
                                  ? "register index must be 0 to 4095: " : "field number out of range: ") +
                  std::string(text));
    return ParsedOperand{encodeOperand(f.mode, static_cast<int32_t>(*v)), {}};
  }
  if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '.') return parseNumber(text);
  return std::nullopt;
}

std::string formatOperand(uint32_t word) {
  unsigned mode = word & 15;
  int32_t v = static_cast<int32_t>(word) / 16;
  std::string text;
  char buf[64];
  if (mode == 0) {
    text = std::to_string(v);
  } else if (mode <= 3) {
    // v / 2^k has at most k decimals, all printed exactly; trailing zeros are dropped.
    double value = std::ldexp(static_cast<double>(v), -kFractionBits[mode]);
    std::snprintf(buf, sizeof buf, "%.*f", kFractionBits[mode], value);
    text = buf;
    while (text.back() == '0') text.pop_back();
    // Keeps a digit after the point, so a whole number prints as 2.0q16.
    if (text.back() == '.') text += '0';
    text += "q" + std::to_string(kFractionBits[mode]);
  } else {
    for (const VariableForm& f : kVariables) {
      if (f.mode != mode) continue;
      text = std::string(f.prefix) + std::to_string(v) + (f.bracket ? "]" : "");
      break;
    }
  }
  auto back = parseOperandForm(text);
  // Some words have no plain spelling. 0xFFFFFFF1 is mode 1 with -15 / 16 = 0, prints as 0.0q24
  // and reads back as 1, so it is written @0xFFFFFFF1.
  if (!back || !back->error.empty() || back->word != word) {
    std::snprintf(buf, sizeof buf, "@0x%08X", word);
    return buf;
  }
  return text;
}

}  // namespace zorv::vmasm
