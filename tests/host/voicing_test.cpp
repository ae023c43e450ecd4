// Self-voicing on the headless backend, where the transcript is the speech service: what is said of a
// page, a choice, links and buttons, what a click cuts off, V and the kept setting, and a run whose
// speech service cannot be reached.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/self_voicing.h"
#include "engine/host/host_texts.h"
#include "engine/host/menu.h"
#include "platform/services.h"
#include "platform/speech/speech_dispatcher.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

using engine::menu::kVoicingOff;
using engine::menu::kVoicingOn;

// The transcript's speech lines in order: "speak TEXT" (TAB-separated) and "speak-stop".
std::vector<std::string> speech(ScriptHarness& h) {
  std::vector<std::string> out;
  std::istringstream in(h.platform().transcript().captured());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("speak\t", 0) == 0 || line == "speak-stop") out.push_back(line);
  return out;
}

std::string settingsFile() { return platform::configFolder() + "/zorvel.conf"; }

void keepVoicingOn(const GameFolder& folder) { folder.write("../runtime/zorvel/zorvel.conf", "[reader]\nself-voicing=on\n"); }

std::string game(const std::string& body) { return "*define\ngame\n*start\n" + body + "\nmov %1,1\nend\n"; }

TEST(SelfVoicing, APageIsSaidUpToEachWaitAndAClickThatGoesOnCutsItOff) {
  GameFolder folder;
  keepVoicingOn(folder);
  // The third utterance spans two display lines and a command between them; the last page ends at
  // a page wait.
  ScriptHarness h("sleep 2000\nclick 5 5\nsleep 2000\nclick 5 5\nsleep 2000\nclick 5 5\nsleep 2000\nclick 5 5", 1000);
  Outcome o = h.run(game("羅生門の下で@雨やみを待っていた。\\\nある日の\nwait 10\n暮方の事である。@\n広い門の下には\\"));
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(h.num(1), 1);
  EXPECT_EQ(speech(h), (std::vector<std::string>{"speak\t羅生門の下で", "speak-stop", "speak\t雨やみを待っていた。", "speak-stop",
                                                 "speak\tある日の暮方の事である。", "speak-stop", "speak\t広い門の下には",
                                                 "speak-stop"}));
}

TEST(SelfVoicing, ChoicesLinksAndButtonsAreSaidAsTheyOpenAndAsTheHighlightMoves) {
  struct Case {
    const char* name;
    std::string body;
    const char* tape;
    std::vector<std::string> said;
  } cases[] = {
      {"a choice: the text before it, the list, then each highlighted item; taking one cuts it off",
       "どちらへ行く？\nselect \"北へ\",*n,\"南へ\",*n\n*n",
       "sleep 1000\nkey down down\nkey down up\nkey down down\nkey down up\nchar enter",
       {"speak\tどちらへ行く？", "speak\t北へ、南へ", "speak\t北へ", "speak-stop", "speak\t南へ", "speak-stop"}},
      {"the pointer highlights an item as the keys do", "select \"北へ\",*n,\"南へ\",*n\n*n",
       "sleep 1000\nmove 30 20\nclick 30 20", {"speak\t北へ、南へ", "speak\t北へ", "speak-stop"}},
      {"text links by their text, after the page they stand in", "<1梯子を上る>と<2門のこと>\ntbtnwait %0",
       "sleep 1000\nkey tab down\nkey tab up\nkey tab down\nkey tab up\nchar enter",
       {"speak\t梯子を上ると門のこと", "speak\t梯子を上る", "speak-stop", "speak\t門のこと", "speak-stop"}},
      {"picture buttons by their number", "btndef \"\"\nbtn 7,100,100,50,50,0,0\nbtnwait %0",
       "sleep 1000\nmove 110 110\nclick 110 110", {"speak\tボタン 7", "speak-stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    keepVoicingOn(folder);
    ScriptHarness h(c.tape, 1000);
    Outcome o = h.run(game(c.body));
    EXPECT_EQ(o.message, "");
    EXPECT_EQ(h.num(1), 1);
    EXPECT_EQ(speech(h), c.said);
  }
}

TEST(SelfVoicing, VSwitchesItOnAndOffAndTheReaderSettingKeepsTheChoice) {
  GameFolder folder;
  // On at the first wait, which then says its text at once; off again at the second, which cuts off
  // its text; the third stays unsaid.
  ScriptHarness h("sleep 1000\nkey v down\nkey v up\nsleep 1000\nclick 5 5\nsleep 1000\nkey v down\nkey v up\nclick 5 5", 1000);
  engine::buildMenuBar(h.engine());
  const platform::MenuBar& bar = h.platform().window().menuBar();
  EXPECT_TRUE(bar.isChecked(kVoicingOff));
  Outcome o = h.run(game("wait 10\nあいう@\nえお@\nか@"));
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(speech(h), (std::vector<std::string>{"speak\tあいう", "speak-stop", "speak\tえお", "speak-stop"}));
  EXPECT_FALSE(engine::voicing(h.engine()));
  EXPECT_TRUE(bar.isChecked(kVoicingOff));
  EXPECT_FALSE(bar.isChecked(kVoicingOn));
  EXPECT_EQ(platform::readProfileString(settingsFile(), "reader", "self-voicing"), "off");

  // The menu's item does what V does, and the next run starts with the choice it kept.
  ScriptHarness on("menu 40080", 1000);
  on.run(game("wait 10"));
  EXPECT_EQ(platform::readProfileString(settingsFile(), "reader", "self-voicing"), "on");
  ScriptHarness next("sleep 1000\nclick 5 5", 1000);
  engine::buildMenuBar(next.engine());
  next.run(game("き@"));
  EXPECT_EQ(speech(next), (std::vector<std::string>{"speak\tき", "speak-stop"}));
  EXPECT_TRUE(next.platform().window().menuBar().isChecked(kVoicingOn));
}

TEST(SelfVoicing, WithNoSpeechServiceVShowsOneNoticeAndTheGameReadsOn) {
  GameFolder folder;
  TempFolder nowhere("speech");
  ScopedEnv address("SPEECHD_ADDRESS", "unix_socket:" + nowhere.path() + "/speechd.sock");
  ScopedEnv spawn("SPEECHD_CMD", nowhere.path() + "/speech-dispatcher");  // and nothing to start in its place
  ScriptHarness h("sleep 1000\nkey v down\nkey v up\nsleep 500\nclick 5 5\nsleep 500\nclick 5 5", 1000, true, 1.0,
                  platform::createSpeechDispatcher());
  engine::Engine& e = h.engine();
  engine::buildMenuBar(e);
  const platform::MenuBar& bar = h.platform().window().menuBar();
  ::testing::internal::CaptureStderr();
  Outcome o = h.run(game("wait 10\nあ@\nmov %2,1\nい@"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(h.num(2), 1);
  EXPECT_EQ(h.num(1), 1);
  EXPECT_EQ(bar.status(), std::string(engine::hosttext::kNoVoicing));
  const std::string notice = "読み上げを使えません: ";
  EXPECT_NE(err.find(notice), std::string::npos) << err;
  EXPECT_EQ(err.find(notice), err.rfind(notice)) << err;
  EXPECT_TRUE(speech(h).empty());
  EXPECT_FALSE(engine::voicing(e));
  EXPECT_TRUE(bar.isChecked(kVoicingOff));
  EXPECT_FALSE(platform::readProfileString(settingsFile(), "reader", "self-voicing"));
}

}  // namespace
}  // namespace zorv::testing
