// Little-endian file data: reads that do not fit fail without reading past the buffer, and one sync
// routine writes and reads the same bytes.
#include "common/byte_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace zorv {
namespace {

TEST(ByteReader, ReadsLittleEndianNumbersAndStrings) {
  const uint8_t data[] = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x7F, 'h', 'i', 0, 0, 0xAA};
  ByteReader r(data, sizeof data);
  uint32_t u = 0;
  int32_t i = 0;
  uint16_t h = 0;
  uint8_t b = 0;
  std::string s = "old";
  EXPECT_TRUE(r.readU32(u));
  EXPECT_EQ(u, 0x12345678u);
  EXPECT_TRUE(r.readI32(i));
  EXPECT_EQ(i, -2);
  EXPECT_TRUE(r.readU16(h));
  EXPECT_EQ(h, 0x1234);
  EXPECT_TRUE(r.readU8(b));
  EXPECT_EQ(b, 0x7F);
  EXPECT_TRUE(r.readCString(s));
  EXPECT_EQ(s, "hi");
  EXPECT_TRUE(r.readCString(s));
  EXPECT_EQ(s, "");
  EXPECT_EQ(r.remaining(), 1u);
  EXPECT_FALSE(r.failed());
}

TEST(ByteReader, ATruncatedReadFailsAndChangesNothing) {
  // Each read needs one byte more than is left.
  struct Case {
    const char* name;
    size_t available;
    std::function<bool(ByteReader&)> read;
  };
  const Case cases[] = {
      {"u32", 3, [](ByteReader& r) { uint32_t v = 7; return r.readU32(v) || v != 7; }},
      {"i32", 0, [](ByteReader& r) { int32_t v = 7; return r.readI32(v) || v != 7; }},
      {"u16", 1, [](ByteReader& r) { uint16_t v = 7; return r.readU16(v) || v != 7; }},
      {"u8", 0, [](ByteReader& r) { uint8_t v = 7; return r.readU8(v) || v != 7; }},
      {"string without NUL", 3, [](ByteReader& r) { std::string v = "x"; return r.readCString(v) || v != "x"; }},
      {"bytes", 4, [](ByteReader& r) { uint8_t v[5] = {7}; return r.readBytes(v, 5) || v[0] != 7; }},
      {"skip", 4, [](ByteReader& r) { return r.skip(5); }},
      {"seek", 4, [](ByteReader& r) { return r.seek(5); }},
  };
  for (const Case& c : cases) {
    // The data sit at the end of a larger buffer whose bytes past `available` are not the reader's.
    std::vector<uint8_t> buffer(16, 'z');
    ByteReader r(buffer.data(), c.available);
    EXPECT_FALSE(c.read(r)) << c.name << ": the read succeeded or changed its output";
    EXPECT_TRUE(r.failed()) << c.name;
    EXPECT_EQ(r.position(), 0u) << c.name;
  }
  ByteReader empty;
  std::string s;
  EXPECT_FALSE(empty.readCString(s));
  EXPECT_TRUE(empty.seek(0));
}

// A small record as a file format would describe it.
struct Record {
  int32_t number = 0;
  std::string name;
  uint8_t tail[3] = {};
  void sync(Serializer& s) {
    s.syncI32(number);
    s.syncString(name);
    s.syncBytes(tail, sizeof tail);
  }
};

TEST(Serializer, WritesAndReadsTheSameBytes) {
  const std::vector<uint8_t> bytes = {0xFE, 0xFF, 0xFF, 0xFF, 0x83, 0x41, 'b', 0x00, 1, 2, 3};
  Record out{-2, "\x83\x41" "b", {1, 2, 3}};
  Serializer save = Serializer::saving();
  out.sync(save);
  EXPECT_EQ(save.takeBytes(), bytes);

  Record in;
  Serializer load = Serializer::loading(bytes);
  in.sync(load);
  EXPECT_TRUE(load.ok());
  EXPECT_EQ(in.number, -2);
  EXPECT_EQ(in.name, "\x83\x41" "b");
  EXPECT_EQ(std::vector<uint8_t>(in.tail, in.tail + 3), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Serializer, ATruncatedRecordIsNotOkAndKeepsWhatDidNotFit) {
  const std::vector<uint8_t> bytes = {0x05, 0x00, 0x00, 0x00, 'a', 'b'};  // the string has no NUL
  Record in;
  in.name = "kept";
  Serializer load = Serializer::loading(bytes);
  in.sync(load);
  EXPECT_FALSE(load.ok());
  EXPECT_EQ(in.number, 5);
  EXPECT_EQ(in.name, "kept");
  EXPECT_EQ(in.tail[0], 0);
}

TEST(Files, WholeFileRoundTripAndReasons) {
  testing::TempFolder dir;
  std::vector<uint8_t> data(200000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  std::string why;
  ASSERT_TRUE(writeFile(dir / "f.bin", data, &why)) << why;
  EXPECT_EQ(readFile(dir / "f.bin"), data);
  EXPECT_TRUE(writeFile(dir / "empty", {}, &why));
  EXPECT_EQ(readFile(dir / "empty"), std::vector<uint8_t>{});

  EXPECT_FALSE(readFile(dir / "missing", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(readFile(dir.path(), &why)) << "a folder is not a file";
  EXPECT_FALSE(writeFile(dir / "no/such/folder", data, &why));
  EXPECT_EQ(why, "No such file or directory");
}

// Only regular files are read, each within its limit: a device or a FIFO would feed or hang the
// reader for ever, a huge file would eat the memory.
TEST(Files, ReadsOnlyRegularFilesWithinTheLimit) {
  testing::TempFolder dir;
  dir.makeFifo("fifo");
  dir.makeSparse("huge", (uint64_t{1} << 20) + 1);
  dir.write("fits", std::string(1 << 20, 'x'));
  struct Case {
    std::string path;
    const char* reason;  // nullptr: read
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {dir / "fifo", "not a regular file"},
      {dir.path(), "not a regular file"},
      {dir / "huge", "larger than 1048576 bytes"},
      {dir / "fits", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    auto bytes = readFile(c.path, &why, kSettingsFileLimit);
    if (!c.reason) {
      ASSERT_TRUE(bytes) << why;
      EXPECT_EQ(bytes->size(), size_t{1} << 20);
      continue;
    }
    EXPECT_FALSE(bytes);
    EXPECT_EQ(why, c.reason);
  }
  // A file that reports no size (as the kernel's own do) is still read to its end within the limit.
  auto status = readFile("/proc/self/status", nullptr, kSettingsFileLimit);
  ASSERT_TRUE(status);
  EXPECT_NE(std::string(status->begin(), status->end()).find("Umask:"), std::string::npos);
  EXPECT_FALSE(readFile("/proc/self/status", nullptr, 16)) << "nor past the limit";
}

std::string text(const std::string& path) {
  auto bytes = readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

std::vector<uint8_t> bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Everything in a folder, so a test sees stray temporary files too.
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, PlantedLinksAreReplacedNeverWrittenThrough) {
  const mode_t oldMask = ::umask(022);
  testing::TempFolder dir;
  dir.write("victim", "precious");
  std::filesystem::create_directory(dir / "game");
  // A link at the destination, and one at the name the old helper used for its temporary file.
  ::symlink((dir / "victim").c_str(), (dir / "game/a.bmp").c_str());
  ::symlink((dir / "victim").c_str(), (dir / "game/b.bmp.part").c_str());
  std::string why;
  EXPECT_TRUE(writeFile(dir / "game/a.bmp", bytesOf("new a"), &why)) << why;
  EXPECT_TRUE(writeFile(dir / "game/b.bmp", bytesOf("new b"), &why)) << why;
  ::umask(oldMask);
  EXPECT_EQ(text(dir / "victim"), "precious");
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "game/a.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself is replaced";
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "the mode a newly created file gets";
  EXPECT_EQ(text(dir / "game/a.bmp"), "new a");
  EXPECT_EQ(text(dir / "game/b.bmp"), "new b");
  EXPECT_EQ(listing(dir / "game"), (std::vector<std::string>{"a.bmp", "b.bmp", "b.bmp.part"}))
      << "no temporary file is left behind";
}

TEST(Files, WritesWithinAFolderStayInsideIt) {
  testing::TempFolder dir;
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directories(dir / "game");
  std::filesystem::create_directories(dir / "linked/out");
  ::symlink((dir / "elsewhere").c_str(), (dir / "linked/out/sub").c_str());
  std::filesystem::create_directories(dir / "linkedout");
  ::symlink((dir / "elsewhere").c_str(), (dir / "linkedout/out").c_str());
  ::symlink((dir / "game").c_str(), (dir / "gamelink").c_str());
  std::string why;
  // Folders are made as needed, and the folder itself may be reached through a link.
  ASSERT_TRUE(writeFileWithin(dir / "gamelink", "out/sub/./x.bmp", bytesOf("x"), true, &why)) << why;
  EXPECT_EQ(text(dir / "game/out/sub/x.bmp"), "x");
  EXPECT_FALSE(writeFileWithin(dir / "game", "new/x.bmp", bytesOf("x"), false, &why)) << "no folders made";
  const struct {
    const char* folder;
    const char* name;
  } refused[] = {
      {"linkedout", "out/x.bmp"},
      {"linked", "out/sub/x.bmp"},
      {"linked", "out/sub/deeper/x.bmp"},
      {"game", "../elsewhere/x.bmp"},
      {"game", "out/../../elsewhere/x.bmp"},
      {"game", "/x.bmp"},
  };
  for (const auto& c : refused) {
    why.clear();
    EXPECT_FALSE(writeFileWithin(dir / c.folder, c.name, bytesOf("x"), true, &why)) << c.folder << " " << c.name;
    EXPECT_NE(why, "") << c.name;
  }
  EXPECT_TRUE(listing(dir / "elsewhere").empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
}

// Two programs writing the same file in one folder, each first clearing the temporary files that
// killed writes left: neither removes the other's temporary file while it writes, so every write
// lands. A left temporary file that nobody holds still goes; one a writer holds stays.
TEST(Files, TwoWritersInOneFolderLoseNoWrite) {
  testing::TempFolder dir;
  const std::string path = dir / "save1.dat";
  const std::vector<uint8_t> data(64 * 1024, 0x5a);
  constexpr int kWrites = 100;
  pid_t writers[2];
  for (pid_t& writer : writers) {
    writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) {
        removeLeftTemporaries(path);
        if (!writeFile(path, data)) ++failed;
      }
      ::_exit(std::min(failed, 100));
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes lost of " << kWrites;
  }
  EXPECT_EQ(readFile(path), data);

  const std::string left = ".save1.dat.0123456789abcdef.part", held = ".save1.dat.fedcba9876543210.part";
  dir.write(left, "killed");
  dir.write(held, "writing");
  const int fd = ::open((dir / held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  removeLeftTemporaries(path);
  ::close(fd);
  EXPECT_FALSE(std::filesystem::exists(dir / left));
  EXPECT_TRUE(std::filesystem::exists(dir / held));
}

}  // namespace
}  // namespace zorv
