#include "engine/media/plugin_consent.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/media/media_texts.h"
#include "platform/services.h"

namespace zorv::engine {

namespace fs = std::filesystem;

namespace {

// A key the profile file can hold and give back unchanged: no line breaks, no "=", no leading "[" or
// ";", no blanks at its ends. A library whose name cannot be kept is asked about at every run.
bool keepable(std::string_view key) {
  if (key.empty() || key.front() == '[' || key.front() == ';' || key.front() == ' ' || key.back() == ' ') return false;
  return key.find_first_of("=\r\n\t") == std::string_view::npos;
}

void note(Engine& e, std::string_view name, const char* what, const char* why) {
  e.platform.transcript().noteSjis("plugin", {name, what, why});
}

}  // namespace

std::string consentFile() {
  // A user without a configuration folder (no home folder) cannot keep an answer: asked every run.
  const std::string folder = platform::configFolder();
  return folder.empty() ? std::string() : folder + "/game-plugins.ini";
}

std::string consentSection() {
  std::error_code ec;
  std::string game = fs::current_path(ec).string();
  std::string leaf = fs::path(game).filename().string();
  // FNV-1a of the whole path, as the game's data folder is named: two games of one folder name
  // never share an answer.
  uint32_t h = 2166136261u;
  for (char c : game) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08x", h);
  return (leaf.empty() ? std::string("game") : leaf) + "-" + hash;
}

std::string consentKey(const std::string& path) {
  return fs::path(path).lexically_normal().string();
}

bool askToLoadGameLibrary(Engine& e, std::string_view name, const std::string& path) {
  if (path.empty()) {
    note(e, name, "refused", "outside");
    e.platform.window().messageBox(mediatext::kConsentTitle,
                                   formatMessage(mediatext::kRefusedName, std::string(name).c_str()),
                                   platform::Buttons::Ok);
    return false;
  }
  const std::string file = consentFile(), section = consentSection(), key = consentKey(path);
  const bool keep = !file.empty() && keepable(key) && keepable(section);
  if (keep) {
    if (std::optional<std::string> kept = platform::readProfileString(file, section, key)) {
      if (*kept == "yes" || *kept == "no") {
        note(e, name, *kept == "yes" ? "allowed" : "refused", "kept");
        return *kept == "yes";
      }
    }
  }
  if (e.platform.headless() && !e.media.allowGamePlugins) {
    note(e, name, "refused", "headless");
    std::fprintf(stderr, "zorvel: not loading %s from the game folder: a headless run loads no library of the "
                 "game without --allow-game-plugins\n", key.c_str());
    return false;
  }
  std::string shown = utf8ToSjis(key);
  platform::Answer answer = e.platform.window().messageBox(
      mediatext::kConsentTitle, formatMessage(mediatext::kConsentQuestion, shown.c_str()),
      platform::Buttons::YesNoDefaultNo);
  const bool yes = answer == platform::Answer::Yes;
  note(e, name, yes ? "allowed" : "refused", "answer");
  if (keep && !platform::writeProfileString(file, section, key, yes ? "yes" : "no"))
    std::fprintf(stderr, "zorvel: cannot keep the answer for %s in %s\n", key.c_str(), file.c_str());
  return yes;
}

}  // namespace zorv::engine
