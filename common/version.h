// The project's version, set once in the top CMakeLists.txt and shown by every program's --version.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// "0.1.0"
std::string_view projectVersion();

// The --version line: "zorvel 0.1.0\n".
std::string versionLine(std::string_view program);

}  // namespace zorv
