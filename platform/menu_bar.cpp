/*
 * Keeps the menu as a vector of entries, each owning its items, and edits it in place. The indexes
 * that addPopup and addCommand return are plain positions, so erasing an entry shifts those behind
 * it. A call that finds no target leaves revision_ alone.
 */
#include "platform/menu_bar.h"

#include <algorithm>

namespace zorv::platform {

size_t MenuBar::addPopup(std::string label) {
  entries_.push_back(MenuEntry{std::move(label), 0, {}});
  ++revision_;
  return entries_.size() - 1;
}

size_t MenuBar::addCommand(std::string label, int32_t id) {
  entries_.push_back(MenuEntry{std::move(label), id, {}});
  ++revision_;
  return entries_.size() - 1;
}

// An item added to a bar command ends its isCommand() state, which needs an empty item list.
void MenuBar::addItem(size_t entry, std::string label, int32_t id, bool checked) {
  if (entry >= entries_.size()) return;
  entries_[entry].items.push_back(MenuItem{std::move(label), id, checked});
  ++revision_;
}

void MenuBar::insertItem(size_t entry, size_t pos, std::string label, int32_t id) {
  if (entry >= entries_.size()) return;
  auto& items = entries_[entry].items;
  // With three items, a position of 9 becomes 3, the end iterator, which insert accepts.
  pos = std::min(pos, items.size());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(pos), MenuItem{std::move(label), id, false});
  ++revision_;
}

int MenuBar::findItem(size_t entry, int32_t id) const {
  if (entry >= entries_.size()) return -1;
  const auto& items = entries_[entry].items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].id == id) return static_cast<int>(i);
  return -1;
}

bool MenuBar::removeEntry(size_t pos) {
  if (pos >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
  ++revision_;
  return true;
}

// Takes out only the first match in bar order. Returning straight after the erase matters, since
// the loop's iterators are no longer valid. A popup that loses its last item stays on the bar.
bool MenuBar::remove(int32_t id) {
  for (auto e = entries_.begin(); e != entries_.end(); ++e) {
    if (e->isCommand() && e->id == id) {
      entries_.erase(e);
      ++revision_;
      return true;
    }
    auto it = std::find_if(e->items.begin(), e->items.end(), [&](const MenuItem& m) { return m.id == id; });
    if (it != e->items.end()) {
      e->items.erase(it);
      ++revision_;
      return true;
    }
  }
  return false;
}

bool MenuBar::check(int32_t id, bool on) {
  bool found = false;
  for (auto& e : entries_)
    for (auto& item : e.items)
      if (item.id == id) {
        item.checked = on;
        found = true;
      }
  // Counts once per call, even when the marks already stood that way.
  if (found) ++revision_;
  return found;
}

// The first item with this id answers for any duplicates.
bool MenuBar::isChecked(int32_t id) const {
  for (const auto& e : entries_)
    for (const auto& item : e.items)
      if (item.id == id) return item.checked;
  return false;
}

bool MenuBar::contains(int32_t id) const {
  for (const auto& e : entries_) {
    if (e.isCommand() && e.id == id) return true;
    for (const auto& item : e.items)
      if (item.id == id) return true;
  }
  return false;
}

void MenuBar::setStatus(std::string sjis) {
  // Setting the same text again must not look like a change to a drawer.
  if (sjis == status_) return;
  status_ = std::move(sjis);
  ++revision_;
}

}  // namespace zorv::platform
