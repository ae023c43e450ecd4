// The files of one folder changing under a running program (`--watch`): the author saves a scenario
// file in an editor and the engine reloads it. The real backend asks the system (inotify) and reads
// what it reported whenever the queue is polled; the headless backend hears of a change only from
// its tape (`edit`), so that runs stay deterministic.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zorv::platform {

class FolderWatch {
 public:
  // Watches `folder` through the system; nothing plus a reason when it cannot.
  static std::unique_ptr<FolderWatch> system(const std::string& folder, std::string* why);
  // A watch that only hears of the changes given to add().
  static std::unique_ptr<FolderWatch> manual();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Reads what the system reported since the last poll, without waiting; true when a file changed.
  bool poll();
  // A file of the folder changed (its name in the folder).
  void add(const std::string& name);
  // The names changed since the last take, each once, in the order they first changed.
  std::vector<std::string> take();

 private:
  explicit FolderWatch(int fd) : fd_(fd) {}
  int fd_ = -1;
  std::vector<std::string> names_;
};

}  // namespace zorv::platform
