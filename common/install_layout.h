// Where a program finds the files that come with it. An installed program finds them beside its
// own folder (PREFIX/bin/zorvel: PREFIX/lib/zorvel/plugins and PREFIX/share/zorvel), so a user
// install, a package and a copied tree all work without a setting; a program run from the build
// tree finds the build's plug-ins and the repository's data instead.
#pragma once

#include <filesystem>

namespace zorv {

// The folder of the engine's shipped plug-ins.
std::filesystem::path pluginFolder();
// The folder of the shipped data files (the default settings, the icon).
std::filesystem::path dataFolder();

// The same answers for a program at `program` (its real path, links resolved).
std::filesystem::path pluginFolderFor(const std::filesystem::path& program);
std::filesystem::path dataFolderFor(const std::filesystem::path& program);

// The running program's real path (empty when the system does not tell).
std::filesystem::path runningProgram();

}  // namespace zorv
