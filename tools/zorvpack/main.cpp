// zorvpack: makes a scenario archive from a game folder's numbered text files, or unpacks one.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_io.h"
#include "common/version.h"
#include "tools/zorvpack/scenario_pack.h"

namespace {

using zorv::engine::ArchiveKey;

const char kUsage[] =
    "usage:\n"
    "  zorvpack pack [--one-byte] FOLDER [ARCHIVE]\n"
    "      joins FOLDER/0.txt .. 99.txt in number order (line ends made LF) into a scrambled archive:\n"
    "      ARCHIVE, or FOLDER/zorv_sec.dat (five-byte key; FOLDER/zorvmain.dat with --one-byte)\n"
    "  zorvpack unpack [--one-byte | --five-byte] ARCHIVE [TEXT]\n"
    "      writes the archive's scenario text to TEXT (standard output when missing or \"-\"); the key\n"
    "      follows the archive's name (zorvmain.dat: one-byte, otherwise five-byte) unless given\n"
    "  zorvpack --help | --version\n";

// Returns the exit code, so a caller can report and leave in one statement. The message goes to
// standard error, which keeps it out of a text unpacked to standard output.
int fail(const std::string& why) {
  std::fprintf(stderr, "zorvpack: %s\n", why.c_str());
  return 1;
}

int pack(bool oneByte, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return fail(std::string("pack needs FOLDER [ARCHIVE]\n") + kUsage);
  std::string why;
  auto text = zorv::tools::joinScenarioFiles(args[0], &why);
  if (!text) return fail(why);
  ArchiveKey key = oneByte ? ArchiveKey::OneByte : ArchiveKey::FiveByte;
  // The default name goes with the key, so unpack() finds the right key from it. An archive packed
  // with --one-byte under a different name needs --one-byte again to unpack.
  std::string out = args.size() == 2 ? args[1]
                                     : (std::filesystem::path(args[0]) / (oneByte ? zorv::engine::kOneByteArchiveName
                                                                                  : zorv::engine::kFiveByteArchiveName))
                                           .string();
  // The same scrambleScenario() call serves unpack() as well, so an archive only turns back into
  // its text with the key used here.
  if (!zorv::writeFile(out, zorv::tools::scrambleScenario(*text, key), &why)) return fail("cannot write " + out + ": " + why);
  return 0;
}

int unpack(const char* keyOption, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return fail(std::string("unpack needs ARCHIVE [TEXT]\n") + kUsage);
  std::string why;
  auto bytes = zorv::readFile(args[0], &why);
  if (!bytes) return fail("cannot read " + args[0] + ": " + why);
  ArchiveKey key = zorv::tools::keyForArchive(args[0]);
  // An option given by the user overrides the key taken from the name. main() lets only two
  // spellings through, so whatever is not --one-byte means five bytes.
  if (keyOption) key = std::strcmp(keyOption, "--one-byte") == 0 ? ArchiveKey::OneByte : ArchiveKey::FiveByte;
  // The view points into `bytes`, which must stay alive and unchanged until the text has been
  // made.
  std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::vector<uint8_t> text = zorv::tools::scrambleScenario(view, key);
  if (args.size() == 1 || args[1] == "-") {
    // The bytes go out as they are, with no line end added; a short count means the output could
    // not take them all.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) return fail("cannot write the text");
    return 0;
  }
  if (!zorv::writeFile(args[1], text, &why)) return fail("cannot write " + args[1] + ": " + why);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without arguments the usage is an error, on standard error with code 2; when asked for, it
  // goes to standard output with code 0. --help and --version are recognized only as the first
  // argument.
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fputs(zorv::versionLine("zorvpack").c_str(), stdout);
    return 0;
  }
  std::string command = argv[1];
  const char* keyOption = nullptr;
  std::vector<std::string> args;
  for (int i = 2; i < argc; ++i) {
    // The key options may stand anywhere after the command, and the last one wins. Everything else
    // is passed on in order, including the "-" that means standard output to unpack().
    if (std::strcmp(argv[i], "--one-byte") == 0 || std::strcmp(argv[i], "--five-byte") == 0)
      keyOption = argv[i];
    else
      args.emplace_back(argv[i]);
  }
  if (command == "pack") {
    // Five bytes is what pack() uses by default, so the option is dropped here and any option
    // still set means one byte.
    if (keyOption && std::strcmp(keyOption, "--five-byte") == 0) keyOption = nullptr;
    return pack(keyOption != nullptr, args);
  }
  if (command == "unpack") return unpack(keyOption, args);
  return fail("unknown command " + command + "\n" + kUsage);
}
