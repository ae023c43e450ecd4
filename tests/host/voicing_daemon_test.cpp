// Self-voicing heard by a real speech-dispatcher: a private daemon on a socket of the test's own,
// with an output module of the test's own that makes no sound, receives every utterance of a run in
// the order the transcript gives them.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/core/self_voicing.h"
#include "engine/host/host_texts.h"
#include "engine/host/menu.h"
#include "platform/speech/speech_dispatcher.h"
#include "tests/support/game_folder.h"
#include "tests/support/script_harness.h"

namespace zorv::testing {
namespace {

constexpr const char* kDaemon = "/usr/bin/speech-dispatcher";
constexpr const char* kGenericModule = "/usr/lib/speech-dispatcher-modules/sd_generic";

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The daemon in a folder of its own (configuration, log, socket, home), logging everything it is
// sent; it speaks through the generic module running `true`, and its sound goes to libao's null
// driver. Ended at the end of the test.
class PrivateDaemon {
 public:
  PrivateDaemon() {
    dir_.write("home/.libao", "default_driver=null\n");
    dir_.write("conf/speechd.conf", "LogLevel 5\nLogDir \"" + dir_ / "log" +
                                        "\"\nAudioOutputMethod \"libao\"\nAddModule \"quiet\" \"sd_generic\" "
                                        "\"quiet.conf\"\nDefaultModule quiet\nDefaultLanguage \"ja\"\n");
    dir_.write("conf/modules/quiet.conf", "GenericExecuteSynth \"true\"\nGenericLanguage \"ja\" \"ja\" \"utf-8\"\n"
                                          "AddVoice \"ja\" \"MALE1\" \"ja\"\n");
    std::filesystem::create_directories(dir_ / "log");
    std::filesystem::create_directories(dir_ / "run");
    const std::string home = dir_ / "home";
    std::vector<std::string> env = {"HOME=" + home, "XDG_RUNTIME_DIR=" + dir_ / "run",
                                    "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache",
                                    "PATH=/usr/bin:/bin"};
    std::vector<std::string> args = {kDaemon, "-s", "-C", dir_ / "conf", "-c", "unix_socket", "-S", socket(), "-t", "0"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& v : env) envp.push_back(v.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (::posix_spawn(&pid_, kDaemon, nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~PrivateDaemon() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::string socket() const { return dir_ / "run/speechd.sock"; }
  // Waits until the daemon listens; false (with its log in `why`) when it does not within 10 s.
  bool ready(std::string& why) const {
    for (int i = 0; i < 200 && pid_ > 0; ++i) {
      if (std::filesystem::exists(socket())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why = "speech-dispatcher did not start: " + fileText(dir_ / "log/speech-dispatcher.log");
    return false;
  }
  // The texts the daemon queued to be spoken, in order.
  std::vector<std::string> received() const {
    const std::string log = fileText(dir_ / "log/speech-dispatcher.log");
    static const std::regex queued(R"(Queueing message \|([\s\S]*?)\| with priority)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), queued); it != std::sregex_iterator(); ++it)
      out.push_back((*it)[1].str());
    return out;
  }

 private:
  TempFolder dir_{"speechd"};
  pid_t pid_ = -1;
};

TEST(SelfVoicingDaemon, ARealSpeechDispatcherReceivesTheUtterancesInOrder) {
  for (const char* needed : {kDaemon, kGenericModule})
    ASSERT_TRUE(std::filesystem::exists(needed)) << needed << " is missing: install speech-dispatcher (./zorv setup)";
  PrivateDaemon daemon;
  std::string why;
  ASSERT_TRUE(daemon.ready(why)) << why;
  ScopedEnv address("SPEECHD_ADDRESS", "unix_socket:" + daemon.socket());
  ScopedEnv spawn("SPEECHD_CMD", "/bin/false");  // only the test's daemon may answer

  GameFolder folder;
  auto dispatcher = std::shared_ptr<platform::Speech>(platform::createSpeechDispatcher());
  ScriptHarness h("sleep 1000\nkey v down\nkey v up\nsleep 1000\nclick 5 5\nsleep 1000\nclick 5 5\n"
                  "sleep 1000\nkey down down\nkey down up\nkey down down\nkey down up\nchar enter",
                  1000, true, 1.0, dispatcher);
  Outcome o = h.run("*define\ngame\n*start\nwait 10\n羅生門の下で@雨やみを待っていた。@\n"
                    "select \"北へ\",*n,\"南へ\",*n\n*n\nmov %1,1\nend\n");
  EXPECT_EQ(o.message, "");
  EXPECT_EQ(h.num(1), 1);

  std::vector<std::string> said;
  std::istringstream in(h.platform().transcript().captured());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("speak\t", 0) == 0) said.push_back(line.substr(6));
  ASSERT_EQ(said, (std::vector<std::string>{"羅生門の下で", "雨やみを待っていた。", "北へ、南へ", "北へ", "南へ"}));
  // The daemon writes its log as it goes; give it a moment to catch up with the last utterance.
  std::vector<std::string> heard;
  for (int i = 0; i < 100 && (heard = daemon.received()).size() < said.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(heard, said);

  // The daemon goes away under a connected reader: the first utterance after it finds nobody, voicing
  // goes off with the strip's notice, and the game reads on.
  daemon.stop();
  ScriptHarness after("sleep 1000\nkey v down\nkey v up\nsleep 500\nclick 5 5", 1000, true, 1.0, dispatcher);
  engine::buildMenuBar(after.engine());
  ::testing::internal::CaptureStderr();
  Outcome o2 = after.run("*define\ngame\n*start\nwait 10\nあ@\nmov %1,1\nend\n");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the speech service stopped answering"), std::string::npos);
  EXPECT_EQ(o2.message, "");
  EXPECT_EQ(after.num(1), 1);
  EXPECT_FALSE(engine::voicing(after.engine()));
  const platform::MenuBar& bar = after.platform().window().menuBar();
  EXPECT_EQ(bar.status(), std::string(engine::hosttext::kNoVoicing));
  EXPECT_TRUE(bar.isChecked(engine::menu::kVoicingOff));
}

}  // namespace
}  // namespace zorv::testing
