// The folder for files extracted from archives and other temporary files: one per run, inside the
// user's folder under the system's temporary folder, which is readable by that user only, so that
// nobody else can place or swap files in it.
//
// A run holds a lock file beside its folder for as long as it lives (the system lets go of it when
// the process ends, however it ends). Making a run folder first removes the run folders that nobody
// holds: those of runs that were killed before they could clean up.
#pragma once

#include <memory>
#include <string>

namespace zorv::platform {

class RunFolder {
 public:
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Makes a run folder in the user's temporary folder `prefix` + the user id, after removing the
  // folders there that no live run holds. Nothing, with the reason in `why`, when the user's folder
  // cannot be used safely: it is not a folder of its own (a link, say), belongs to someone else or
  // others may enter it.
  static std::unique_ptr<RunFolder> make(const std::string& prefix, std::string* why = nullptr);

  // The folder's path, with a trailing "/".
  const std::string& path() const { return path_; }

 private:
  RunFolder(std::string path, int lock) : path_(std::move(path)), lock_(lock) {}
  std::string path_;
  int lock_;
};

// Removes a run folder if it is empty, and its lock, and then the user's folder if no other run has a
// folder in it; files left in a run folder stay until the next start removes them.
void removeTempFolder(const std::string& folder);

}  // namespace zorv::platform
