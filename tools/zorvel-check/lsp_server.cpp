/*
 * Serves an editor over JSON-RPC: bytes read in `runLsp` become messages, `handle` parses each and
 * sends it through `dispatch`, and the answers leave through the `send_` callback. Messages about
 * texts only update `docs_` and put a folder into `dirty_`; `flush` later runs `check` on each
 * such folder, which stores a fresh `Game` and hands it to `publish`. Questions about labels are
 * answered from that stored report, so `handle` flushes before it dispatches a request. Positions
 * cross between two systems: the protocol's lines from 0 with UTF-16 columns, and the checker's
 * lines from 1 with Shift-JIS byte columns.
 */
#include "tools/zorvel-check/lsp_server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "engine/script/script_state.h"
#include "engine/script/script_text.h"
#include "platform/game_files.h"
#include "tools/zorvel-check/command_words.h"
#include "tools/zorvel-check/lsp_wire.h"

namespace zorv::check {

using nlohmann::json;

namespace {

// Error codes of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;

// Kinds of the protocol's completion items and symbols.
constexpr int kKeywordItem = 14;
constexpr int kReferenceItem = 18;
constexpr int kFunctionSymbol = 12;

// A field that is not what the protocol says it is: the request is answered as invalid.
struct BadField {
  // Becomes the message of the error answer or the log line. `handle` tells a failure by a
  // non-empty string, so this must not be empty.
  std::string what;
};

// A line or column: an integer that fits (a float or a huge number would not convert safely).
int whole(const json& j, const char* key) {
  // A missing key throws a `json::exception` here, which `handle` turns into the same kind of
  // answer as a `BadField`.
  const json& v = j.at(key);
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
    throw BadField{std::string(key) + " is not a whole number of the protocol's range"};
  }
  return static_cast<int>(v.get<int64_t>());
}

// Invalid UTF-8 in a string would make the default `dump` throw; with `replace` it goes out as
// U+FFFD, so a message that quotes odd bytes can still be sent.
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The scenario file's number of a file name the loader reads ("0.txt" to "99.txt", in any case).
std::optional<int> scenarioNumber(const std::string& name) {
  // One or two digits and the four bytes of ".txt" make 5 or 6 bytes, which also keeps the `size()
  // - 4` below from wrapping and `stoi` from overflowing.
  if (name.size() < 5 || name.size() > 6) return std::nullopt;
  const std::string lower = asciiLower(name, false);
  if (lower.compare(lower.size() - 4, 4, ".txt") != 0) return std::nullopt;
  const std::string digits = lower.substr(0, lower.size() - 4);
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // "07.txt" is refused, since `check` and `uriOf` build names with `std::to_string` and would
  // look for "7.txt"; "0.txt" itself passes.
  if (digits.size() == 2 && digits[0] == '0') return std::nullopt;
  return std::stoi(digits);
}

bool wordByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The word or label (`*` and its name) of a line that holds byte `column` or ends right before it,
// found from the line's start so that a Shift-JIS trail byte never passes for a letter.
struct Token {
  // Byte offsets into the line, `end` being one past the last byte. A lone `*` gives an empty word
  // with `start == end`.
  int start = 0, end = 0;  // the word, without the `*`
  bool label = false;
};
std::optional<Token> tokenAt(std::string_view line, int column) {
  const int n = static_cast<int>(line.size());
  for (int i = 0; i < n;) {
    const auto b = static_cast<uint8_t>(line[static_cast<size_t>(i)]);
    // Both bytes of a double-byte character are stepped over together. If the lead byte is the
    // last of the line, `i` passes `n` and the loop ends.
    if (isLeadByte(b)) {
      i += 2;
      continue;
    }
    const bool star = b == '*';
    if (!star && !wordByte(static_cast<char>(b))) {
      ++i;
      continue;
    }
    const int start = star ? i + 1 : i;
    int end = start;
    while (end < n && wordByte(line[static_cast<size_t>(end)])) ++end;
    // Both ends count as inside, so a cursor just behind a word still finds it. In "goto *start",
    // column 5 (the star) up to column 11 gives start 6, end 11 and `label` set. Where two tokens
    // touch, as in "a*b" at column 1, the left one wins.
    if (column >= i && column <= end) return Token{start, end, star};
    // Each pass moves on by at least one byte, even for a `*` with no name behind it.
    i = std::max(end, i + 1);
  }
  return std::nullopt;
}

// The position of a byte column, in the protocol's terms.
json position(const ScenarioText& text, int line, int byte) {
  // `line` counts from 0 here, while the checker's places count from 1; callers subtract 1 first.
  return {{"line", line}, {"character", text.utf16Column(line, byte)}};
}
// Both ends are on the same line, and `length` is in Shift-JIS bytes. Each end is converted by
// itself, because a double-byte character is two bytes but one UTF-16 unit.
json range(const ScenarioText& text, int line, int byte, int length) {
  return {{"start", position(text, line, byte)}, {"end", position(text, line, byte + length)}};
}

// A statement starts here: nothing but blanks before on the line, or a `:` that ends the one before.
bool statementStart(std::string_view line, int column) {
  // Walking backwards by bytes is sound in this encoding: trail bytes start at 0x40, above the
  // blank, the tab and `:` (0x3A). For "a : goto" and column 4, the blank at 3 is skipped and the
  // `:` at 2 gives true.
  for (int i = column - 1; i >= 0; --i) {
    const char c = line[static_cast<size_t>(i)];
    if (c == ' ' || c == '\t') continue;
    return c == ':';
  }
  return true;
}

}  // namespace

void LspServer::notify(const std::string& method, json params) {
  // Without an `id` the message is a notification, so the client sends no answer that would have
  // to be matched up.
  send_(dumped({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
}

void LspServer::log(const std::string& message) {
  // Type 2 is the protocol's warning level.
  notify("window/logMessage", {{"type", 2}, {"message", "zorvel-check: " + message}});
}

void LspServer::garbage(const std::string& why) {
  // With no readable body there is no `id` to answer to, so the trouble goes out as a log message
  // and the session carries on.
  log("unreadable message: " + why);
}

bool LspServer::handle(std::string_view body) {
  // The `false` turns parse exceptions off; broken JSON comes back as a discarded value, which the
  // next line tells apart from valid JSON that is no object.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    send_(dumped({{"jsonrpc", "2.0"},
                  {"id", nullptr},
                  {"error", {{"code", message.is_discarded() ? kParseError : kInvalidRequest},
                             {"message", message.is_discarded() ? "not JSON" : "not a request"}}}}));
    return true;
  }
  const auto method = message.find("method");
  const auto id = message.find("id");
  // Only an integer or string `id` makes a request. Anything else, such as a null `id`, is handled
  // as a notification and gets no answer.
  const bool request = id != message.end() && (id->is_number_integer() || id->is_string());
  if (method == message.end() || !method->is_string()) {
    // An answer to a request of ours (we send none that need one), or nonsense.
    if (!request) return true;
    send_(dumped({{"jsonrpc", "2.0"}, {"id", *id}, {"error", {{"code", kInvalidRequest}, {"message", "no method"}}}}));
    return true;
  }
  const std::string name = method->get<std::string>();
  // Returned before the flush, so changes still marked in `dirty_` are not checked on the way out.
  if (name == "exit") return false;
  static const json kNoParams = json::object();
  const auto p = message.find("params");
  // Missing or non-object params become an empty object. A handler that needs a field then throws
  // from `at()`, and the request ends as invalid params.
  const json& params = p != message.end() && p->is_object() ? *p : kNoParams;
  json result;
  bool handled = false;
  std::string failure;
  // A request is answered from the texts as they are now.
  if (request) flush();
  try {
    result = dispatch(name, params, handled);
  } catch (const json::exception& e) {
    // A field of the wrong type: the request is answered as invalid, the server goes on.
    failure = e.what();
  } catch (const BadField& e) {
    failure = e.what;
  }
  // A notification must not be answered, not even with an error: its failure is only logged, and
  // an unknown one is dropped in silence.
  if (!request) {
    if (!failure.empty()) log(name + ": " + failure);
    return true;
  }
  json answer = {{"jsonrpc", "2.0"}, {"id", *id}};
  // The failure is tested first because `dispatch` sets `handled` before it calls a handler, so
  // `handled` is also true when that handler threw.
  if (!failure.empty()) {
    answer["error"] = {{"code", kInvalidParams}, {"message", failure}};
  } else if (!handled) {
    answer["error"] = {{"code", kMethodNotFound}, {"message", "no such method: " + name}};
  } else {
    answer["result"] = std::move(result);
  }
  send_(dumped(answer));
  return true;
}

json LspServer::dispatch(const std::string& method, const json& params, bool& handled) {
  // Assumed for all names and taken back only at the end, so a new method needs just its own
  // branch above that point.
  handled = true;
  if (method == "initialize") {
    // `change` 1 asks for the whole text with each change. Saves are asked for without their text,
    // since `docs_` already has it from the changes.
    return {{"capabilities",
             {{"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"hoverProvider", true},
              {"documentSymbolProvider", true},
              {"completionProvider", {{"triggerCharacters", {"*"}}}}}},
            {"serverInfo", {{"name", "zorvel-check"}}}};
  }
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  // The comma runs the handler, which returns nothing, and then yields null as the result.
  if (method == "textDocument/didOpen") return opened(params), nullptr;
  if (method == "textDocument/didChange") return changed(params), nullptr;
  if (method == "textDocument/didClose") return closed(params), nullptr;
  if (method == "textDocument/didSave") {
    const auto d = docs_.find(params.at("textDocument").at("uri").get<std::string>());
    // The text held for this document stays as it is; the mark makes `check` read the folder's
    // files that are not open from disk again.
    if (d != docs_.end()) dirty_.insert(d->second.folder);
    return nullptr;
  }
  if (method == "workspace/didChangeWatchedFiles") {
    // Gathered apart and merged after the loop: an entry that throws halfway leaves `dirty_`
    // untouched.
    std::set<std::string> folders;
    for (const json& change : params.at("changes")) {
      if (std::optional<std::string> path = pathOfUri(change.at("uri").get<std::string>())) {
        const std::string folder = std::filesystem::path(*path).parent_path().string();
        // Only folders that already have an entry in `games_` count, so a change elsewhere does
        // not start a check of a folder no document was opened in.
        if (games_.count(folder)) folders.insert(folder);
      }
    }
    dirty_.insert(folders.begin(), folders.end());
    return nullptr;
  }
  if (method == "textDocument/definition") return definition(params);
  if (method == "textDocument/references") return references(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/documentSymbol") return symbols(params);
  handled = false;
  return nullptr;
}

void LspServer::opened(const json& params) {
  const json& item = params.at("textDocument");
  const std::string uri = item.at("uri").get<std::string>();
  const std::optional<std::string> path = pathOfUri(uri);
  if (!path) return log("not a file on this machine: " + uri);
  const std::filesystem::path file(*path);
  const std::optional<int> number = scenarioNumber(file.filename().string());
  if (!number) return log(file.filename().string() + " is not a scenario file (0.txt to 99.txt)");
  Document doc;
  doc.folder = file.parent_path().string();
  doc.number = *number;
  // The UTF-8 is kept beside the converted text because `changed` applies partial edits to it, and
  // the Shift-JIS form cannot give back characters it has lost.
  doc.utf8 = item.at("text").get<std::string>();
  doc.text = ScenarioText::fromEditor(doc.utf8);
  // Copied before the move below, which leaves `doc.folder` unspecified.
  const std::string folder = doc.folder;
  docs_[uri] = std::move(doc);
  dirty_.insert(folder);
}

void LspServer::changed(const json& params) {
  const auto d = docs_.find(params.at("textDocument").at("uri").get<std::string>());
  if (d == docs_.end()) return;
  Document& doc = d->second;
  // The changes apply in order, each one's positions referring to the text the one before it left.
  for (const json& change : params.at("contentChanges")) {
    const auto r = change.find("range");
    if (r == change.end()) {
      doc.utf8 = change.at("text").get<std::string>();
    } else {
      // A client that sends the changed part only, though asked for whole texts: the part applied.
      auto offset = [&doc](const json& pos) {
        const int line = whole(pos, "line");
        const int character = whole(pos, "character");
        size_t at = 0;
        for (int l = 0; l < line && at < doc.utf8.size(); ++at) {
          if (doc.utf8[at] == '\n' || (doc.utf8[at] == '\r' && (at + 1 >= doc.utf8.size() || doc.utf8[at + 1] != '\n'))) ++l;
        }
        // Stops at the line's end, so a column beyond it means the end of that line, as the
        // protocol has it.
        for (int units = 0; units < character && at < doc.utf8.size() && doc.utf8[at] != '\n' && doc.utf8[at] != '\r';) {
          const auto b = static_cast<uint8_t>(doc.utf8[at]);
          // The length of a UTF-8 sequence from its first byte. Four-byte sequences lie outside
          // the basic plane and take two UTF-16 units, so character 2 behind one such character is
          // byte 4.
          const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
          units += n == 4 ? 2 : 1;
          at = std::min(doc.utf8.size(), at + n);
        }
        return at;
      };
      // An end before the start is raised to the start: the edit becomes a plain insertion, and
      // `to - from` cannot wrap around.
      const size_t from = offset(r->at("start")), to = std::max(from, offset(r->at("end")));
      doc.utf8.replace(from, to - from, change.at("text").get<std::string>());
    }
  }
  // Converted once, after the last change; columns and findings are reckoned from this form.
  doc.text = ScenarioText::fromEditor(doc.utf8);
  dirty_.insert(doc.folder);
}

void LspServer::closed(const json& params) {
  const auto d = docs_.find(params.at("textDocument").at("uri").get<std::string>());
  if (d == docs_.end()) return;
  // Copied because erasing the entry destroys the string.
  const std::string folder = d->second.folder;
  docs_.erase(d);
  // The file is what is on disk again.
  dirty_.insert(folder);
}

void LspServer::flush() {
  // The set is taken over whole, so each marked folder is checked once however many changes marked
  // it. With nothing marked the call costs next to nothing, which lets every request make it.
  const std::set<std::string> folders = std::move(dirty_);
  dirty_.clear();
  for (const std::string& folder : folders) check(folder);
}

void LspServer::check(const std::string& folder) {
  Game& game = games_[folder];
  // Every slot starts out empty, so a file deleted since the last check does not linger.
  game.files.assign(engine::kScriptFileCount, std::nullopt);
  std::vector<std::optional<std::string>> texts(engine::kScriptFileCount);
  for (const auto& [uri, doc] : docs_) {
    // A copy of the open text, not a reference: the report's places are later converted with the
    // very text that was checked, even if the document has been edited or closed since.
    if (doc.folder == folder) game.files[static_cast<size_t>(doc.number)] = doc.text;
  }
  // The bytes left for the whole scenario. Files are taken in number order, so what the low
  // numbers use up is no longer there for the files read from disk after them.
  size_t room = static_cast<size_t>(engine::kScriptMaxLength);
  for (int n = 0; n < engine::kScriptFileCount; ++n) {
    std::optional<ScenarioText>& file = game.files[static_cast<size_t>(n)];
    if (!file) {
      std::optional<std::string> path = platform::findGameFile(std::to_string(n) + ".txt", folder);
      std::string bytes;
      // A file that is absent or cannot be read leaves both its slot and its text empty, and takes
      // nothing from `room`.
      if (!path || !engine::readTextModeFile(*path, room, bytes)) continue;
      file = ScenarioText::fromSjis(bytes);
    }
    texts[static_cast<size_t>(n)] = file->sjis();
    // The extra byte is the line end the loader puts behind each file. `min` keeps the unsigned
    // count from wrapping: with 10 left, a text of 12 bytes brings it to 0, not to a huge number.
    room -= std::min(room, file->sjis().size() + 1);
  }
  std::string why;
  game.report = checkTexts(folder, texts, &why);
  // Publishing goes ahead without a report too, so that the diagnostics of the earlier check are
  // cleared.
  if (!game.report) log(why);
  publish(folder, game);
}

std::string LspServer::uriOf(const std::string& folder, int number) const {
  // An open document keeps the URI its client sent. One rebuilt from the path may be spelled
  // differently, and the client would take it for another document.
  for (const auto& [uri, doc] : docs_) {
    if (doc.folder == folder && doc.number == number) return uri;
  }
  return uriOfPath((std::filesystem::path(folder) / (std::to_string(number) + ".txt")).string());
}

void LspServer::publish(const std::string& folder, Game& game) {
  std::map<std::string, json> byUri;
  // The client keeps a file's diagnostics until a new list replaces them. Every URI that had some
  // starts with an empty list: if 3.txt had one error before and has none now, it is sent `[]` and
  // the mark goes away.
  for (const std::string& uri : game.published) byUri[uri] = json::array();
  for (const auto& [uri, doc] : docs_) {
    if (doc.folder != folder) continue;
    json& list = byUri[uri];
    // `byUri[uri]` makes a null value for a new key; an open document without findings must still
    // send an array.
    if (!list.is_array()) list = json::array();
    for (const ScenarioText::Lost& l : doc.text.lost()) {
      list.push_back({{"range", {{"start", {{"line", l.line}, {"character", l.column}}},
                                 {"end", {{"line", l.line}, {"character", l.column + l.length}}}}},
                      {"severity", 1},
                      {"source", "zorvel-check"},
                      {"message", "this character has no Shift-JIS code: the file would keep '?' in its place"}});
    }
  }
  if (game.report) {
    for (const Finding& f : game.report->findings) {
      // A negative number becomes a huge `size_t` and fails the bounds test below.
      const size_t n = static_cast<size_t>(f.fileNumber);
      // An archive's findings have no file of the editor's to stand in.
      if (f.file != std::to_string(f.fileNumber) + ".txt" || n >= game.files.size() || !game.files[n]) continue;
      json& list = byUri[uriOf(folder, f.fileNumber)];
      if (!list.is_array()) list = json::array();
      list.push_back({{"range", range(*game.files[n], f.line - 1, f.column, f.length)},
                      {"severity", f.severity == Severity::Error ? 1 : 2},
                      {"source", "zorvel-check"},
                      {"message", f.message}});
    }
  }
  game.published.clear();
  for (auto& [uri, list] : byUri) {
    // Tested before the list is moved out on the next line. Only URIs with something shown need
    // clearing next time.
    if (!list.empty()) game.published.insert(uri);
    notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", std::move(list)}});
  }
}

std::optional<LspServer::At> LspServer::at(const json& params) {
  const auto d = docs_.find(params.at("textDocument").at("uri").get<std::string>());
  // Only open documents can be asked about; the callers answer null or an empty list for others.
  if (d == docs_.end()) return std::nullopt;
  At a;
  a.doc = &d->second;
  // Makes an empty `Game` if there is none, so callers must test `report`. The pointer stays good,
  // as a `std::map` does not move its elements.
  a.game = &games_[a.doc->folder];
  a.line = whole(params.at("position"), "line");
  a.byte = a.doc->text.byteColumn(a.line, whole(params.at("position"), "character"));
  return a;
}

json LspServer::location(const std::string& folder, Game& game, const Place& place, int length) {
  const size_t n = static_cast<size_t>(place.fileNumber);
  static const ScenarioText kEmpty;
  // The text as last checked, since the place was found in it. A number without a text falls back
  // to an empty one, so there is always something to convert with.
  const ScenarioText& text = n < game.files.size() && game.files[n] ? *game.files[n] : kEmpty;
  return {{"uri", uriOf(folder, place.fileNumber)}, {"range", range(text, place.line - 1, place.column, length)}};
}

std::optional<json> LspServer::labelLocation(const std::string& folder, Game& game, const std::string& label) {
  if (!game.report) return std::nullopt;
  for (const auto& [name, place] : game.report->labelLines) {
    // `label` must come in lower case and without its `*`; the report's name is lowered to match.
    if (asciiLower(name, false) == label) {
      // One more than the name, for the `*`: "*start" is 6 bytes.
      return location(folder, game, place, 1 + static_cast<int>(label.size()));
    }
  }
  return std::nullopt;
}

json LspServer::definition(const json& params) {
  std::optional<At> a = at(params);
  if (!a) return nullptr;
  const std::string_view line = a->doc->text.sjisLine(a->line);
  std::optional<Token> t = tokenAt(line, a->byte);
  // A word without the `*` is not looked up, even if a label has that name.
  if (!t || !t->label) return nullptr;
  const std::string label = asciiLower(line.substr(static_cast<size_t>(t->start), static_cast<size_t>(t->end - t->start)), false);
  return labelLocation(a->doc->folder, *a->game, label).value_or(nullptr);
}

json LspServer::references(const json& params) {
  std::optional<At> a = at(params);
  json out = json::array();
  if (!a || !a->game->report) return out;
  const std::string_view line = a->doc->text.sjisLine(a->line);
  std::optional<Token> t = tokenAt(line, a->byte);
  if (!t || !t->label) return out;
  const std::string label = asciiLower(line.substr(static_cast<size_t>(t->start), static_cast<size_t>(t->end - t->start)), false);
  const auto context = params.find("context");
  // The declaration is added only on request, and then comes first. A `context` that is no object
  // throws here and is answered as invalid params.
  if (context != params.end() && context->value("includeDeclaration", false)) {
    if (std::optional<json> d = labelLocation(a->doc->folder, *a->game, label)) out.push_back(std::move(*d));
  }
  for (const Report::LabelUse& use : a->game->report->labelUses) {
    // Unlike the names in `labelLines`, `use.label` is compared as stored, so it matches only if
    // it is in lower case already.
    if (use.label == label) out.push_back(location(a->doc->folder, *a->game, use.at, use.length));
  }
  return out;
}

json LspServer::completion(const json& params) {
  std::optional<At> a = at(params);
  json items = json::array();
  if (!a) return items;
  const std::string_view line = a->doc->text.sjisLine(a->line);
  std::optional<Token> t = tokenAt(line, a->byte);
  // What is typed of the word up to the cursor.
  const int from = t ? t->start : a->byte;
  // With the cursor behind "go" in "goto" this is "go". Where no word is found, `from` is the
  // cursor itself, the text is empty and every entry matches.
  const std::string typed = asciiLower(line.substr(static_cast<size_t>(from), static_cast<size_t>(std::max(0, a->byte - from))), false);
  const bool label = t && t->label;
  // Covers the word only up to the cursor; what stands behind it is left in place when an item is
  // accepted.
  const json replaced = range(a->doc->text, a->line, from, a->byte - from);
  // Commands are offered only where a statement can begin; everywhere else, and behind a `*`, the
  // labels below are.
  if (!label && statementStart(line, from)) {
    for (const CommandWord& w : commandWords()) {
      if (w.word.compare(0, typed.size(), typed) != 0) continue;
      items.push_back({{"label", w.word},
                       {"kind", kKeywordItem},
                       {"detail", w.word + " " + w.operands},
                       {"documentation", std::string("a command of the ") + w.block},
                       {"textEdit", {{"range", replaced}, {"newText", w.word}}}});
    }
    return items;
  }
  if (!a->game->report) return items;
  for (const auto& [name, place] : a->game->report->labelLines) {
    const std::string lower = asciiLower(name, false);
    if (lower.compare(0, typed.size(), typed) != 0) continue;
    // A typed `*` lies before the replaced range, so it must not be inserted again: "*sta" gets
    // "start", while a cursor with nothing typed gets "*start".
    items.push_back({{"label", "*" + lower},
                     {"kind", kReferenceItem},
                     {"detail", place.file + ":" + std::to_string(place.line)},
                     {"filterText", label ? lower : "*" + lower},
                     {"textEdit", {{"range", replaced}, {"newText", label ? lower : "*" + lower}}}});
  }
  return items;
}

json LspServer::hover(const json& params) {
  std::optional<At> a = at(params);
  if (!a) return nullptr;
  const std::string_view line = a->doc->text.sjisLine(a->line);
  std::optional<Token> t = tokenAt(line, a->byte);
  if (!t) return nullptr;
  const std::string word = asciiLower(line.substr(static_cast<size_t>(t->start), static_cast<size_t>(t->end - t->start)), false);
  std::string text;
  if (t->label) {
    // Labels need a report, commands do not: their words are still explained when the check has
    // failed.
    if (!a->game->report) return nullptr;
    for (const auto& [name, place] : a->game->report->labelLines) {
      if (asciiLower(name, false) == word) text = "label *" + word + " (" + place.file + ":" + std::to_string(place.line) + ")";
    }
  } else if (const CommandWord* w = findCommandWord(word); w && statementStart(line, t->start)) {
    // Reached only when the word also starts a statement, so the same word among operands or in
    // text shows nothing.
    text = "```\n" + w->word + " " + w->operands + "\n```\na command of the " + w->block;
  }
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", range(a->doc->text, a->line, t->start, t->end - t->start)}};
}

json LspServer::symbols(const json& params) {
  json out = json::array();
  const auto d = docs_.find(params.at("textDocument").at("uri").get<std::string>());
  if (d == docs_.end()) return out;
  const Document& doc = d->second;
  Game& game = games_[doc.folder];
  if (!game.report) return out;
  std::vector<std::pair<std::string, Place>> here;
  for (const auto& [name, place] : game.report->labelLines) {
    // The name is compared as well as the number, because a label that came from an archive has no
    // place in this document.
    if (place.fileNumber == doc.number && place.file == std::to_string(doc.number) + ".txt") here.emplace_back(name, place);
  }
  const ScenarioText& text = doc.text;
  for (size_t i = 0; i < here.size(); ++i) {
    const auto& [name, place] = here[i];
    const int line = place.line - 1;
    // A label's section runs to the line before the next label of the file, or to the file's end.
    const int last = i + 1 < here.size() ? here[i + 1].second.line - 2 : text.lineCount() - 1;
    const int lastLine = std::max(line, last);
    out.push_back({{"name", "*" + asciiLower(name, false)},
                   {"kind", kFunctionSymbol},
                   {"range", {{"start", position(text, line, place.column)},
                              {"end", position(text, lastLine, static_cast<int>(text.sjisLine(lastLine).size()))}}},
                   {"selectionRange", range(text, line, place.column, 1 + static_cast<int>(name.size()))}});
  }
  return out;
}

int runLsp(int in, int out) {
  auto write = [out](const std::string& body) {
    const std::string bytes = framed(body);
    // One `write` may take only part of a message, as pipes do when full; the loop sends the rest,
    // since a cut message would throw off the framing of all that follow.
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // the editor went away; its end of input ends us too
      done += static_cast<size_t>(n);
    }
  };
  LspServer server(write);
  MessageReader reader;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(in, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // End of input without `exit` ends the server as well; the code is still 0 if `shutdown` came
    // before.
    if (n <= 0) return server.exitCode();
    reader.feed(std::string_view(chunk, static_cast<size_t>(n)));
    std::string body, why;
    // One chunk may hold several messages or only a piece of one, so the reader is drained before
    // the next read.
    for (;;) {
      const MessageReader::Got got = reader.next(body, why);
      if (got == MessageReader::Got::Nothing) {
        pollfd waiting{in, POLLIN, 0};
        // A timeout of 0 only asks whether input is waiting. If some is, the check is put off and
        // the next read comes first, so a burst of keystrokes is checked once. A closed input also
        // counts as ready and goes straight to the read that ends the loop.
        if (::poll(&waiting, 1, 0) == 0) server.flush();
        break;
      }
      if (got == MessageReader::Got::Garbage) {
        server.garbage(why);
      } else if (!server.handle(body)) {
        return server.exitCode();
      }
    }
  }
}

}  // namespace zorv::check
