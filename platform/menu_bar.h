// The engine's menu bar as a model: top-level entries, each either a command on the bar itself or a
// popup of items; items carry command ids and check marks and can be inserted and deleted at
// positions. The real backend draws it in a strip above the picture; a chosen item posts a Command
// message. Labels are Shift-JIS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::platform {

struct MenuItem {
  std::string label;  // Shift-JIS
  int32_t id = 0;
  bool checked = false;
};

struct MenuEntry {
  std::string label;        // Shift-JIS
  int32_t id = 0;           // for a command on the bar itself (no items)
  std::vector<MenuItem> items;
  bool isCommand() const { return items.empty() && id != 0; }
};

class MenuBar {
 public:
  // Appends a top-level popup or command; returns its index.
  size_t addPopup(std::string label);
  size_t addCommand(std::string label, int32_t id);
  // Appends an item to popup `entry`.
  void addItem(size_t entry, std::string label, int32_t id, bool checked = false);
  // Inserts an item into popup `entry` before position `pos` (clamped to the end).
  void insertItem(size_t entry, size_t pos, std::string label, int32_t id);
  // Position of the item with this id inside popup `entry`, or -1.
  int findItem(size_t entry, int32_t id) const;
  // Removes the item or bar command with this id, wherever it is; false when there is none.
  bool remove(int32_t id);
  // Removes the top-level entry at position `pos`, popup or command; false when there is none.
  bool removeEntry(size_t pos);
  // Sets or clears the check mark of every item with this id; false when there is none.
  bool check(int32_t id, bool on);
  bool isChecked(int32_t id) const;
  bool contains(int32_t id) const;

  // A short text shown at the strip's right end (the reading mode that runs); empty for none.
  void setStatus(std::string sjis);
  const std::string& status() const { return status_; }

  const std::vector<MenuEntry>& entries() const { return entries_; }
  // Incremented at every change, so a drawer knows when to redraw.
  uint64_t revision() const { return revision_; }

 private:
  std::vector<MenuEntry> entries_;
  std::string status_;
  uint64_t revision_ = 0;
};

}  // namespace zorv::platform
