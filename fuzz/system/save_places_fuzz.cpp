// Arbitrary bytes as the file of places kept beside a save: the reader refuses what is not one whole
// file, what it takes is written back byte for byte, and its places are looked for in a scenario
// without reading outside it.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/script/label_table.h"
#include "engine/system/save_places.h"

namespace {

using namespace zorv;
using namespace zorv::engine;

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string why;
  std::optional<SavePlaces> places = readSavePlaces(bytes, &why);
  if (!places) {
    require(!why.empty());
    return 0;
  }
  require(savePlacesBytes(*places) == std::vector<uint8_t>(bytes.begin(), bytes.end()));
  static const ScriptText text = [] {
    ScriptText t;
    t.assign("; top\n*define\ngame\n*start\nx\n\x82\xa0@\n*a\nx\n\x82\xa0@\n\n");
    return t;
  }();
  static LabelTable labels(kMaxLabels);
  static const bool scanned = !scanLabelTable(text, labels).has_value();
  require(scanned);
  for (const ScenarioAnchor& a : places->places)
    if (std::optional<AnchorPlace> found = findAnchor(text, labels, a))
      require(found->position >= 0 && found->position <= text.end);
  ScriptSnapshot snap;
  placeSnapshot(text, labels, places->places, snap, false);
  return 0;
}
