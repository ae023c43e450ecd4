// The names in a game's folders, by their ASCII lower case, for finding a file named in another
// case. Reading a folder of 20,000 files costs milliseconds, and a game asks for its pictures again
// and again, so each folder's listing is kept and read anew only when the folder changed.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorv::platform {

class FolderListings {
 public:
  // The name of the entry in `folder` whose name is `lowerName` in ASCII lower case (the first one
  // the folder lists, when several are); nothing when there is none or the folder cannot be read.
  std::optional<std::string> find(const std::string& folder, const std::string& lowerName);

  // The listings of the resolver's lookups, shared by every lookup of the program.
  static FolderListings& shared();

 private:
  struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};   // the folder's modification time the names were read at
    bool trusted = false;  // read long enough after that time that no change can hide behind it
    std::unordered_map<std::string, std::string> names;  // lower case -> the name itself
    uint64_t lastUse = 0;
  };
  bool read(const std::string& folder, Listing& into);

  // A fixed number of folders is kept (a game has a few); the one used longest ago makes room.
  static constexpr size_t kFolders = 64;
  std::mutex lock_;
  std::vector<Listing> listings_;
  uint64_t uses_ = 0;
};

}  // namespace zorv::platform
