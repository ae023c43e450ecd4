// cgbuild: CG files from PNG pictures and a description, the CG index, and dumps of CG files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_io.h"
#include "common/version.h"
#include "tools/cgbuild/description.h"

namespace {

using namespace zorv::cgbuild;

const char* kUsage =
    "usage: cgbuild DESCRIPTION -o FILE [--bank N --equ FILE.vms]   build a CG file\n"
    "       cgbuild --index OUT CGFILE...                            write the CG index\n"
    "       cgbuild --dump FILE                                      list a CG file\n"
    "       cgbuild --help | --version\n";

// Status 2 stands for a command line that cannot be used; dump, index and build return 1 when they
// fail.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool read(const std::string& path, std::vector<uint8_t>& out) {
  auto bytes = zorv::readFile(path);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

int dump(const std::string& path) {
  std::vector<uint8_t> bytes;
  // The comma prints the message and then makes 1 the value returned; the other error returns here
  // work the same way.
  if (!read(path, bytes)) return std::fprintf(stderr, "cgbuild: cannot read %s\n", path.c_str()), 1;
  std::string why;
  auto d = decodeCg(bytes, &why);
  if (!d) return std::fprintf(stderr, "cgbuild: %s: %s\n", path.c_str(), why.c_str()), 1;
  std::fputs(formatDump(*d).c_str(), stdout);
  return 0;
}

// The order of the files decides their CG numbers, and each name is stored just as it was given,
// with any folder in it. The limit is checked here because encodeIndex drops the surplus without a
// word.
int index(const std::string& out, const std::vector<std::string>& files) {
  if (files.size() > 199) return std::fprintf(stderr, "cgbuild: the index holds at most 199 CG files\n"), 1;
  std::vector<std::pair<std::string, uint32_t>> entries;
  for (const std::string& f : files) {
    // With an error code, file_size reports a missing file through ec instead of throwing.
    std::error_code ec;
    auto size = std::filesystem::file_size(f, ec);
    if (ec) return std::fprintf(stderr, "cgbuild: cannot read %s\n", f.c_str()), 1;
    entries.emplace_back(f, static_cast<uint32_t>(size));
  }
  std::string why;
  if (!zorv::writeFile(out, encodeIndex(entries), &why))
    return std::fprintf(stderr, "cgbuild: %s: %s\n", out.c_str(), why.c_str()), 1;
  return 0;
}

// Nothing is written while the description has errors. The CG file goes out before the equates, so
// it stays in place if writing those fails.
int build(const std::string& description, const std::string& out, int bank, const std::string& equ) {
  std::vector<uint8_t> text;
  if (!read(description, text)) return std::fprintf(stderr, "cgbuild: cannot read %s\n", description.c_str()), 1;
  // Picture names are taken relative to the description's folder, not the current one; an absolute
  // name replaces the folder.
  std::filesystem::path dir = std::filesystem::path(description).parent_path();
  Built b = buildFromDescription(std::string(text.begin(), text.end()), [&](const std::string& name, std::string* why) {
    std::vector<uint8_t> png;
    // why is set without a null check, since buildFromDescription passes the address of a string.
    if (!read((dir / name).string(), png)) {
      *why = "cannot read the picture";
      return std::optional<Picture>();
    }
    return decodePicture(png, why);
  });
  for (const std::string& e : b.errors) std::fprintf(stderr, "%s:%s\n", description.c_str(), e.c_str());
  if (!b.ok()) return 1;
  std::string why;
  if (!zorv::writeFile(out, encodeCg(b.file), &why))
    return std::fprintf(stderr, "cgbuild: %s: %s\n", out.c_str(), why.c_str()), 1;
  if (!equ.empty()) {
    std::string e = equates(b.file, bank);
    if (!zorv::writeFile(equ, std::span(reinterpret_cast<const uint8_t*>(e.data()), e.size()), &why))
      return std::fprintf(stderr, "cgbuild: %s: %s\n", equ.c_str(), why.c_str()), 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  if (args[0] == "--help" || args[0] == "-h") return std::fputs(kUsage, stdout), 0;
  if (args[0] == "--version") return std::fputs(zorv::versionLine("cgbuild").c_str(), stdout), 0;
  // The modes are recognised only as the first argument.
  if (args[0] == "--dump") return args.size() == 2 ? dump(args[1]) : usage();
  if (args[0] == "--index") {
    if (args.size() < 2) return usage();
    // With no files after OUT this still writes an index, made of empty entries alone.
    return index(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  std::string description, out, equ;
  int bank = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option given last has no value, fails its test and ends in the usage text, because the
    // description may not start with a dash.
    if (args[i] == "-o" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--equ" && i + 1 < args.size()) {
      equ = args[++i];
    } else if (args[i] == "--bank" && i + 1 < args.size()) {
      // atoi gives 0 for a word that is no number, which the range check then refuses.
      bank = std::atoi(args[++i].c_str());
      if (bank < 1 || bank > 199) return std::fprintf(stderr, "cgbuild: a bank is 1 to 199\n"), 2;
    } else if (description.empty() && args[i][0] != '-') {
      // Only one description is taken; a second plain word falls through to the usage text.
      description = args[i];
    } else {
      return usage();
    }
  }
  if (description.empty() || out.empty()) return usage();
  return build(description, out, bank, equ);
}
