/*
 * Keeps the speech service, the menu's two voicing checks and the saved setting in step. The
 * reader's switch and the restore after the define block both go through startVoicing, which
 * reaches the service before it changes anything. Only switchVoicing writes the setting, so a
 * failed restore or a lost service leaves a saved "on" for the next run.
 */
#include "engine/host/voicing.h"

#include <cstdio>
#include <string>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/core/menu_ids.h"
#include "engine/core/message_pump.h"
#include "engine/core/self_voicing.h"
#include "engine/host/host_texts.h"
#include "engine/host/menu.h"
#include "platform/services.h"

namespace zorv::engine {

namespace {

constexpr std::string_view kSection = "reader", kKey = "self-voicing";

// Empty without a configuration folder: the setting is then neither read nor written.
std::string settingsFile() {
  const std::string folder = platform::configFolder();
  return folder.empty() ? std::string() : folder + "/zorvel.conf";
}

void showVoicing(Engine& e, bool on) {
  platform::MenuBar& bar = e.platform.window().menuBar();
  bar.check(menu::kVoicingOn, on);
  bar.check(menu::kVoicingOff, !on);
}

void notice(Engine& e, const std::string& why) {
  showNotice(e, hosttext::kNoVoicing);
  std::fprintf(stderr, "%s: %s: %s\n", platform::programName(), sjisToUtf8(hosttext::kNoVoicing).c_str(), why.c_str());
  showReadingMode(e);
}

// Connects and switches on; false (with the notice) when no service answers.
bool startVoicing(Engine& e) {
  std::string why;
  platform::Speech& speech = e.platform.speech();
  if (!speech.reach(&why)) {
    notice(e, why);
    return false;
  }
  speech.setVoicing(true);
  showVoicing(e, true);
  sayTextAtWait(e);
  return true;
}

}  // namespace

void switchVoicing(Engine& e, bool on) {
  // Choosing the state already in force does not rewrite the file.
  if (on == voicing(e)) return;
  if (on) {
    // Leaving here skips the write below, so a failed start keeps the saved value.
    if (!startVoicing(e)) return;
  } else {
    e.platform.speech().setVoicing(false);
    showVoicing(e, false);
  }
  if (const std::string file = settingsFile(); !file.empty() &&
      !platform::writeProfileString(file, kSection, kKey, on ? "on" : "off")) {
    std::fprintf(stderr, "%s: cannot keep the self-voicing setting in %s\n", platform::programName(), file.c_str());
  }
}

void restoreVoicing(Engine& e) {
  if (voicing(e)) return;
  const std::string file = settingsFile();
  // A missing key counts as off; only the exact text "on" starts voicing.
  if (file.empty() || platform::readProfileString(file, kSection, kKey).value_or("") != "on") return;
  startVoicing(e);
}

void voicingLost(Engine& e) {
  e.reader.speechLost = false;
  showVoicing(e, false);
  notice(e, "the speech service stopped answering");
}

}  // namespace zorv::engine
