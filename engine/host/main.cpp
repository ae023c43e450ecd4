#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "common/sjis.h"
#include "common/version.h"
#include "engine/host/game_list.h"
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/host/launcher.h"
#include "engine/host/lifecycle.h"
#include "engine/host/subsystems.h"
#include "engine/script/warp.h"
#include "platform/platform.h"
#include "tools/zorvel-check/warp_plan.h"

int main(int argc, char** argv) {
  using namespace zorv::platform;
  std::string why;
  auto options = parseOptions(argc, argv, &why);
  if (!options) {
    std::fprintf(stderr, "zorvel: %s\n%s", why.c_str(), usage("zorvel").c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(usage("zorvel").c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(zorv::versionLine("zorvel").c_str(), stdout);
    return 0;
  }
  // Given no game, in a folder that holds none (a start from the desktop's menu): the reader chooses
  // one in the library.
  const bool library = options->gameDir.empty() && !zorv::engine::folderHoldsGame("");
  if (!enterGameDir(*options, &why)) {
    std::fprintf(stderr, "zorvel: %s\n", why.c_str());
    return 1;
  }
  auto platform = createPlatform(*options, &why);
  if (!platform) {
    std::fprintf(stderr, "zorvel: %s\n", why.c_str());
    return 1;
  }
  // Every run of a game puts it at the head of the library's list, and again at its end under the
  // caption it set last. Only the program does: tests that run the engine inside them keep out of
  // the reader's list. The list is a convenience: when it cannot be kept, the game goes on.
  auto record = [](const std::string& caption) {
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    std::string reason;
    if (ec || !zorv::engine::recordPlayedGame(folder, caption, std::time(nullptr), &reason))
      std::fprintf(stderr, "zorvel: the list of games played is not kept: %s\n",
                   ec ? ec.message().c_str() : reason.c_str());
  };
  if (library) {
    int code = 0;
    std::optional<std::string> game = zorv::engine::runLibrary(*platform, &code);
    if (!game) return platform->recordExit(code);
    std::error_code ec;
    std::filesystem::current_path(*game, ec);
    if (ec) {
      std::fprintf(stderr, "zorvel: cannot enter the game folder %s: %s\n", game->c_str(), ec.message().c_str());
      return platform->recordExit(1);
    }
  }
  // The way to a warp's line is worked out on the scenario before the game starts; a line that no
  // path reaches ends the run here, naming the nearest label that one does.
  std::optional<zorv::engine::WarpRoute> warp;
  if (!options->warp.empty()) {
    warp = zorv::check::planWarp(".", options->warp, &why);
    if (!warp) {
      std::fprintf(stderr, "zorvel: %s\n", why.c_str());
      return platform->recordExit(1);
    }
  }
  if (zorv::engine::folderHoldsGame("")) record("");
  // The engine's tables are large; it lives on the heap for the whole run.
  auto engine = std::make_unique<zorv::engine::Engine>(*platform);
  engine->script.coverageFile = options->coverage;
  engine->media.allowGamePlugins = options->allowGamePlugins;
  if (warp) zorv::engine::startWarp(*engine, std::move(*warp));
  // The game goes on without the watch; Shift+R still reloads.
  if (options->watch && !platform->watchFolder(".", &why)) std::fprintf(stderr, "zorvel: --watch: %s\n", why.c_str());
  try {
    zorv::engine::installSubsystems(*engine);
  } catch (const zorv::engine::ServiceClash& clash) {
    std::fprintf(stderr, "zorvel: %s\n", clash.what());
    return 1;
  }
  int code = 0;
  try {
    zorv::engine::programStart(*engine);
  } catch (const zorv::engine::ProgramEnd& end) {
    code = end.code;
  } catch (const std::exception& failure) {
    code = zorv::engine::endAfterFailure(*engine, failure);
  }
  if (engine->reader.warping)
    std::fprintf(stderr, "zorvel: the game ended before the warp reached %s\n", engine->script.warp.route.target.c_str());
  if (!engine->script.scenarioMissing) record(zorv::sjisToUtf8(engine->script.caption));
  return platform->recordExit(code);
}
