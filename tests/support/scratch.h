// What a test sets up for itself and takes away again at its end: a folder of its own, an environment
// variable, the current folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::testing {

// A fresh folder "zorv-NAME-XXXXXX" under the system's temporary folder, removed with everything in it
// at the end. Throws std::runtime_error when it cannot be made.
class TempFolder {
 public:
  explicit TempFolder(std::string_view name = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a name inside the folder.
  std::string operator/(std::string_view name) const;
  // Writes a file in the folder (bytes as given), making the folders on its way; throws
  // std::runtime_error when it cannot.
  void write(std::string_view name, std::string_view bytes) const;
  void write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  // Files a hostile folder holds: a FIFO nobody writes to (opening it for reading the plain way
  // waits for ever), and a file of `size` bytes that takes no room on disk (zeros after `start`).
  void makeFifo(std::string_view name) const;
  void makeSparse(std::string_view name, uint64_t size, std::string_view start = {}) const;

 private:
  std::string path_;
};

// Sets (or with nullopt removes) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Makes a folder the current one until the end of the scope; throws std::filesystem::filesystem_error
// when it cannot.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& path);
  ~ScopedCurrentFolder();
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace zorv::testing
