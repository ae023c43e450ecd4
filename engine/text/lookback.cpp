// The message history the drawer feeds. The lookback screen that shows it is built on these.
#include <algorithm>

#include "common/sjis.h"
#include "engine/core/engine.h"
#include "engine/text/text_window.h"

namespace zorv::engine {

void lookbackChar(Engine& e, uint8_t first, uint8_t second) {
  LookbackBuffer& lb = e.text.lookback;
  lb.text.push_back(static_cast<char>(first));
  lb.text.push_back(static_cast<char>(second));
  // A history that outgrows its buffer is dropped whole rather than cut inside a page.
  if (lb.text.size() >= kLookbackBytes) lookbackClear(e);
}

void lookbackLineFeed(Engine& e) {
  LookbackBuffer& lb = e.text.lookback;
  if (lb.text.size() + 1 >= kLookbackBytes) return lookbackClear(e);
  lb.text.push_back('\n');
}

void lookbackPageEnd(Engine& e) {
  LookbackBuffer& lb = e.text.lookback;
  if (lb.text.size() + 1 >= kLookbackBytes) return lookbackClear(e);
  lb.text.push_back('\\');
  if (++lb.pages <= kLookbackPages) return;
  // The oldest page goes: up to its separator, stepping over two-byte characters whole (a trail byte
  // may be 0x5C).
  size_t i = 0;
  while (i < lb.text.size() && lb.text[i] != '\\') i += isLeadByte(static_cast<uint8_t>(lb.text[i])) ? 2 : 1;
  lb.text.erase(0, std::min(i + 1, lb.text.size()));
  lb.pages = kLookbackPages;
}

void lookbackClear(Engine& e) {
  e.text.lookback.text.clear();
  e.text.lookback.pages = 0;
}

}  // namespace zorv::engine
