/*
 * Builds each event as one complete line and appends it to memory, a file or both. note() and
 * noteSjis() format without the lock and write() takes it, so lines from several threads do not
 * mix. The active() test and open() do not lock, so the outputs should be set up before other
 * threads record.
 */
#include "platform/transcript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/sjis.h"

namespace zorv::platform {

Transcript::~Transcript() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Transcript::open(const std::string& path, std::string* why) {
  // The new file is opened before the old one is closed, so a failed open leaves the current
  // transcript running.
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (file_ != nullptr) std::fclose(file_);
  file_ = f;
  path_ = path;
  failed_ = false;
  return true;
}

std::string Transcript::escape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  // Going byte by byte is enough, since in UTF-8 these two byte values never occur inside a longer
  // character.
  for (char c : field) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

void Transcript::note(std::string_view kind, std::initializer_list<std::string_view> fields) {
  if (!active()) return;
  std::string line(kind);
  for (std::string_view f : fields) {
    line += '\t';
    line += escape(f);
  }
  line += '\n';
  write(line);
}

void Transcript::noteSjis(std::string_view kind, std::initializer_list<std::string_view> fields) {
  if (!active()) return;
  std::string line(kind);
  for (std::string_view f : fields) {
    line += '\t';
    line += escape(sjisToUtf8(f));
  }
  line += '\n';
  write(line);
}

void Transcript::write(const std::string& line) {
  std::lock_guard<std::mutex> g(lock_);
  if (memory_) captured_ += line;
  if (file_ != nullptr) {
    // Flushed at once: a crash or a kill must not lose what was recorded before it.
    bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    // The flush comes first in the expression so that it runs even after a short write.
    ok = std::fflush(file_) == 0 && ok;
    // Later lines are still tried after a failure, but only the first is reported until open()
    // clears failed_.
    if (!ok && !failed_) {
      failed_ = true;
      std::fprintf(stderr, "cannot write the transcript %s: %s\n", path_.c_str(), std::strerror(errno));
    }
  }
}

}  // namespace zorv::platform
