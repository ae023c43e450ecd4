// vmasm: assembles a player program (vmasm SOURCE -o PROGRAM) or shows one (vmasm -d PROGRAM).
#include <cstdio>
#include <cstring>
#include <string>

#include "common/byte_io.h"
#include "common/version.h"
#include "tools/vmasm/assembler.h"
#include "tools/vmasm/disassembler.h"

namespace {

const char kUsage[] =
    "usage: vmasm SOURCE [-o PROGRAM]   assemble (PROGRAM defaults to SOURCE with .bin)\n"
    "       vmasm -d PROGRAM            disassemble to standard output\n"
    "       vmasm --help | --version\n";

// The exit status 2 marks a bad command line, apart from 1 for a file that cannot be read, written
// or assembled.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string in, out;
  bool disasm = false;
  // Options and the source may come in any order. A final -o without a value fails its own test,
  // falls through to the check for a leading '-' and ends in usage(), as does a second file name.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-d") == 0) disasm = true;
    else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return std::fputs(kUsage, stdout), 0;
    else if (std::strcmp(argv[i], "--version") == 0) return std::fputs(zorv::versionLine("vmasm").c_str(), stdout), 0;
    else if (argv[i][0] == '-' || !in.empty()) return usage();
    else in = argv[i];
  }
  if (in.empty()) return usage();
  std::string why;
  auto bytes = zorv::readFile(in, &why);
  if (!bytes) {
    std::fprintf(stderr, "vmasm: cannot read %s: %s\n", in.c_str(), why.c_str());
    return 1;
  }
  // An -o given together with -d has no effect.
  if (disasm) {
    std::fputs(zorv::vmasm::disassemble(*bytes).c_str(), stdout);
    return 0;
  }
  std::string source(bytes->begin(), bytes->end());
  auto result = zorv::vmasm::assemble(source);
  // Returns before the output is opened, so a failed run leaves an earlier program file as it was.
  if (!result.ok()) {
    std::fputs(zorv::vmasm::formatErrors(result, in).c_str(), stderr);
    return 1;
  }
  if (out.empty()) {
    size_t dot = in.rfind('.');
    size_t slash = in.rfind('/');
    // A dot counts only after the last slash: a/prog.asm gives a/prog.bin, but dir.v2/prog gives
    // dir.v2/prog.bin.
    out = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? in.substr(0, dot) : in) + ".bin";
  }
  if (!zorv::writeFile(out, result.bytes, &why)) {
    std::fprintf(stderr, "vmasm: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
