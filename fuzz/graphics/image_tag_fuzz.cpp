// Any text as an image tag: parsing never reads outside the tag and what it yields is consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/graphics/image_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorv::engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TagError error;
  auto tag = parseImageTag(text, &error);
  if (!tag) return 0;
  if (tag->cells < 1 || tag->fileName.size() > size) std::abort();
  if (!tag->cellTimes.empty() && tag->cellTimes.size() != static_cast<size_t>(tag->cells)) std::abort();
  return 0;
}
