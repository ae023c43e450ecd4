// zorvel-check --lsp driven as an editor drives it: the program started with pipes, each message
// framed by hand, the answers read back and compared in the protocol's own terms (UTF-16 columns,
// file URIs). The game folder holds its scenario in Shift-JIS, as games do.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/sjis.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

using nlohmann::json;

// The file URI an editor gives a path: every byte but letters, digits, "-._~/" escaped.
std::string uriOf(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
      uri += static_cast<char>(c);
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      uri += esc;
    }
  }
  return uri;
}

// The server as a child process, spoken to through its standard input and output.
class Client {
 public:
  explicit Client(const std::string& home) {
    int toServer[2], fromServer[2];
    if (pipe(toServer) != 0 || pipe(fromServer) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toServer[0], 0);
      dup2(fromServer[1], 1);
      close(toServer[1]);
      close(fromServer[0]);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", home.c_str(), 1);
      execl(ZORV_BINARY_DIR "/tools/zorvel-check/zorvel-check", "zorvel-check", "--lsp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toServer[0]);
    close(fromServer[1]);
    in_ = toServer[1];
    out_ = fromServer[0];
  }
  ~Client() {
    if (in_ >= 0) close(in_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  void sendRaw(const std::string& bytes) const {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("the server stopped reading");
      done += static_cast<size_t>(n);
    }
  }
  void send(const json& message) const {
    const std::string body = message.dump();
    sendRaw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }
  void notify(const std::string& method, const json& params) const {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // A request's answer (the whole message: its result or its error).
  json request(const std::string& method, const json& params) {
    const int id = ++lastId_;
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    return await([id](const json& m) { return m.contains("id") && m["id"] == id && !m.contains("method"); });
  }
  // The diagnostics the server publishes next for `uri`.
  json diagnostics(const std::string& uri) {
    return await([&uri](const json& m) {
      return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri;
    })["params"]["diagnostics"];
  }

  // How many diagnostics messages for `uri` were read and not yet taken, after reading all the
  // server sent.
  int diagnosticsLeft(const std::string& uri) {
    while (readMore(100)) {
    }
    int n = 0;
    for (const json& m : seen_) n += m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri;
    return n;
  }

  // The first message (kept from earlier reads, or read now) that `wanted` takes; fails the test
  // after 20 seconds without one.
  json await(const std::function<bool(const json&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      for (size_t i = 0; i < seen_.size(); ++i) {
        if (wanted(seen_[i])) {
          json m = seen_[i];
          seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(i));
          return m;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readMore(static_cast<int>(left.count()))) {
        ADD_FAILURE() << "no such message from the server; it sent:\n" << json(seen_).dump(1);
        return json::object();
      }
    }
  }

  // Closes the server's input and waits for its exit code.
  int finish() {
    close(in_);
    in_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool readMore(int ms) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    for (;;) {
      const size_t end = buffer_.find("\r\n\r\n");
      if (end == std::string::npos) break;
      const std::string header = buffer_.substr(0, end);
      EXPECT_EQ(header.rfind("Content-Length: ", 0), 0u) << header;
      const size_t length = std::stoul(header.substr(16));
      if (buffer_.size() < end + 4 + length) break;
      seen_.push_back(json::parse(buffer_.substr(end + 4, length)));
      buffer_.erase(0, end + 4 + length);
    }
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool waited_ = false;
  int lastId_ = 0;
  std::string buffer_;
  std::vector<json> seen_;
};

json at(int line, int character) { return {{"line", line}, {"character", character}}; }
json span(int line, int from, int to) { return {{"start", at(line, from)}, {"end", at(line, to)}}; }

// A game whose first file is open in the editor and whose second stays on disk.
struct Session : ::testing::Test {
  // Line 4: a missing label behind kana and half-width kana (8 + 2 + 2 + 2 UTF-16 units before it;
  // 8 + 4 + 2 + 2 Shift-JIS bytes). Line 7: a page of nine characters in a window of eight cells.
  const std::string kZero =
      "*define\n"
      "game\n"
      "*start\n"
      "gosub *sub\n"
      "select \"かなｶﾅ\",*nothere\n"
      "*page\n"
      "setwindow 10,10,4,2,20,20,0,4,0,0,0,#000000,0,0,639,479\n"
      "あいうえおかきくけ\n"
      "end\n";
  // On disk only: a label's use behind two full-width characters.
  const std::string kOne = "*sub\nselect \"二つ\",*page\nreturn\n";

  Session() {
    root.write("ゲーム 1/0.txt", utf8ToSjis(kZero));
    root.write("ゲーム 1/1.txt", utf8ToSjis(kOne));
    client.request("initialize", {{"processId", nullptr}, {"rootUri", uriOf(game)}, {"capabilities", json::object()}});
    client.notify("initialized", json::object());
  }
  void open() {
    client.notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", zero}, {"languageId", "zorvel-scenario"}, {"version", 1}, {"text", kZero}}}});
  }
  json where(int line, int character) const { return {{"textDocument", {{"uri", zero}}}, {"position", at(line, character)}}; }

  TempFolder root{"lsp"};
  std::string game = root / "ゲーム 1";
  std::string zero = uriOf(game + "/0.txt"), one = uriOf(game + "/1.txt");
  Client client{root.path()};
};

// The diagnostic whose message holds `says`, or null.
json findingOf(const json& diagnostics, const std::string& says) {
  for (const json& d : diagnostics) {
    if (d["message"].get<std::string>().find(says) != std::string::npos) return d;
  }
  return nullptr;
}

TEST_F(Session, FindingsArriveOnOpenAtTheirRangesInUtf16) {
  open();
  const json d = client.diagnostics(zero);
  const json missing = findingOf(d, "ラベル*nothereは存在しません");
  ASSERT_FALSE(missing.is_null()) << d.dump(1);
  EXPECT_EQ(missing["range"], span(4, 14, 22));
  EXPECT_EQ(missing["severity"], 1);
  const json overflow = findingOf(d, "はみ出");
  ASSERT_FALSE(overflow.is_null()) << d.dump(1);
  EXPECT_EQ(overflow["range"], span(7, 0, 9));
  EXPECT_EQ(d.size(), 2u) << d.dump(1);
}

TEST_F(Session, AChangeIsCheckedAsTypedAndCharactersShiftJisCannotHoldAreNamed) {
  open();
  client.diagnostics(zero);
  // The missing label fixed, the page shortened, and a character with no Shift-JIS code (two
  // UTF-16 units) typed behind a half-width character.
  std::string fixed = kZero;
  fixed.replace(fixed.find("*nothere"), 8, "*page");
  fixed.replace(fixed.find("あいうえおかきくけ"), std::string("あいうえおかきくけ").size(), "ｱ😀");
  client.notify("textDocument/didChange",
                {{"textDocument", {{"uri", zero}, {"version", 2}}}, {"contentChanges", {{{"text", fixed}}}}});
  const json d = client.diagnostics(zero);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["range"], span(7, 1, 3));
  EXPECT_NE(d[0]["message"].get<std::string>().find("Shift-JIS"), std::string::npos);
  // Saved: checked again, the same.
  client.notify("textDocument/didSave", {{"textDocument", {{"uri", zero}}}});
  EXPECT_EQ(client.diagnostics(zero), d);
}

TEST_F(Session, AChangedPartIsAppliedAtItsUtf16Place) {
  // A client that sends only the part it changed: the missing label behind the kana replaced.
  open();
  client.diagnostics(zero);
  client.notify("textDocument/didChange",
                {{"textDocument", {{"uri", zero}, {"version", 2}}},
                 {"contentChanges", {{{"range", span(4, 14, 22)}, {"text", "*page"}}}}});
  const json d = client.diagnostics(zero);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_NE(d[0]["message"].get<std::string>().find("はみ出"), std::string::npos);
  const json use = client.request("textDocument/definition", where(4, 15))["result"];
  EXPECT_EQ(use, json({{"uri", zero}, {"range", span(5, 0, 5)}}));
}

TEST_F(Session, ABurstOfChangesIsCheckedOnceAtItsLastText) {
  // The open and three changes arrive together, as from an editor typing fast: one check, of the
  // last text (whose only fault is on line 2), answered before a request that follows.
  auto change = [this](int version, const std::string& text) {
    const std::string body =
        json({{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params", {{"textDocument", {{"uri", zero}, {"version", version}}}, {"contentChanges", {{{"text", text}}}}}}})
            .dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const std::string open = json({{"jsonrpc", "2.0"},
                                 {"method", "textDocument/didOpen"},
                                 {"params", {{"textDocument", {{"uri", zero}, {"languageId", "zorvel-scenario"},
                                                               {"version", 1}, {"text", kZero}}}}}})
                               .dump();
  client.sendRaw("Content-Length: " + std::to_string(open.size()) + "\r\n\r\n" + open + change(2, "*define\ngame\n") +
                 change(3, "*define\ngame\nwiat 1\n") + change(4, "*define\ngame\n*start\nwiat 2\nend\n"));
  EXPECT_TRUE(client.request("shutdown", nullptr)["result"].is_null());
  const json d = client.diagnostics(zero);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["range"], span(3, 0, 4));
  // No other check was published.
  client.notify("exit", nullptr);
  EXPECT_EQ(client.finish(), 0);
  EXPECT_EQ(client.diagnosticsLeft(zero), 0);
}

TEST_F(Session, LabelsDefinitionsAndUsesAcrossFiles) {
  open();
  client.diagnostics(zero);
  // From the use of *sub on line 3 (the cursor inside the name) to its line in the file on disk.
  const json definition = client.request("textDocument/definition", where(3, 8))["result"];
  EXPECT_EQ(definition, json({{"uri", one}, {"range", span(0, 0, 4)}}));
  // *page: defined on line 5, used behind "二つ" in 1.txt (Shift-JIS bytes 14, UTF-16 units 12).
  json params = where(5, 2);
  params["context"] = {{"includeDeclaration", true}};
  const json uses = client.request("textDocument/references", params)["result"];
  EXPECT_EQ(uses, json::array({{{"uri", zero}, {"range", span(5, 0, 5)}}, {{"uri", one}, {"range", span(1, 12, 17)}}}));
  // No label under the cursor: nothing.
  EXPECT_TRUE(client.request("textDocument/definition", where(1, 1))["result"].is_null());
  const json symbols = client.request("textDocument/documentSymbol", {{"textDocument", {{"uri", zero}}}})["result"];
  std::vector<std::string> names;
  for (const json& s : symbols) names.push_back(s["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"*define", "*start", "*page"}));
  EXPECT_EQ(symbols[2]["selectionRange"], span(5, 0, 5));
}

TEST_F(Session, CompletionAndHoverTellACommandsOperands) {
  open();
  client.diagnostics(zero);
  std::string typed = kZero;
  typed.insert(typed.find("end\n"), "setw\ngoto *st\n");
  client.notify("textDocument/didChange",
                {{"textDocument", {{"uri", zero}, {"version", 2}}}, {"contentChanges", {{{"text", typed}}}}});
  client.diagnostics(zero);
  const json items = client.request("textDocument/completion", where(8, 4))["result"];
  json setwindow;
  for (const json& i : items) {
    EXPECT_EQ(i["label"].get<std::string>().rfind("setw", 0), 0u) << i.dump();
    if (i["label"] == "setwindow") setwindow = i;
  }
  ASSERT_FALSE(setwindow.is_null()) << items.dump(1);
  EXPECT_EQ(setwindow["detail"].get<std::string>().rfind("setwindow number,number,number,number,", 0), 0u)
      << setwindow.dump();
  EXPECT_EQ(setwindow["textEdit"]["range"], span(8, 0, 4));
  // Labels after `*`: the name's rest, each label once.
  const json labels = client.request("textDocument/completion", where(9, 8))["result"];
  ASSERT_EQ(labels.size(), 1u) << labels.dump(1);
  EXPECT_EQ(labels[0]["label"], "*start");
  EXPECT_EQ(labels[0]["textEdit"], json({{"range", span(9, 6, 8)}, {"newText", "start"}}));
  const json hover = client.request("textDocument/hover", where(6, 3))["result"];
  EXPECT_NE(hover["contents"]["value"].get<std::string>().find("setwindow number,number"), std::string::npos)
      << hover.dump();
  EXPECT_EQ(hover["range"], span(6, 0, 9));
}

TEST_F(Session, GarbageIsAnsweredAndTheServerGoesOn) {
  client.sendRaw("Content-Length: nine\r\n\r\n{}");
  client.sendRaw("Content-Length: 5\r\n\r\n{oops");
  EXPECT_EQ(client.await([](const json& m) { return m.contains("error"); })["error"]["code"], -32700);
  // Fields of the wrong kind, an unknown method: errors, and the next request is served.
  EXPECT_EQ(client.request("textDocument/hover", {{"textDocument", 5}})["error"]["code"], -32602);
  EXPECT_EQ(client.request("no/such", json::object())["error"]["code"], -32601);
  open();
  EXPECT_EQ(client.diagnostics(zero).size(), 2u);
  EXPECT_TRUE(client.request("shutdown", nullptr)["result"].is_null());
  client.notify("exit", nullptr);
  EXPECT_EQ(client.finish(), 0);
}

TEST_F(Session, ClosingGoesBackToTheFileOnDiskAndClearsWhatIsFixed) {
  open();
  client.diagnostics(zero);
  client.notify("textDocument/didOpen",
                {{"textDocument", {{"uri", one}, {"languageId", "zorvel-scenario"}, {"version", 1},
                                   {"text", "*sub\ngoto *gone\n"}}}});
  EXPECT_NE(findingOf(client.diagnostics(one), "ラベル*goneは存在しません"), nullptr);
  client.notify("textDocument/didClose", {{"textDocument", {{"uri", one}}}});
  // The file on disk has no fault: its diagnostics are cleared.
  EXPECT_EQ(client.diagnostics(one), json::array());
  // An editor that exits without a shutdown: the exit code says so.
  client.notify("exit", nullptr);
  EXPECT_EQ(client.finish(), 1);
}

}  // namespace
}  // namespace zorv::testing
