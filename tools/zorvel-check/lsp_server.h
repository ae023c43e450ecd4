// zorvel-check --lsp: the checker in an editor. Each open scenario file belongs to the game of its
// folder; every open, change and save checks that game again, with the texts the editor holds in
// place of the files on disk, and sends every finding as a diagnostic. The last check's labels answer
// the questions about labels, the engine's command rows those about commands.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/zorvel-check/checker.h"
#include "tools/zorvel-check/scenario_text.h"

namespace zorv::check {

class LspServer {
 public:
  // `send` takes each outgoing message's body (JSON).
  explicit LspServer(std::function<void(const std::string&)> send) : send_(std::move(send)) {}

  // One incoming message's body. False once the client has said `exit`.
  bool handle(std::string_view body);
  // The code to exit with: 0 after `shutdown` then `exit`, 1 otherwise.
  int exitCode() const { return shutdown_ ? 0 : 1; }
  // A message that could not be read at all.
  void garbage(const std::string& why);
  // Checks the games whose texts changed since, and sends their diagnostics. Changes only mark their
  // game, so that a burst of them (an editor sends one a keystroke) costs one check: the reader of
  // the input calls this once no more input is waiting, and every request calls it first.
  void flush();

 private:
  struct Document {
    std::string folder;
    int number = 0;  // the scenario file's number
    std::string utf8;
    ScenarioText text;
  };
  struct Game {
    std::optional<Report> report;
    std::vector<std::optional<ScenarioText>> files;  // by number, as the last check read them
    std::set<std::string> published;                 // URIs with diagnostics sent
  };

  nlohmann::json dispatch(const std::string& method, const nlohmann::json& params, bool& handled);
  void opened(const nlohmann::json& params);
  void changed(const nlohmann::json& params);
  void closed(const nlohmann::json& params);
  void check(const std::string& folder);
  void publish(const std::string& folder, Game& game);

  nlohmann::json definition(const nlohmann::json& params);
  nlohmann::json references(const nlohmann::json& params);
  nlohmann::json completion(const nlohmann::json& params);
  nlohmann::json hover(const nlohmann::json& params);
  nlohmann::json symbols(const nlohmann::json& params);

  // The open document and the place a request names, in the document's Shift-JIS bytes.
  struct At {
    const Document* doc = nullptr;
    Game* game = nullptr;
    int line = 0, byte = 0;
  };
  std::optional<At> at(const nlohmann::json& params);
  std::string uriOf(const std::string& folder, int number) const;
  nlohmann::json location(const std::string& folder, Game& game, const Place& place, int length);
  std::optional<nlohmann::json> labelLocation(const std::string& folder, Game& game, const std::string& label);

  void notify(const std::string& method, nlohmann::json params);
  void log(const std::string& message);

  std::function<void(const std::string&)> send_;
  std::map<std::string, Document> docs_;  // by URI
  std::map<std::string, Game> games_;     // by folder
  std::set<std::string> dirty_;           // folders to check again
  bool shutdown_ = false;
};

// Reads messages from `in` and writes the answers to `out` until `exit` or the end of the input; the
// exit code.
int runLsp(int in, int out);

}  // namespace zorv::check
