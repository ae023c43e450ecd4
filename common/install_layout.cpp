#include "common/install_layout.h"

#include <system_error>

namespace zorv {

namespace fs = std::filesystem;

namespace {

// True when `path` lies inside the folder `folder` (both as the file system resolves them).
bool isInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(folder, ec);
  if (ec || base.empty()) return false;
  fs::path rel = path.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

bool inBuildTree(const fs::path& program) { return isInside(program, ZORV_BUILD_DIR); }

// The installation's prefix: the parent of the program's own folder (PREFIX/bin).
fs::path prefixOf(const fs::path& program) { return program.parent_path().parent_path(); }

}  // namespace

fs::path runningProgram() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

fs::path pluginFolderFor(const fs::path& program) {
  if (program.empty() || inBuildTree(program)) return ZORV_BUILD_PLUGIN_DIR;
  return (prefixOf(program) / ZORV_INSTALL_PLUGIN_DIR).lexically_normal();
}

fs::path dataFolderFor(const fs::path& program) {
  if (program.empty() || inBuildTree(program)) return ZORV_BUILD_DATA_DIR;
  return (prefixOf(program) / ZORV_INSTALL_DATA_DIR).lexically_normal();
}

fs::path pluginFolder() { return pluginFolderFor(runningProgram()); }
fs::path dataFolder() { return dataFolderFor(runningProgram()); }

}  // namespace zorv
