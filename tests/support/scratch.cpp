/*
 * Each class here changes something in its constructor and puts it back in its destructor. The
 * file-making methods of TempFolder build a path below path_, make its parent folders, then create
 * the file or throw; the text write and makeSparse get there through the byte write.
 */
#include "tests/support/scratch.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "common/byte_io.h"
#include "platform/services.h"

namespace zorv::testing {

TempFolder::TempFolder(std::string_view name) {
  std::string pattern = platform::systemTempFolder() + "/zorv-" + std::string(name) + "-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

void TempFolder::write(std::string_view name, std::string_view bytes) const {
  write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void TempFolder::write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  std::string path = *this / name;
  std::error_code ec;
  // The error is dropped here because writing the file fails in turn when its folder is missing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!writeFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

void TempFolder::makeFifo(std::string_view name) const {
  std::string path = *this / name;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path);
}

void TempFolder::makeSparse(std::string_view name, uint64_t size, std::string_view start) const {
  // The file is then resized from the length of start to size; a size below that length would cut
  // start short.
  write(name, start);
  std::error_code ec;
  std::filesystem::resize_file(*this / name, size, ec);
  if (ec) throw std::runtime_error("cannot grow " + (*this / name));
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  // The old value is copied at once, since setenv may invalidate the pointer that getenv gave.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  // A variable that was unset before is removed again, not left empty.
  if (old_)
    ::setenv(name_, old_->c_str(), 1);
  else
    ::unsetenv(name_);
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& path)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

}  // namespace zorv::testing
