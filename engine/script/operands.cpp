/*
 * Walks a command row's signature in step with the script text, so that each operand a handler
 * asks for is checked against the row and then read. A stack of frames holds the place in the
 * signature, one frame per open bracket. Each reading method calls settle() to reach the next
 * item, reads the operand, moves on with take() and ends in afterRead(). The same methods serve
 * the running engine, where there is no watch, and readOperands(), which lets the row alone drive
 * them and tells the watch what was read.
 */
#include "engine/script/operands.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/reader.h"
#include "engine/script/script_texts.h"

namespace zorv::engine {

namespace {

// The bytes that are an operand kind of their own; a table, as the statement loop asks for every
// operand of every statement.
constexpr std::array<bool, 256> kIsKind = [] {
  // `=` is left out on purpose: a keyword item is longer than one byte, so it has to go through
  // itemLength().
  std::array<bool, 256> t{};
  for (char c : std::string_view("nsl%$ctiamuprLeD?")) t[static_cast<uint8_t>(c)] = true;
  return t;
}();

bool isTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the item that starts at `at`: one kind, a keyword list, a bracketed part, or `^` and
// an item. 0 when the text there is no item.
size_t itemLength(std::string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const char c = s[at];
  if (c == '^') {
    size_t inner = itemLength(s, at + 1);
    return inner ? inner + 1 : 0;
  }
  if (c == '=') {
    // In "=on/off,n" the list ends at the comma, giving 7; a bare `=` gives 0, so an item that
    // passes has at least one byte after the sign.
    size_t end = at + 1;
    while (end < s.size() && std::string_view(",)]}|").find(s[end]) == std::string_view::npos) ++end;
    return end > at + 1 ? end - at : 0;
  }
  if (c == '(' || c == '[' || c == '{') {
    const char close = c == '(' ? ')' : (c == '[' ? ']' : '}');
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
      if (s[i] == '(' || s[i] == '[' || s[i] == '{') ++depth;
      if (s[i] == ')' || s[i] == ']' || s[i] == '}') {
        // Brackets of all three sorts share one depth, and only the outermost pair is compared:
        // "(n|s),n" gives 5, "(n]" gives 0.
        if (--depth == 0) return s[i] == close ? i + 1 - at : 0;
      }
    }
    return 0;
  }
  return kIsKind[static_cast<uint8_t>(c)] ? 1 : 0;
}

// The alternative `which` of a group (split at its own `|`), or nothing past its last.
std::optional<std::string_view> alternativeOf(std::string_view group, size_t which) {
  size_t from = 0, at = 0, index = 0;
  while (at < group.size()) {
    if (group[at] == '|') {
      if (index++ == which) return group.substr(from, at - from);
      from = ++at;
      continue;
    }
    // A bracketed part is stepped over whole, so its bars do not split this group: alternative 1
    // of "n|s,(c|l)" is "s,(c|l)". A comma is no item and counts as one byte.
    size_t n = itemLength(group, at);
    at += n ? n : 1;
  }
  if (index == which) return group.substr(from);
  return std::nullopt;
}

// Where the group's first `|` of its own lies at or after `from` (brackets counted), or its end.
size_t nextBar(std::string_view group, size_t from) {
  int depth = 0;
  for (size_t i = from; i < group.size(); ++i) {
    const char c = group[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (c == '|' && depth == 0) return i;
  }
  return group.size();
}

bool hasAlternatives(std::string_view group) { return nextBar(group, 0) < group.size(); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool keywordListHas(std::string_view list, std::string_view word) {
  // The leading `+` is a mark for canStart() and no part of the first word.
  if (!list.empty() && list[0] == '+') list.remove_prefix(1);
  while (!list.empty()) {
    size_t slash = list.find('/');
    // For the last word `slash` is npos and substr() takes the rest. Words are compared whole, so
    // "of" does not match "off".
    if (list.substr(0, slash) == word) return true;
    if (slash == std::string_view::npos) break;
    list.remove_prefix(slash + 1);
  }
  return false;
}


std::string describe(std::string_view alt) {
  const char c = alt.empty() ? ' ' : alt[0];
  switch (c) {
    case '%': return "a numeric variable";
    case '$': return "a string variable";
    case 'c': return "a colour";
    case 'l': return "a label";
    case 'n': return "a number";
    case '?': return "conditions";
    case 'L': return "a letter";
    case 't': return "a name";
    case 'e': return "effect operands";
    case 'D': return "an effect kind";
    // Only the list itself is shown: "=on/off,n" becomes "the word on/off".
    case '=': return std::string("the word ") + std::string(alt.substr(1, itemLength(alt, 0) - 1));
    case '(': return "one of several operands";
    case '[': return "an optional part";
    default: return "a string";
  }
}

// The kinds that are all read by readStringOperand() and differ only in what the watch is told.
bool isStringKind(char c) { return std::string_view("siamupr").find(c) != std::string_view::npos; }

}  // namespace

Operands::Operands(Engine& engine, const CommandRow& row, const OperandWatch* watch)
    : e_(engine), row_(row), watch_(watch) {
  if (!row.operands.empty()) push(row.operands, false, row.operandsChoose);
  // A command without operands is complete at once, so a watch that stops when everything is read
  // is served before the handler asks for anything.
  afterRead();
}

// A repeated part is not opened as a choice, because alternative() replaces the frame's text with
// the one chosen and the next round would have lost the others. A choice inside a repeat therefore
// sits in its own round brackets, which are opened afresh each round.
void Operands::push(std::string_view seq, bool repeat) { push(seq, repeat, !repeat && hasAlternatives(seq)); }

void Operands::push(std::string_view seq, bool repeat, bool choose) {
  if (depth_ == frames_.size()) errorBox(e_, title::kSyntax, "the operands of " + std::string(row_.word) + " nest too deep");
  // Written in place, field by field: a frame built aside and copied in costs a stalled load.
  Frame& f = frames_[depth_];
  f.setSeq(seq);
  f.at = 0;
  f.repeat = repeat;
  f.choose = choose;
  ++depth_;
}

// Moves to the next item that needs a decision or a read, consuming the commas and line breaks the
// signature asks for on the way. Each one consumed also advances `at`, so calling this again
// before the read, as next() followed by number() does, eats no second comma. For "n,(s|l)" after
// the number it takes the comma, opens the bracket and returns Alternatives.
Operands::Point Operands::settle() {
  for (;;) {
    if (depth_ == 0) return {Next::End, {}};
    Frame& f = frames_[depth_ - 1];
    if (f.choose) return {Next::Alternatives, f.seq()};
    if (f.at >= f.seq().size()) {
      // Left on the stack, since only more() can tell from the script whether another round
      // follows.
      if (f.repeat) return {Next::More, {}};
      --depth_;
      continue;
    }
    const char c = f.seq()[f.at];
    if (kIsKind[static_cast<uint8_t>(c)]) return {Next::Kind, f.seq().substr(f.at, 1)};
    if (c == ',') {
      expectComma(e_);
      ++f.at;
      continue;
    }
    if (c == '^') {
      skipBlanksAndLines(e_);
      ++f.at;
      continue;
    }
    const size_t n = itemLength(f.seq(), f.at);
    const std::string_view item = f.seq().substr(f.at, n);
    if (c == '(' || c == '{') {
      // The outer frame moves past the bracket before the inner one is opened, so it goes on
      // behind it once the inner one is dropped.
      f.at = static_cast<uint16_t>(f.at + n);
      push(item.substr(1, n - 2), c == '{');
      continue;
    }
    // An optional part is not entered here; optional() has to look at the script first.
    return {c == '[' ? Next::Optional : Next::Kind, item};
  }
}

Operands::Next Operands::next(OperandKind* kind) {
  const Point p = settle();
  if (kind && p.what == Next::Kind) *kind = static_cast<OperandKind>(p.item[0]);
  return p.what;
}

// An optional part nobody has asked about, an open choice and a repeat not yet ended by more() all
// count as unread, so a handler has to settle them even when the script leaves them out.
bool Operands::complete() const {
  for (uint8_t i = 0; i < depth_; ++i) {
    const Frame& f = frames_[i];
    if (f.choose || f.repeat || f.at < f.seq().size()) return false;
  }
  return true;
}

void Operands::finish() {
  if (!complete()) {
    errorBox(e_, title::kSyntax,
             "the command " + std::string(row_.word) + " stopped reading before the end of its operands");
  }
}

void Operands::afterRead() {
  // Thrown through the handler right after its last operand, so that none of its effects happen;
  // the position tells where the statement's operands end.
  if (watch_ && watch_->stopWhenRead && complete()) throw OperandsRead{e_.script.position};
}

// Reports a handler and a row that disagree about the operands, whatever the scenario wrote.
void Operands::mismatch(std::string_view asked, const Point& at) {
  std::string here = at.what == Next::End           ? "nothing more"
                     : at.what == Next::More        ? "the end of a repeated part"
                     : at.what == Next::Alternatives ? "a choice of operands"
                                                    : describe(at.item);
  errorBox(e_, title::kSyntax,
           "the command " + std::string(row_.word) + " reads " + std::string(asked) + " where its row has " + here);
}

void Operands::refuse(std::string_view title, std::string_view message) {
  const std::string text(message);
  // The message is used as a format only when it has a place for the command word; otherwise it is
  // shown as it stands.
  if (text.find("%s") == std::string::npos) errorBox(e_, title, text);
  errorBox(e_, title, formatMessage(text.c_str(), std::string(row_.word).c_str()));
}

void Operands::refuseOperand(std::string_view fallbackTitle, std::string_view fallbackMessage) {
  // The row may have its own words for this operand. `operand_` still counts the one being read,
  // because it moves on only after a successful read.
  if (row_.refusal) {
    if (const std::optional<Refusal> r = row_.refusal(operand_)) refuse(r->title, r->message);
  }
  errorBox(e_, fallbackTitle, fallbackMessage);
}

// Steps over the item just read. It has to come before afterRead(), which judges by `at` whether
// anything is left.
void Operands::take(char kind) {
  Frame& f = frames_[depth_ - 1];
  f.at = static_cast<uint16_t>(f.at + (kind == '=' ? itemLength(f.seq(), f.at) : 1));
}

OperandSeen Operands::begin(OperandKind kind) {
  skipBlanks(e_);
  OperandSeen s;
  s.kind = kind;
  s.start = e_.script.position;
  // Only strings and labels keep this flag; the other readers set it back to false.
  s.fromVariable = currentByte(e_) == '$';
  return s;
}

void Operands::seen(OperandSeen& s) {
  // The watch hears of the operand before the count moves on.
  if (watch_ && watch_->seen) watch_->seen(s);
  ++operand_;
}

// Reads a number and applies the row's value rule, but does not move through the signature:
// effect() and effectKind() read several numbers for a single item.
int32_t Operands::numberOperand(OperandKind kind) {
  if (!watch_) {
    // The engine alone: nothing to tell, the value rule to apply.
    const int32_t v = readNumberOperand(e_);
    if (row_.refuses) {
      if (std::optional<Refusal> r = row_.refuses(operand_, v)) refuse(r->title, r->message);
    }
    ++operand_;
    return v;
  }
  OperandSeen s = begin(kind);
  s.fromVariable = false;
  const char c = currentByte(e_);
  // Judged by the first byte before the reader moves past it: "-3" is written out, while "%5" or a
  // name is not.
  s.written = c == '-' || c == '+' || isDigit(c);
  s.number = readNumberOperand(e_);
  // A value that is not written out may differ once the scenario runs, so a watch can ask for the
  // rule to be applied to written numbers alone.
  if (row_.refuses && (!watch_ || !watch_->onlyWrittenValues || s.written)) {
    if (std::optional<Refusal> r = row_.refuses(operand_, s.number)) refuse(r->title, r->message);
  }
  seen(s);
  return s.number;
}

void Operands::stringOperand(OperandKind kind, OperandText& out) {
  if (!watch_) {
    readStringOperand(e_, out);
    ++operand_;
    return;
  }
  OperandSeen s = begin(kind);
  readStringOperand(e_, out);
  if (watch_) s.text = out.view();
  seen(s);
}

int32_t Operands::number() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'n') mismatch("a number", p);
  const int32_t v = numberOperand(OperandKind::Number);
  take('n');
  afterRead();
  return v;
}

void Operands::string(OperandText& out, OperandKind kind) {
  const Point p = settle();
  const char k = static_cast<char>(kind);
  // Asking for `s` accepts every string kind; asking for a particular kind needs exactly that one
  // in the row.
  if (p.what != Next::Kind || !isStringKind(p.item[0]) || (k != 's' && k != p.item[0])) mismatch(describe(std::string_view(&k, 1)), p);
  // The kind reported is the row's, so a handler that asks for a plain string on an `i` item still
  // has it seen as an image.
  stringOperand(static_cast<OperandKind>(p.item[0]), out);
  take(p.item[0]);
  afterRead();
}

void Operands::label(OperandText& out) {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'l') mismatch("a label", p);
  if (!watch_) {
    readLabelOperand(e_, out);
    ++operand_;
    take('l');
    return;
  }
  OperandSeen s = begin(OperandKind::Label);
  if (s.fromVariable && watch_ && watch_->onlyWrittenValues) {
    // What the variable will hold is not known before the run: only the index is read here.
    ++e_.script.position;
    // `out` stays empty in this case, so the caller gets no name to jump to; the index goes to the
    // watch in `number`.
    s.number = readVariableIndex(e_);
    out.clear();
  } else {
    readLabelOperand(e_, out);
    if (watch_) s.text = out.view();
  }
  seen(s);
  take('l');
  afterRead();
}

// Returns the variable's index and not its value: "%12" gives 12.
int32_t Operands::variable(OperandKind kind) {
  const Point p = settle();
  const char k = static_cast<char>(kind);
  if (p.what != Next::Kind || p.item[0] != k) mismatch(describe(std::string_view(&k, 1)), p);
  if (!watch_) {
    skipBlanks(e_);
    if (e_.script.text.data()[e_.script.position] != k) {
      refuseOperand(title::kSyntax, kind == OperandKind::NumVar ? "a numeric variable (%n) is due here"
                                                                 : "a string variable ($n) is due here");
    }
    ++e_.script.position;
    const int32_t index = readVariableIndex(e_);
    ++operand_;
    take(k);
    return index;
  }
  OperandSeen s = begin(kind);
  s.fromVariable = false;
  if (currentByte(e_) != k) {
    refuseOperand(title::kSyntax, kind == OperandKind::NumVar ? "a numeric variable (%n) is due here"
                                                               : "a string variable ($n) is due here");
  }
  ++e_.script.position;
  s.number = readVariableIndex(e_);
  seen(s);
  take(k);
  afterRead();
  return s.number;
}

uint32_t Operands::colour() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'c') mismatch("a colour", p);
  OperandSeen s = begin(OperandKind::Colour);
  s.fromVariable = false;
  // Checked ahead of the reader so that the row's own refusal can be shown when no colour begins
  // here.
  if (currentByte(e_) != '#') refuseOperand(title::kSyntax, scripttext::kBadColour);
  const uint32_t rgb = readColourOperand(e_, title::kSyntax, scripttext::kBadColour);
  s.number = static_cast<int32_t>(rgb);
  seen(s);
  take('c');
  afterRead();
  return rgb;
}

void Operands::name(OperandText& out) {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 't') mismatch("a name", p);
  OperandSeen s = begin(OperandKind::Name);
  s.fromVariable = false;
  readToken(e_, out);
  // An empty token means that no name begins here.
  if (out.empty()) refuseOperand(title::kSyntax, "a name is due here");
  if (watch_) s.text = out.view();
  seen(s);
  take('t');
  afterRead();
}

char Operands::letter() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'L') mismatch("a letter", p);
  OperandSeen s = begin(OperandKind::Letter);
  s.fromVariable = false;
  const char c = currentByte(e_);
  // At a line end the result is '\0' and nothing is consumed, yet the operand still counts as
  // read.
  char letter = '\0';
  // A line end is not taken, any other byte is.
  if (c != '\0' && c != '\n') {
    letter = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    ++e_.script.position;
  }
  if (watch_ && letter) s.text = std::string(1, letter);
  seen(s);
  take('L');
  afterRead();
  return letter;
}

void Operands::keyword(OperandText& out) {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != '=') mismatch("a keyword", p);
  const std::string_view list = p.item.substr(1);
  OperandSeen s = begin(OperandKind::Keyword);
  s.fromVariable = false;
  readToken(e_, out);
  if (!keywordListHas(list, out.view())) {
    // `list` has at least one byte, as itemLength() accepts no bare `=`.
    std::string words(list.substr(list[0] == '+' ? 1 : 0));
    for (char& c : words) c = c == '/' ? ' ' : c;
    refuseOperand(title::kSyntax, "one of these words is due here: " + words);
  }
  if (watch_) s.text = out.view();
  seen(s);
  take('=');
  afterRead();
}

EffectOperands Operands::effect() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'e') mismatch("effect operands", p);
  EffectOperands r;
  r.number = numberOperand(OperandKind::Effect);
  // One `e` item covers one to three operands: "10" is a number alone, "10,500" adds a duration
  // and sets `direct`, and a second comma brings the mask. Each is counted and reported
  // separately, while the signature moves on once, at the end.
  if (readOptionalComma(e_)) {
    r.direct = true;
    r.duration = numberOperand(OperandKind::Number);
    if (readOptionalComma(e_)) stringOperand(OperandKind::Image, r.mask.emplace());
  }
  take('e');
  afterRead();
  return r;
}

EffectOperands Operands::effectKind() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != 'D') mismatch("an effect kind", p);
  EffectOperands r;
  r.number = numberOperand(OperandKind::EffectKind);
  // Here the number decides what must follow: 1 stands alone, any other needs a duration, and 15
  // and 18 need a mask as well. A missing comma is an error, unlike in effect().
  if (r.number != 1) {
    expectComma(e_);
    r.direct = true;
    r.duration = numberOperand(OperandKind::Number);
    if (r.number == 15 || r.number == 18) {
      expectComma(e_);
      stringOperand(OperandKind::Image, r.mask.emplace());
    }
  }
  take('D');
  afterRead();
  return r;
}

void Operands::conditions() {
  const Point p = settle();
  if (p.what != Next::Kind || p.item[0] != '?') mismatch("conditions", p);
  OperandSeen s = begin(OperandKind::Conditions);
  s.fromVariable = false;
  // The handler evaluates the conditions itself; a reader that does not run them reads them here.
  if (watch_) readConditionsOnly(e_);
  seen(s);
  take('?');
  afterRead();
}

// Picks the first alternative that can start at the current byte, so their order in the row
// matters: for "n|s" a bare word counts as a number, since both kinds accept one. For "c|s" an
// opening quote fails `c` and gives 1.
size_t Operands::alternative() {
  const Point p = settle();
  if (p.what != Next::Alternatives) mismatch("a choice of operands", p);
  Frame& f = frames_[depth_ - 1];
  skipBlanks(e_);
  // The alternatives in one pass over the group, split at its own `|`.
  for (size_t from = 0, index = 0; from <= f.seq().size(); ++index) {
    const size_t bar = nextBar(f.seq(), from);
    const std::string_view alt = f.seq().substr(from, bar - from);
    if (canStart(alt, e_.script.position)) {
      // The frame now holds the chosen alternative alone, and the next settle() starts at its
      // first item.
      f.setSeq(alt);
      f.at = 0;
      f.choose = false;
      afterRead();
      return index;
    }
    from = bar + 1;
  }
  std::string expected;
  for (size_t i = 0; std::optional<std::string_view> alt = alternativeOf(f.seq(), i); ++i) {
    expected += (expected.empty() ? "" : " or ") + describe(*alt);
  }
  refuseOperand(title::kSyntax, "the operand here is none of: " + expected);
}

bool Operands::optional() {
  const Point p = settle();
  if (p.what != Next::Optional) mismatch("an optional part", p);
  Frame& f = frames_[depth_ - 1];
  f.at = static_cast<uint16_t>(f.at + p.item.size());
  std::string_view inner = p.item.substr(1, p.item.size() - 2);
  bool present;
  // In "[,n]" the comma itself decides: "5,7" has the part and the comma is consumed, "5" does
  // not. Without a leading comma, the first item has to be able to start here.
  if (!inner.empty() && inner[0] == ',') {
    present = readOptionalComma(e_);
    inner.remove_prefix(1);
  } else {
    present = canStart(inner, e_.script.position);
  }
  // The comma was taken above and cut from `inner`, so settle() does not ask for it again.
  if (present) push(inner, false);
  afterRead();
  return present;
}

bool Operands::more() {
  const Point p = settle();
  if (p.what != Next::More) mismatch("a repeated part", p);
  // A comma after the part means another round. It is not written in the signature, and the same
  // frame is read again from its start.
  if (readOptionalComma(e_)) {
    frames_[depth_ - 1].at = 0;
    return true;
  }
  --depth_;
  afterRead();
  return false;
}

// Whether the first item of `s` can start at `at` (blanks before it skipped; nothing consumed).
bool Operands::canStart(std::string_view s, int32_t at) const {
  if (s.empty()) return true;
  // A comma starts no operand; optional() removes its leading one before asking.
  if (s[0] == ',') return false;
  const char* p = e_.script.text.data();
  std::string_view it = s.substr(0, itemLength(s, 0));
  while (!it.empty() && it[0] == '^') {
    it.remove_prefix(1);
    while (isBlank(p[at]) || p[at] == '\n') ++at;
  }
  while (isBlank(p[at])) ++at;
  const char c = p[at];
  if (it.empty()) return true;
  switch (it[0]) {
    case '(':
      for (size_t i = 0; std::optional<std::string_view> alt = alternativeOf(it.substr(1, it.size() - 2), i); ++i) {
        if (canStart(*alt, at)) return true;
      }
      return false;
    case '[':
    case '{': {
      std::string_view inner = it.substr(1, it.size() - 2);
      // Only the first item inside is tried; the comma of an optional part is stepped over without
      // being looked for.
      return canStart(inner[0] == ',' ? inner.substr(1) : inner, at);
    }
    case '=': {
      std::string word;
      // The word is collected whole and in lower case, so "OFF" matches "off" but "off2" does not.
      for (int32_t i = at; isTokenStart(p[i]) || (i > at && isDigit(p[i])); ++i) {
        word += static_cast<char>(p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 32 : p[i]);
      }
      // `=+`: every word here is meant as one of the keywords.
      if (it.size() > 1 && it[1] == '+') return isTokenStart(c);
      return keywordListHas(it.substr(1), word);
    }
    case '%':
    case '$':
      return c == it[0];
    case 'c':
      return c == '#';
    case 'l':
      return c == '*' || c == '$' || c == '"';
    case 'n':
    case 'e':
    case 'D':
      // A letter or underscore passes too, because a number may be given by name.
      return c == '%' || c == '+' || c == '-' || isDigit(c) || isTokenStart(c);
    case 't':
      return isTokenStart(c);
    case 'L':
      return c != '\0' && c != '\n';
    case '?':
      return true;
    default:  // the string kinds
      return c == '$' || c == '"' || isTokenStart(c);
  }
}

void readOperands(Engine& engine, const CommandRow& row, const OperandWatch& watch) {
  Operands op(engine, row, &watch);
  // One buffer serves every text operand, as the values matter only to the watch, which gets its
  // own copy.
  OperandText text;
  for (;;) {
    OperandKind kind = OperandKind::Number;
    switch (op.next(&kind)) {
      case Operands::Next::End: return;
      case Operands::Next::Alternatives: op.alternative(); break;
      case Operands::Next::Optional: op.optional(); break;
      case Operands::Next::More: op.more(); break;
      case Operands::Next::Kind:
        switch (kind) {
          case OperandKind::Number: op.number(); break;
          case OperandKind::Label: op.label(text); break;
          case OperandKind::NumVar:
          case OperandKind::StrVar: op.variable(kind); break;
          case OperandKind::Colour: op.colour(); break;
          case OperandKind::Name: op.name(text); break;
          case OperandKind::Letter: op.letter(); break;
          case OperandKind::Keyword: op.keyword(text); break;
          case OperandKind::Effect: op.effect(); break;
          case OperandKind::EffectKind: op.effectKind(); break;
          case OperandKind::Conditions: op.conditions(); break;
          // All string kinds end here, with the row's kind passed on so that string() finds them
          // matching.
          default: op.string(text, kind); break;
        }
        break;
    }
  }
}

std::optional<std::string> signatureProblem(std::string_view signature) {
  size_t at = 0;
  bool wantItem = true;
  while (at < signature.size()) {
    const char c = signature[at];
    if (c == ',' || c == '|') {
      // In "n,,s" the second comma is reported at 2. A bar may follow a bar or open the text, as
      // only commas are checked here.
      if (wantItem && c == ',') return "a comma with no operand before it at " + std::to_string(at);
      wantItem = true;
      ++at;
      continue;
    }
    const size_t n = itemLength(signature, at);
    if (n == 0) return "no operand kind at " + std::to_string(at) + ": '" + std::string(1, c) + "'";
    if (c == '(' || c == '[' || c == '{') {
      std::string_view inner = signature.substr(at + 1, n - 2);
      // A comma may open an optional part, since optional() reads it as the sign that the part is
      // there.
      if (c == '[' && !inner.empty() && inner[0] == ',') inner.remove_prefix(1);
      if (inner.empty()) return "an empty bracket at " + std::to_string(at);
      // Positions in a problem found inside a bracket count from the start of that bracket's
      // content.
      if (auto problem = signatureProblem(inner)) return problem;
    }
    wantItem = false;
    at += n;
  }
  // Catches a trailing comma or bar, such as "n,"; an empty signature is valid and means no
  // operands.
  if (wantItem && !signature.empty()) return std::string("the signature ends where an operand is due");
  return std::nullopt;
}

}  // namespace zorv::engine
