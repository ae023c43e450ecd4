// ./zorv vsix on the extension's sources: the package an editor installs holds the server's start-up,
// the grammar, the language configuration and the language client it runs on, and its manifest
// starts the server for game folders and opens their scenario files as Shift-JIS.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace zorv::testing {
namespace {

using nlohmann::json;

// Every entry of a zip file with its bytes; empty when it cannot be read.
std::map<std::string, std::string> entries(const std::string& path) {
  std::map<std::string, std::string> out;
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  if (archive_read_open_filename(a, path.c_str(), 65536) == ARCHIVE_OK) {
    archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
      std::string bytes;
      char chunk[65536];
      for (la_ssize_t n; (n = archive_read_data(a, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<size_t>(n));
      out[archive_entry_pathname(e)] = bytes;
    }
  }
  archive_read_free(a);
  return out;
}

TEST(Vsix, HoldsTheServerStartGrammarAndLanguage) {
  ASSERT_EQ(runCommand("test -d " + shellQuoted(ZORV_SOURCE_DIR "/editors/vscode/node_modules")), 0)
      << "the editor extension's npm packages are missing: run ./zorv setup";
  TempFolder scratch("vsix");
  const std::string vsix = scratch / "zorvel-scenario.vsix";
  // The packages are there: only the packaging runs (no setup, no network).
  ASSERT_EQ(runCommand("cd " + shellQuoted(ZORV_SOURCE_DIR) + " && TMPDIR=" + shellQuoted(scratch.path()) +
                       " ZORV_VSIX_ONLY=1 bash ./zorv vsix " + shellQuoted(vsix) + " >" +
                       shellQuoted(scratch / "log") + " 2>&1"),
            0)
      << readText(scratch / "log");
  const std::map<std::string, std::string> files = entries(vsix);
  for (const char* name : {"extension.vsixmanifest", "extension/package.json", "extension/out/extension.js",
                           "extension/syntaxes/zorvel-scenario.tmLanguage.json", "extension/language-configuration.json",
                           "extension/node_modules/vscode-languageclient/package.json"}) {
    EXPECT_TRUE(files.count(name)) << name;
  }
  for (const auto& [name, bytes] : files) {
    // Sources, compilers and the packager stay out.
    EXPECT_EQ(name.find("extension/src/"), std::string::npos) << name;
    EXPECT_EQ(name.find("node_modules/typescript/"), std::string::npos) << name;
    EXPECT_EQ(name.find("node_modules/@vscode/vsce"), std::string::npos) << name;
  }
  ASSERT_TRUE(files.count("extension/package.json"));
  const json manifest = json::parse(files.at("extension/package.json"), nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  // Game folders at the workspace's top or below it, and any scenario file opened.
  for (const char* event : {"workspaceContains:0.txt", "workspaceContains:zorv_sec.dat", "workspaceContains:zorvmain.dat",
                            "workspaceContains:**/0.txt", "onLanguage:zorvel-scenario"}) {
    EXPECT_NE(std::find(manifest["activationEvents"].begin(), manifest["activationEvents"].end(), event),
              manifest["activationEvents"].end())
        << event;
  }
  EXPECT_EQ(manifest["contributes"]["configurationDefaults"]["[zorvel-scenario]"]["files.encoding"], "shiftjis");
  const json& language = manifest["contributes"]["languages"][0];
  EXPECT_EQ(language["configuration"], "./language-configuration.json");
  EXPECT_EQ(manifest["contributes"]["grammars"][0]["path"], "./syntaxes/zorvel-scenario.tmLanguage.json");
  EXPECT_EQ(manifest["main"], "./out/extension.js");
  // The start-up runs the checker as a language server.
  const std::string& start = files.count("extension/out/extension.js") ? files.at("extension/out/extension.js") : "";
  EXPECT_NE(start.find("\"--lsp\""), std::string::npos) << start;
  EXPECT_NE(start.find("vscode-languageclient/node"), std::string::npos) << start;
  // The grammar and the configuration are JSON an editor reads.
  for (const char* name : {"extension/syntaxes/zorvel-scenario.tmLanguage.json", "extension/language-configuration.json"}) {
    EXPECT_FALSE(json::parse(files.count(name) ? files.at(name) : "", nullptr, false).is_discarded()) << name;
  }
}

}  // namespace
}  // namespace zorv::testing
