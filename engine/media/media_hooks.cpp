// How sound, movies and plug-ins join the engine's lists and services.
#include "engine/media/media_hooks.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/hooks.h"
#include "engine/graphics/surface.h"
#include "engine/media/plugin_consent.h"
#include "engine/media/plugins.h"
#include "engine/media/sound_player.h"

namespace zorv::engine {

namespace {

// The picture loader asks one question: does a registered plug-in read this extension, and did it.
ImageRead readWithImagePlugin(Engine& e, Surface& s, const std::string& path, std::string_view extension) {
  std::optional<int> plugin = findPlugin(e, PluginTable::Image, extension);
  if (!plugin) return ImageRead::NotMine;
  return loadWithPlugin(e, s, path, *plugin) && !s.empty() ? ImageRead::Loaded : ImageRead::Failed;
}

}  // namespace

void installMedia(Engine& e) {
  EngineHooks& h = e.hooks;
  e.media.teardown = tearDownMedia;
  e.media.mayLoadGameLibrary = askToLoadGameLibrary;
  h.readConfig.push_back(startMedia);
  h.stopMedia.push_back(stopAllMedia);
  h.timer.push_back(restartLoopingMidi);
  h.warpArrived.push_back(playAfterWarp);
  h.archives.claim("media", extractFromArchive);
  h.imagePlugins.claim("media", readWithImagePlugin);
}

}  // namespace zorv::engine
