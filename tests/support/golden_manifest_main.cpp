// golden_manifest [ROOT]: writes ROOT/tests/goldens.manifest (ROOT: this build's source tree) for
// the golden pictures as they are now, and says which lines changed.
#include <cstdio>

#include "common/byte_io.h"
#include "tests/support/golden_manifest.h"

int main(int argc, char** argv) {
  using namespace zorv::testing;
  if (argc > 2) {
    std::fprintf(stderr, "usage: golden_manifest [ROOT]\n");
    return 2;
  }
  const std::filesystem::path root = argc == 2 ? argv[1] : ZORV_SOURCE_DIR;
  const std::filesystem::path file = root / kGoldenManifest;
  std::string why;
  std::optional<std::string> now = manifestOf(root, &why);
  if (!now) {
    std::fprintf(stderr, "golden_manifest: %s\n", why.c_str());
    return 1;
  }
  auto kept = zorv::readFile(file.string());
  const std::string was = kept ? std::string(kept->begin(), kept->end()) : "";
  for (const std::string& line : manifestDifferences(was, *now)) std::printf("%s\n", line.c_str());
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(now->data()), now->size());
  if (!zorv::writeFile(file.string(), bytes, &why)) {
    std::fprintf(stderr, "golden_manifest: %s: %s\n", file.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
