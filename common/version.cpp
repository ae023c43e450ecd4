/*
 * Joins a program name and ZORV_VERSION into one line.
 */
#include "common/version.h"

namespace zorv {

std::string_view projectVersion() { return ZORV_VERSION; }

std::string versionLine(std::string_view program) {
  // Copied, so the result can outlive the caller's buffer.
  std::string line(program);
  line += ' ';
  line += projectVersion();
  line += '\n';
  return line;
}

}  // namespace zorv
