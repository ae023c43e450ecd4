/*
 * Turns assembler source into program bytes in two passes. The first cuts the source into lines,
 * gives each accepted statement its size in words and binds labels to word addresses. The second,
 * run only when no error was found, encodes the operands, so a line can use a label or .equ name
 * defined further down. In between, the string literals of S operands are gathered into a pool
 * behind the code, which needs the code's final size. Errors pile up with their line numbers
 * instead of stopping the work, and a result with errors carries no bytes.
 */
#include "tools/vmasm/assembler.h"

#include <cctype>
#include <set>

#include "common/sjis.h"
#include "player/vm/instruction_set.h"
#include "player/vm/program_image.h"
#include "tools/vmasm/mnemonics.h"
#include "tools/vmasm/operand_syntax.h"

namespace zorv::vmasm {

namespace {

using player::instructionSet;
using player::Layout;

// Words holds raw 32-bit values (.word) and Operands holds values in the operand encoding (.ops):
// the number 5 becomes the word 5 in the first and 80 in the second.
enum class Kind { Instruction, Words, Operands, String };

// One line's code or data as the first pass leaves it for the second. The words field fixes the
// addresses of all that follows, so it must equal the number of words that run() later emits for
// the statement.
struct Statement {
  int line = 0;
  Kind kind = Kind::Instruction;
  int opcode = 0;
  uint32_t extra = 0;
  // As long as args for an instruction, because run() reads letters[i] and args[i] together; the
  // other kinds leave it empty.
  std::string letters;  // operand letters of an instruction, one per argument
  std::vector<std::string> args;
  std::string data;  // the bytes of .string
  uint32_t address = 0;
  uint32_t words = 0;
};

// The cast is needed because bytes of UTF-8 text can be negative as char, which std::isalpha does
// not accept.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool isIdentifier(std::string_view s) {
  if (s.empty() || !isIdentStart(s[0])) return false;
  for (char c : s)
    if (!isIdentChar(c)) return false;
  return true;
}

class Assembler {
 public:
  // Good for one call per object: the result is moved out and the tables are not reset.
  Assembly run(std::string_view source);

 private:
  void error(int line, std::string message) { out_.errors.push_back({line, std::move(message)}); }
  void parseLine(int line, std::string_view text);
  bool splitArgs(int line, std::string_view text, std::vector<std::string>& args);
  bool decodeString(int line, std::string_view literal, std::string& bytes);
  bool instructionLetters(Statement& s, std::string_view mnemonic);
  void defineLabel(int line, std::string_view name);
  uint32_t operandWord(const Statement& s, char letter, const std::string& arg);
  uint32_t rawWord(const Statement& s, const std::string& arg);
  const std::string* followNames(const Statement& s, const std::string& name);
  // Low byte first: 0x00030005 goes out as 05 00 03 00.
  void emit(uint32_t w) {
    for (int i = 0; i < 4; ++i) out_.bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }

  Assembly out_;
  std::vector<Statement> statements_;
  // Values are kept as text and not checked when defined, so an unusable one is reported where the
  // name is used. A name is never both here and among the labels.
  std::map<std::string, std::string> names_;  // .equ
  std::map<std::string, int> nameLines_;
  // Word address of the next statement.
  uint32_t address_ = 0;
  // String literals of S operands, placed after the code in order of appearance.
  std::string pool_;
  // Keyed by the decoded bytes, not by the spelling in the source; the value is a byte offset from
  // the start of the program.
  std::map<std::string, uint32_t> poolOffsets_;
};

// Splits at commas outside quotes and brackets: A[1], "x,y" gives two operands. Quotes and escapes
// stay in the pieces, since decodeString needs them later.
bool Assembler::splitArgs(int line, std::string_view text, std::vector<std::string>& args) {
  text = trim(text);
  // Without this, an instruction that takes no operands would be reported for an empty one.
  if (text.empty()) return true;
  std::string cur;
  bool quoted = false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      cur += c;
      // Takes the escaped character along, so that \" does not close the literal.
      if (c == '\\' && i + 1 < text.size()) cur += text[++i];
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == ',' && depth == 0) {
      args.emplace_back(trim(cur));
      cur.clear();
      continue;
    }
    cur += c;
  }
  if (quoted) {
    error(line, "string literal is not closed");
    return false;
  }
  args.emplace_back(trim(cur));
  for (const std::string& a : args)
    if (a.empty()) {
      error(line, "empty operand");
      return false;
    }
  return true;
}

// Appends to bytes, so callers pass an empty string. On failure the error is already reported and
// bytes may be half filled.
bool Assembler::decodeString(int line, std::string_view literal, std::string& bytes) {
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') {
    error(line, "expected a string literal in double quotes");
    return false;
  }
  std::string_view body = literal.substr(1, literal.size() - 2);
  // Text runs are converted to Shift-JIS; \xNN escapes give raw bytes as they stand.
  std::string run;
  // Pending text has to go out before a raw byte is added, both to keep the order and to keep that
  // byte out of the conversion.
  auto flush = [&] {
    bytes += utf8ToSjis(run);
    run.clear();
  };
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c != '\\') {
      run += c;
      continue;
    }
    if (++i >= body.size()) break;
    switch (body[i]) {
      case 'n': run += '\n'; break;
      case 't': run += '\t'; break;
      case '\\': run += '\\'; break;
      case '"': run += '"'; break;
      case 'x': {
        auto hex = i + 2 < body.size() ? parseInteger("0x" + std::string(body.substr(i + 1, 2))) : std::nullopt;
        if (!hex) {
          error(line, "\\x needs two hex digits");
          return false;
        }
        flush();
        bytes += static_cast<char>(*hex);
        i += 2;
        break;
      }
      default: error(line, std::string("unknown escape \\") + body[i]); return false;
    }
  }
  flush();
  // Strings are stored with a NUL as their end mark, so one inside would cut off the rest.
  if (bytes.find('\0') != std::string::npos) {
    error(line, "a string cannot hold a NUL byte");
    return false;
  }
  return true;
}

void Assembler::defineLabel(int line, std::string_view name) {
  std::string n(name);
  // An ill-formed operand counts too: g12 and l99 are both refused, though l99 is out of range,
  // while goto_1 is fine because no digits follow the g directly.
  if (parseOperandForm(n)) return error(line, "'" + n + "' is written like an operand and cannot be a label");
  if (out_.labels.count(n) || names_.count(n)) return error(line, "'" + n + "' is defined twice");
  // Labels in a row share an address, and one after the last statement gets the address just past
  // the code.
  out_.labels[n] = address_;
}

// Fills opcode, extra, letters and words. The operands must be split already, as their number is
// checked here and decides the size of a Switch.
bool Assembler::instructionLetters(Statement& s, std::string_view mnemonic) {
  size_t dot = mnemonic.find('.');
  std::string_view name = mnemonic.substr(0, dot);
  s.opcode = opcodeByName(name);
  if (s.opcode < 0) {
    error(s.line, "unknown instruction '" + std::string(name) + "'");
    return false;
  }
  if (dot != std::string_view::npos) {
    auto x = parseExtra(s.opcode, mnemonic.substr(dot + 1));
    if (!x) {
      // The opcodes tested here are those with entries in kExtraNames in mnemonics.cpp; a new
      // named suffix needs both places changed.
      error(s.line, "bad suffix '" + std::string(mnemonic.substr(dot + 1)) + "' (a number 0 to 65535" +
                        (s.opcode == 0x02 || s.opcode == 0x05 || s.opcode == 0x49 ? " or a name" : "") + ")");
      return false;
    }
    s.extra = *x;
  }
  const auto& info = instructionSet()[s.opcode];
  std::string letters(info.operands);
  // Here the operand list depends on the extra field, so the suffix has to be parsed first.
  if (info.layout == Layout::ByForm) {
    letters = std::string(player::numberFormOperands(s.extra));
    if (letters.empty()) {
      error(s.line, info.name.data() + std::string(" has forms 0 to 3 only"));
      return false;
    }
  }
  if (info.layout == Layout::SwitchList) {
    // Switch index, addresses...: the count operand is written by the assembler.
    if (s.args.empty()) {
      error(s.line, "Switch needs an index operand");
      return false;
    }
    letters = "I";
    letters += std::string(s.args.size() - 1, 'A');
    // Instruction word, index and count, then the addresses: with an index and three addresses
    // this is 1 + 2 + 3 = 6 words.
    s.words = 1 + 2 + static_cast<uint32_t>(s.args.size() - 1);
    s.letters = letters;
    return true;
  }
  if (s.args.size() != letters.size()) {
    error(s.line, std::string(info.name) + " takes " + std::to_string(letters.size()) + " operand" +
                      (letters.size() == 1 ? "" : "s") + ", not " + std::to_string(s.args.size()));
    return false;
  }
  s.letters = letters;
  s.words = 1 + static_cast<uint32_t>(letters.size());
  return true;
}

// A rejected line adds no statement and no words, so later addresses come out too low. That does
// no harm, because run() emits nothing once an error is recorded.
void Assembler::parseLine(int line, std::string_view text) {
  // Comments start at ';' outside string literals.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && quoted) ++i;
    else if (text[i] == '"') quoted = !quoted;
    else if (text[i] == ';' && !quoted) {
      text = text.substr(0, i);
      break;
    }
  }
  text = trim(text);
  // Labels: "name:" at the start, possibly several.
  for (;;) {
    size_t n = 0;
    while (n < text.size() && isIdentChar(text[n])) ++n;
    if (n == 0 || n >= text.size() || text[n] != ':' || !isIdentStart(text[0])) break;
    defineLabel(line, text.substr(0, n));
    text = trim(text.substr(n + 1));
  }
  if (text.empty()) return;
  size_t end = 0;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  std::string_view head = text.substr(0, end);
  Statement s;
  s.line = line;
  s.address = address_;
  if (!splitArgs(line, text.substr(end), s.args)) return;
  if (head == ".equ") {
    if (s.args.size() != 2 || !isIdentifier(s.args[0])) return error(line, ".equ needs a name and an operand");
    if (out_.labels.count(s.args[0]) || names_.count(s.args[0]))
      return error(line, "'" + s.args[0] + "' is defined twice");
    if (parseOperandForm(s.args[0])) return error(line, "'" + s.args[0] + "' is written like an operand and cannot be a name");
    names_[s.args[0]] = s.args[1];
    nameLines_[s.args[0]] = line;
    return;
  }
  if (head == ".word" || head == ".ops") {
    if (s.args.empty()) return error(line, std::string(head) + " needs at least one value");
    s.kind = head == ".word" ? Kind::Words : Kind::Operands;
    s.words = static_cast<uint32_t>(s.args.size());
  } else if (head == ".string") {
    if (s.args.size() != 1) return error(line, ".string needs one string literal");
    if (!decodeString(line, s.args[0], s.data)) return;
    s.kind = Kind::String;
    // Leaves room for at least one NUL: 3 bytes take one word, 4 bytes take two.
    s.words = static_cast<uint32_t>(s.data.size() / 4 + 1);
  } else if (head[0] == '.') {
    return error(line, "unknown directive '" + std::string(head) + "'");
  } else if (!instructionLetters(s, head)) {
    return;
  }
  address_ += s.words;
  statements_.push_back(std::move(s));
}

// What a .equ name finally stands for, through names that stand for other names, however long the
// chain; nothing (reported) when the chain comes back to a name it passed.
const std::string* Assembler::followNames(const Statement& s, const std::string& name) {
  const std::string* at = &name;
  // The views point into names_ and the caller's string, neither of which changes during the walk.
  // With a standing for b and b for a, the second visit to a ends it.
  std::set<std::string_view> passed;
  for (auto it = names_.find(*at); it != names_.end() && !out_.labels.count(*at); it = names_.find(*at)) {
    if (!passed.insert(*at).second) {
      error(s.line, "'" + name + "' is defined through itself");
      return nullptr;
    }
    at = &it->second;
  }
  // The result is no longer a .equ name, so the recursion in operandWord goes just one level deep.
  return at;
}

// Only the letter S changes the reading: it gives a plain byte offset, the others an encoded
// operand word. The 0 returned after an error is a filler that run() throws away.
uint32_t Assembler::operandWord(const Statement& s, char letter, const std::string& arg) {
  if (letter == 'S') {
    if (arg[0] == '"') {
      std::string bytes;
      if (!decodeString(s.line, arg, bytes)) return 0;
      // Cannot miss: run() has put each directly written literal of an S operand in the pool
      // before it encodes anything.
      return poolOffsets_.at(bytes);
    }
    // Labels count words but S operands count bytes: a label at word 10 becomes 40.
    if (auto it = out_.labels.find(arg); it != out_.labels.end()) return it->second * 4;
    return rawWord(s, arg);
  }
  if (arg[0] == '"') {
    error(s.line, "a string literal can only be the file name of RunFile; use .string and a label elsewhere");
    return 0;
  }
  // Names such as g5 are identifiers too, but they are read as operands; labels cannot take such a
  // name, so nothing is hidden.
  if (isIdentifier(arg) && !parseOperandForm(arg)) {
    if (auto it = out_.labels.find(arg); it != out_.labels.end()) return encodeOperand(0, static_cast<int32_t>(it->second));
    if (names_.count(arg)) {
      const std::string* target = followNames(s, arg);
      return target != nullptr ? operandWord(s, letter, *target) : 0;
    }
    error(s.line, "undefined name '" + arg + "'");
    return 0;
  }
  auto parsed = parseOperandForm(arg);
  if (!parsed) {
    error(s.line, "not an operand: '" + arg + "'");
    return 0;
  }
  if (!parsed->error.empty()) error(s.line, parsed->error);
  return parsed->word;
}

// Gives the value without operand encoding. For a label at word 5, the plain name gives 5 and
// &name gives 20.
uint32_t Assembler::rawWord(const Statement& s, const std::string& arg) {
  if (auto it = out_.labels.find(arg); it != out_.labels.end()) return it->second;
  // &label: the label's byte offset, as strings are named in text programs.
  if (arg.size() > 1 && arg[0] == '&')
    if (auto it = out_.labels.find(arg.substr(1)); it != out_.labels.end()) return it->second * 4;
  if (names_.count(arg)) {
    const std::string* target = followNames(s, arg);
    if (target == nullptr) return 0;
    if (auto it = out_.labels.find(*target); it != out_.labels.end()) return it->second;
    if (auto v = parseInteger(*target); v && *v >= INT32_MIN && *v <= UINT32_MAX) return static_cast<uint32_t>(*v);
  }
  auto v = parseInteger(arg);
  // Signed and unsigned spellings both pass: -1 and 4294967295 give the same word, 0xFFFFFFFF.
  if (!v || *v < INT32_MIN || *v > UINT32_MAX) {
    error(s.line, "expected a 32-bit number or a label: '" + arg + "'");
    return 0;
  }
  return static_cast<uint32_t>(*v);
}

Assembly Assembler::run(std::string_view source) {
  int line = 0;
  while (!source.empty()) {
    ++line;
    size_t nl = source.find('\n');
    std::string_view text = source.substr(0, nl);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    parseLine(line, text);
    source = nl == std::string_view::npos ? std::string_view{} : source.substr(nl + 1);
  }
  // The string pool follows the code; equal strings share one copy.
  uint32_t poolStart = address_ * 4;
  for (const Statement& s : statements_) {
    for (size_t i = 0; i < s.args.size(); ++i) {
      // The kind is tested first because letters is empty for data statements and must not be
      // indexed.
      if (s.kind != Kind::Instruction || s.letters[i] != 'S' || s.args[i][0] != '"') continue;
      std::string bytes;
      if (!decodeString(s.line, s.args[i], bytes) || poolOffsets_.count(bytes)) continue;
      // After 10 words of code the first string lies at byte 40; if it is 5 bytes long, its NUL
      // puts the next at 46.
      poolOffsets_[bytes] = poolStart + static_cast<uint32_t>(pool_.size());
      pool_ += bytes;
      pool_ += '\0';
    }
  }
  // Errors so far mean unreliable addresses or literals absent from the pool, so encoding must not
  // start.
  if (!out_.ok()) return std::move(out_);
  for (const Statement& s : statements_) {
    switch (s.kind) {
      case Kind::Instruction: {
        emit(static_cast<uint32_t>(s.opcode) | (s.extra << 16));
        const auto& info = instructionSet()[s.opcode];
        for (size_t i = 0; i < s.args.size(); ++i) {
          emit(operandWord(s, s.letters[i], s.args[i]));
          // The count goes between the index and the addresses. It is not in args, but
          // instructionLetters has included it in the size.
          if (i == 0 && info.layout == Layout::SwitchList)
            emit(encodeOperand(0, static_cast<int32_t>(s.args.size() - 1)));
        }
        break;
      }
      case Kind::Words:
        for (const std::string& a : s.args) emit(rawWord(s, a));
        break;
      case Kind::Operands:
        // Any letter but S would do here, as operandWord tests for no other.
        for (const std::string& a : s.args) emit(operandWord(s, 'N', a));
        break;
      case Kind::String: {
        std::string padded = s.data;
        padded.resize(s.words * 4, '\0');
        out_.bytes.insert(out_.bytes.end(), padded.begin(), padded.end());
        break;
      }
    }
  }
  out_.bytes.insert(out_.bytes.end(), pool_.begin(), pool_.end());
  while (out_.bytes.size() % 4 != 0) out_.bytes.push_back(0);
  // Measured with the pool and padding included. The error belongs to no single statement and is
  // given the last line's number.
  if (out_.bytes.size() > player::kSlotBytes)
    error(line, "the program is " + std::to_string(out_.bytes.size()) + " bytes; a program slot holds " +
                    std::to_string(player::kSlotBytes));
  // Errors found while encoding leave filler words behind, so the bytes are dropped.
  if (!out_.ok()) out_.bytes.clear();
  return std::move(out_);
}

}  // namespace

Assembly assemble(std::string_view source) { return Assembler().run(source); }

std::string formatErrors(const Assembly& a, std::string_view fileName) {
  std::string out;
  for (const Diagnostic& d : a.errors) out += std::string(fileName) + ":" + std::to_string(d.line) + ": " + d.message + "\n";
  return out;
}

}  // namespace zorv::vmasm
