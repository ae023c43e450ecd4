// The message history the drawer feeds, and the pages the lookback screen reads back out of it.
#include "engine/text/lookback.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

namespace {

// The history holds whole records: a cell of two bytes as the drawer took it, a line feed, or a page
// end. A cell never starts with 0x0A or 0x5C (the drawer reads those as controls), so stepping over
// records from the start finds every page end and never takes a cell's second byte for one: a trail
// byte 0x5C stays inside its character, and so does whatever byte follows a half-width character
// drawn as a cell.
size_t recordSize(std::string_view text, size_t i) { return text[i] == '\n' || text[i] == '\\' ? 1 : 2; }

// The index just past the page end that follows `from`, or the end of the text.
size_t afterPageEnd(std::string_view text, size_t from) {
  size_t i = from;
  while (i < text.size() && text[i] != '\\') i += recordSize(text, i);
  return std::min(i + 1, text.size());
}

}  // namespace

void lookbackChar(Engine& e, uint8_t first, uint8_t second) {
  LookbackBuffer& lb = e.text.lookback;
  const char cell[2] = {static_cast<char>(first), static_cast<char>(second)};
  lb.append({cell, 2});
  // A history that outgrows its buffer is dropped whole rather than cut inside a page.
  if (lb.text().size() >= kLookbackBytes) lookbackClear(e);
}

void lookbackLineFeed(Engine& e) {
  LookbackBuffer& lb = e.text.lookback;
  if (lb.text().size() + 1 >= kLookbackBytes) return lookbackClear(e);
  lb.append("\n");
}

void lookbackPageEnd(Engine& e) {
  LookbackBuffer& lb = e.text.lookback;
  if (lb.text().size() + 1 >= kLookbackBytes) return lookbackClear(e);
  lb.append("\\");
  if (lb.pages() + 1 <= kLookbackPages) return lb.setPages(lb.pages() + 1);
  lb.dropFront(afterPageEnd(lb.text(), 0));
  lb.setPages(kLookbackPages);
}

void lookbackClear(Engine& e) { e.text.lookback.clear(); }

std::string_view lookbackPage(const LookbackBuffer& lb, int32_t n) {
  std::string_view text = lb.text();
  text = text.substr(0, std::min(text.size(), text.find('\0')));  // a restored history ends at its NUL
  size_t start = 0;
  for (int32_t skipped = 0; skipped < n && start < text.size(); ++skipped) start = afterPageEnd(text, start);
  size_t end = start;
  while (end < text.size() && text[end] != '\\') end += recordSize(text, end);
  return text.substr(start, std::min(end, text.size()) - start);
}

}  // namespace zorv::engine
