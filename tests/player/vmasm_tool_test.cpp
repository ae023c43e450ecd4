// The vmasm program: files in and out, exit codes, errors on stderr naming the file and line.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/scratch.h"

namespace {

// Runs the built vmasm program as a separate process and judges it by its exit code and the files
// it leaves. Sources are written into a temporary folder, the command line is put together from
// paths in that folder, and output is caught by redirections inside the argument string. The test
// is one chain: the binary made by the first run is the input of the later disassembly.
const std::string kVmasm = std::string(ZORV_BINARY_DIR) + "/tools/vmasm/vmasm";

class VmasmTool : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& text) const { dir_.write(name, text); }
  std::string read(const std::string& name) const { return zorv::testing::readText(path(name)); }
  int run(const std::string& args) const { return zorv::testing::runCommand(kVmasm + " " + args); }
  zorv::testing::TempFolder dir_{"vmasm"};
};

TEST_F(VmasmTool, AssemblesDisassemblesAndReportsErrors) {
  write("game.vms", "loop: Calc.add 1, g200\n  Sleep 1\n  Jump loop\n");
  ASSERT_EQ(run(path("game.vms")), 0);
  // Three words for Calc, two for Sleep and two for Jump make 7 words, or 28 bytes.
  EXPECT_EQ(read("game.bin").size(), 28u);  // the default output name
  ASSERT_EQ(run(path("game.vms") + " -o " + path("other.bin")), 0);
  EXPECT_EQ(read("other.bin"), read("game.bin"));
  ASSERT_EQ(run("-d " + path("game.bin") + " > " + path("game.txt")), 0);
  EXPECT_NE(read("game.txt").find("Jump L0000"), std::string::npos);

  write("bad.vms", "End\nCalc 1\n");
  EXPECT_EQ(run(path("bad.vms") + " -o " + path("bad.bin") + " 2> " + path("err.txt")), 1);
  EXPECT_EQ(read("err.txt"), path("bad.vms") + ":2: Calc takes 2 operands, not 1\n");
  // A failed assembly must leave no output file behind, even when one was named with `-o`.
  EXPECT_FALSE(std::filesystem::exists(path("bad.bin")));
  EXPECT_EQ(run(path("missing.vms") + " 2> /dev/null"), 1);
  // Exit code 2 marks a wrong command line, as against 1 for a source that is missing or does not
  // assemble.
  EXPECT_EQ(run("--bogus 2> /dev/null"), 2);
}

}  // namespace
