/*
 * Walks a signature and the scenario text side by side: the signature says which reader comes
 * next, and that reader moves the ScriptPosition and hands its result to the callback. A call
 * enters at group, which picks an alternative by lookahead; sequence then takes the items in
 * order, and item sends brackets back to group or sequence and plain letters to kind. itemLength
 * decides where an item ends for splitting, reading, lookahead and checking alike, so a new
 * notation starts there. The reading side takes the signature as well formed, which is what
 * signatureProblem tests.
 */
#include "engine/script/operand_signature.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/script/reader.h"

namespace zorv::engine {

namespace {

// These letters are the values of OperandKind, which item casts straight to the enum. `=` is left
// out because a word list follows it and itemLength measures that separately.
constexpr std::string_view kKinds = "nsl%$ctiamuprLeD?";

bool isTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the item that starts at `at`: one kind, a keyword list, a bracketed part, or `^` and
// an item. 0 when the text there is no item.
size_t itemLength(std::string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const char c = s[at];
  // The prefix counts with its item, so `^n` is 2 long; a `^` with nothing valid behind it is no
  // item.
  if (c == '^') {
    size_t inner = itemLength(s, at + 1);
    return inner ? inner + 1 : 0;
  }
  // A word list runs up to the next separator or closing bracket: in `=on/off,n` it is 7 long,
  // sign included. A bare `=` gives 0.
  if (c == '=') {
    size_t end = at + 1;
    while (end < s.size() && std::string_view(",)]}|").find(s[end]) == std::string_view::npos) ++end;
    return end > at + 1 ? end - at : 0;
  }
  if (c == '(' || c == '[' || c == '{') {
    const char close = c == '(' ? ')' : (c == '[' ? ']' : '}');
    // One depth serves the three bracket kinds, and the closing bracket that brings it back to 0
    // has to match the opening one: `[,n]` is 4 long, `[n)` is no item.
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
      if (s[i] == '(' || s[i] == '[' || s[i] == '{') ++depth;
      if (s[i] == ')' || s[i] == ']' || s[i] == '}') {
        if (--depth == 0) return s[i] == close ? i + 1 - at : 0;
      }
    }
    return 0;
  }
  return kKinds.find(c) != std::string_view::npos ? 1 : 0;
}

// The alternatives of a group, split at its own `|`.
std::vector<std::string_view> alternativesOf(std::string_view group) {
  // Stepping over whole items keeps a `|` inside brackets with its bracket: `n|(s|l)` splits into
  // `n` and `(s|l)`. Commas have length 0 and are stepped over singly, so the loop advances. A
  // group without `|` comes back as one alternative, even when empty.
  std::vector<std::string_view> out;
  size_t from = 0, at = 0;
  while (at < group.size()) {
    if (group[at] == '|') {
      out.push_back(group.substr(from, at - from));
      from = ++at;
      continue;
    }
    size_t n = itemLength(group, at);
    at += n ? n : 1;
  }
  out.push_back(group.substr(from));
  return out;
}

// Compares whole words between the slashes, so `of` is not found in `on/off`. At the last word
// find gives npos, and substr then takes the rest.
bool keywordListHas(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    size_t slash = list.find('/');
    if (list.substr(0, slash) == word) return true;
    if (slash == std::string_view::npos) break;
    list.remove_prefix(slash + 1);
  }
  return false;
}

// Holds the engine and the callback by reference, so it must not outlive the call that made it.
class SignatureReader {
 public:
  SignatureReader(Engine& e, const std::function<void(const OperandSeen&)>& seen) : e_(e), seen_(seen) {}

  void group(std::string_view g) {
    const std::vector<std::string_view> alts = alternativesOf(g);
    // A lone alternative is read without lookahead, so a wrong operand gets the specific report of
    // its own reader.
    if (alts.size() == 1) return sequence(alts[0]);
    // The first alternative that can start here wins and there is no way back, so their order
    // matters: with `n|s` a bare word is taken as a numeric alias, and an unknown one ends in the
    // number reader's error although `s` might have read it.
    for (std::string_view alt : alts) {
      if (canStart(alt)) return sequence(alt);
    }
    std::string expected;
    for (std::string_view alt : alts) expected += (expected.empty() ? "" : " or ") + describe(alt);
    errorBox(e_, title::kSyntax, "the operand here is none of: " + expected);
  }

 private:
  // A comma in the signature demands one in the text. Choices are split in group alone, so a
  // choice within `[ ]` or `{ }` needs its own parentheses, as in `[(n|s)]`.
  void sequence(std::string_view s) {
    size_t at = 0;
    while (at < s.size()) {
      if (s[at] == ',') {
        expectComma(e_);
        ++at;
        continue;
      }
      size_t n = itemLength(s, at);
      item(s.substr(at, n));
      at += n;
    }
  }

  void item(std::string_view it) {
    switch (it[0]) {
      case '^':
        skipBlanksAndLines(e_);
        return item(it.substr(1));
      case '(':
        return group(it.substr(1, it.size() - 2));
      case '[': {
        std::string_view inner = it.substr(1, it.size() - 2);
        // With a leading comma the text's comma decides: once it is consumed, the rest of the part
        // is mandatory. Without one, lookahead decides whether the part is there.
        if (!inner.empty() && inner[0] == ',') {
          if (readOptionalComma(e_)) sequence(inner.substr(1));
        } else if (canStart(inner)) {
          sequence(inner);
        }
        return;
      }
      case '{': {
        std::string_view inner = it.substr(1, it.size() - 2);
        // The content is read at least once, and a comma behind it commits to another round: `{n}`
        // on `1,2,3` calls seen three times.
        do {
          sequence(inner);
        } while (readOptionalComma(e_));
        return;
      }
      case '=':
        return keyword(it.substr(1));
      default:
        return kind(static_cast<OperandKind>(it[0]));
    }
  }

  // Blanks go first so that start is the operand's own first byte. The `$` test suits strings and
  // labels; the kinds for which the sign means something else reset the flag.
  OperandSeen begin(OperandKind k) {
    skipBlanks(e_);
    OperandSeen s;
    s.kind = k;
    s.start = e_.script.position;
    s.fromVariable = currentByte(e_) == '$';
    return s;
  }

  void number(OperandKind k) {
    OperandSeen s = begin(k);
    s.fromVariable = false;
    s.number = readNumberOperand(e_);
    seen_(s);
  }

  void string(OperandKind k) {
    OperandSeen s = begin(k);
    OperandText text;
    readStringOperand(e_, text);
    // Copied into the std::string of the result, since the buffer ends with this method.
    s.text = text.view();
    seen_(s);
  }

  void kind(OperandKind k) {
    switch (k) {
      case OperandKind::Number:
        return number(k);
      case OperandKind::String:
      case OperandKind::Image:
      case OperandKind::Sound:
      case OperandKind::Movie:
      case OperandKind::Cursor:
      case OperandKind::Plugin:
      case OperandKind::Archive:
        return string(k);
      case OperandKind::Label: {
        OperandSeen s = begin(k);
        if (s.fromVariable) {
          // What the variable will hold is not known before the run: only the index is read here.
          ++e_.script.position;
          s.number = readVariableIndex(e_);
          return seen_(s);
        }
        OperandText name;
        readLabelOperand(e_, name);
        s.text = name.view();
        return seen_(s);
      }
      case OperandKind::NumVar:
      case OperandKind::StrVar: {
        OperandSeen s = begin(k);
        s.fromVariable = false;
        // The enum values are the sign characters themselves, so one comparison serves both kinds.
        if (currentByte(e_) != static_cast<char>(k)) {
          errorBox(e_, title::kSyntax, k == OperandKind::NumVar ? "a numeric variable (%n) is due here"
                                                                : "a string variable ($n) is due here");
        }
        ++e_.script.position;
        s.number = readVariableIndex(e_);
        return seen_(s);
      }
      case OperandKind::Colour: {
        OperandSeen s = begin(k);
        s.number = static_cast<int32_t>(readColourOperand(e_, title::kSyntax, "a colour (#rrggbb) is due here"));
        return seen_(s);
      }
      case OperandKind::Name: {
        OperandSeen s = begin(k);
        OperandText name;
        readToken(e_, name);
        // readToken accepts an empty token, so the missing name has to be caught here.
        if (name.view().empty()) errorBox(e_, title::kSyntax, "a name is due here");
        s.text = name.view();
        return seen_(s);
      }
      case OperandKind::Letter: {
        OperandSeen s = begin(k);
        const char c = currentByte(e_);
        // As the layer commands read it: a line end is not taken, any other byte is.
        if (c != '\0' && c != '\n') {
          s.text = std::string(1, static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
          ++e_.script.position;
        }
        return seen_(s);
      }
      // One `e` can report up to three operands: `5` gives one, `5,300` two, and `5,300,"x"`
      // three, the last as an Image.
      case OperandKind::Effect:
        number(OperandKind::Effect);
        if (readOptionalComma(e_)) {
          number(OperandKind::Number);
          if (readOptionalComma(e_)) string(OperandKind::Image);
        }
        return;
      case OperandKind::EffectKind: {
        OperandSeen s = begin(k);
        s.number = readNumberOperand(e_);
        seen_(s);
        // The value read decides what follows: 1 stands alone, any other number needs a comma and
        // a second number, and 15 and 18 need an image as well. So `10,500` makes two calls to
        // seen and `15,500,"x"` three.
        if (s.number == 1) return;
        expectComma(e_);
        number(OperandKind::Number);
        if (s.number == 15 || s.number == 18) {
          expectComma(e_);
          string(OperandKind::Image);
        }
        return;
      }
      case OperandKind::Conditions: {
        OperandSeen s = begin(k);
        readConditionsOnly(e_);
        return seen_(s);
      }
      // Not reached from item, which sends `=` to keyword with its word list.
      case OperandKind::Keyword:
        return;
    }
  }

  // readToken lower-cases the word, so the words in a signature must be written in lower case to
  // match.
  void keyword(std::string_view list) {
    OperandSeen s = begin(OperandKind::Keyword);
    OperandText word;
    readToken(e_, word);
    if (!keywordListHas(list, word.view())) {
      std::string words(list);
      for (char& c : words) c = c == '/' ? ' ' : c;
      errorBox(e_, title::kSyntax, "one of these words is due here: " + words);
    }
    s.text = word.view();
    seen_(s);
  }

  // Whether the first item of `s` can start at the ScriptPosition (after blanks; nothing consumed).
  bool canStart(std::string_view s) {
    // An empty alternative fits anywhere and reads nothing, so it belongs last in a group; placed
    // earlier it would hide those behind it.
    if (s.empty()) return true;
    if (s[0] == ',') return false;
    const char* p = e_.script.text.data();
    int32_t at = e_.script.position;
    // Judges by the first item alone, on a local position. The line ends that a `^` allows are
    // skipped in that copy, so a failed test leaves the ScriptPosition where it was.
    std::string_view it = s.substr(0, itemLength(s, 0));
    while (!it.empty() && it[0] == '^') {
      it.remove_prefix(1);
      while (p[at] == ' ' || p[at] == '\t' || p[at] == '\n') ++at;
    }
    while (p[at] == ' ' || p[at] == '\t') ++at;
    const char c = p[at];
    if (it.empty()) return true;
    switch (it[0]) {
      case '(':
        // Tested from the advanced position, so that line ends skipped for a `^` before the
        // bracket count for its alternatives too.
        for (std::string_view alt : alternativesOf(it.substr(1, it.size() - 2))) {
          if (canStartAt(alt, at)) return true;
        }
        return false;
      case '[':
      case '{': {
        std::string_view inner = it.substr(1, it.size() - 2);
        return canStartAt(inner[0] == ',' ? inner.substr(1) : inner, at);
      }
      case '=': {
        std::string word;
        // Gathers a word by readToken's rule without consuming it. The whole word is compared, so
        // `offset` does not pass for `off`.
        for (int32_t i = at; isTokenStart(p[i]) || (i > at && isDigit(p[i])); ++i) {
          word += static_cast<char>(p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 32 : p[i]);
        }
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
        // A letter or `_` may begin a numeric alias; whether the alias exists is found out when
        // the operand is read.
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

  // canStart looks from the ScriptPosition, so it is moved for the test and put back whatever the
  // answer.
  bool canStartAt(std::string_view s, int32_t at) {
    const int32_t saved = e_.script.position;
    e_.script.position = at;
    const bool fits = canStart(s);
    e_.script.position = saved;
    return fits;
  }

  static std::string describe(std::string_view alt) {
    const char c = alt.empty() ? ' ' : alt[0];
    switch (c) {
      case '%': return "a numeric variable";
      case '$': return "a string variable";
      case 'c': return "a colour";
      case 'l': return "a label";
      case 'n': return "a number";
      // Cuts the `=` and whatever follows the list: `=on/off,n` is shown as `the word on/off`.
      case '=': return std::string("the word ") + std::string(alt.substr(1, itemLength(alt, 0) - 1));
      default: return "a string";
    }
  }

  Engine& e_;
  const std::function<void(const OperandSeen&)>& seen_;
};

}  // namespace

void readBySignature(Engine& engine, std::string_view signature, const std::function<void(const OperandSeen&)>& seen) {
  // A command without operands leaves the ScriptPosition untouched. Otherwise the whole signature
  // is one group, so it may have a `|` at its top level.
  if (signature.empty()) return;
  SignatureReader(engine, seen).group(signature);
}

std::optional<std::string> signatureProblem(std::string_view signature) {
  size_t at = 0;
  // True at the start and after each `,` or `|`. A comma then is an error, as in `,n`, while a `|`
  // passes because an alternative may be empty; the end is an error too, as in `n,`.
  bool wantItem = true;
  while (at < signature.size()) {
    const char c = signature[at];
    if (c == ',' || c == '|') {
      if (wantItem && c == ',') return "a comma with no operand before it at " + std::to_string(at);
      wantItem = true;
      ++at;
      continue;
    }
    const size_t n = itemLength(signature, at);
    if (n == 0) return "no operand kind at " + std::to_string(at) + ": '" + std::string(1, c) + "'";
    if (c == '(' || c == '[' || c == '{') {
      std::string_view inner = signature.substr(at + 1, n - 2);
      // An optional part may open with a comma, which is dropped here so the recursive check does
      // not reject it.
      if (c == '[' && !inner.empty() && inner[0] == ',') inner.remove_prefix(1);
      if (inner.empty()) return "an empty bracket at " + std::to_string(at);
      // itemLength only balances the brackets, so their content is checked here. A position in a
      // nested report counts from the start of that content: the `x` in `n,[,x]` is reported at 0.
      if (auto problem = signatureProblem(inner)) return problem;
    }
    wantItem = false;
    at += n;
  }
  // The empty signature is well formed, though no item was seen.
  if (wantItem && !signature.empty()) return std::string("the signature ends where an operand is due");
  return std::nullopt;
}

}  // namespace zorv::engine
