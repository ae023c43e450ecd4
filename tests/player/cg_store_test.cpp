// CG files and banks: the index, loading into the store, the bank table, cell lookup and the
// checks that keep a damaged file from being read outside itself.
#include <cstring>

#include "tests/player/gfx_harness.h"

namespace zorv::player {
namespace {

using testing::Gfx;

cgbuild::CgFile smallFile(int w = 3, int h = 2) {
  cgbuild::CgFile f;
  f.images.push_back(testing::image(w, h, [](int x, int y) { return x + 10 * y; }));
  f.palette = testing::palette([](int i) { return 0x010101 * i; });
  f.cells.push_back(testing::wholeCell(f.images[0]));
  return f;
}

size_t readsOf(const Gfx& g, const std::string& name) {
  return static_cast<size_t>(std::count(g.files.reads.begin(), g.files.reads.end(), name));
}

TEST(CgStore, LoadsOnceStoresWithoutOverlapAndStartsAgainAfterUnloading) {
  Gfx g;
  auto a = cgbuild::encodeCg(smallFile(3, 1)), b = cgbuild::encodeCg(smallFile(5, 1));
  a.push_back(0xAB);  // sizes that are not multiples of 4
  b.push_back(0xCD), b.push_back(0xEF);
  g.setCgFiles({a, b});
  CgStore& cgs = g.graphics.cgs();
  EXPECT_EQ(cgs.loadCg(1), 0);
  EXPECT_EQ(cgs.loadCg(1), 0);
  EXPECT_EQ(readsOf(g, "cg1.bin"), 1u);
  EXPECT_EQ(cgs.loadCg(2), 0);
  EXPECT_EQ(cgs.bankStart(1), 0u);
  EXPECT_EQ(cgs.bankStart(2), (a.size() + 3) / 4);
  EXPECT_EQ(cgs.wordsUsed(), (a.size() + 3) / 4 + (b.size() + 3) / 4);
  // Both files whole: the last byte of the first survived the second's load.
  ResolvedCell c1, c2;
  ASSERT_EQ(cgs.resolve(0x10000, c1), CellStatus::Ok);
  ASSERT_EQ(cgs.resolve(0x20000, c2), CellStatus::Ok);
  EXPECT_EQ(c1.pixels[2], 2);
  EXPECT_EQ(c2.pixels[4], 4);
  cgs.unloadAll();
  EXPECT_FALSE(cgs.loaded(1));
  EXPECT_EQ(cgs.loadCg(2), 0);
  EXPECT_EQ(cgs.bankStart(2), 0u);
  EXPECT_TRUE(g.errors.texts.empty());
}

TEST(CgStore, FailuresReportAndLeaveTheBankUnloaded) {
  Gfx g;
  g.files.files.erase("usergxx.bin");
  g.graphics.startup();
  ASSERT_EQ(g.errors.texts.size(), 1u);
  EXPECT_EQ(g.errors.texts[0], "[usergxx.bin]が見つかりません");

  // A listed file that is not there, and one too large for the store.
  g.files.files["usergxx.bin"] = cgbuild::encodeIndex({{"gone.bin", 100}, {"huge.bin", 16u << 20 | 4}});
  g.errors.texts.clear();
  g.graphics.startup();
  CgStore& cgs = g.graphics.cgs();
  EXPECT_EQ(cgs.loadCg(1), -1);
  EXPECT_EQ(g.errors.texts, (std::vector<std::string>{"ＣＧファイルが読めませんでした", "gone.bin"}));
  EXPECT_FALSE(cgs.loaded(1));
  EXPECT_EQ(cgs.loadCg(2), -2);
  EXPECT_EQ(cgs.wordsUsed(), 0u);
  EXPECT_EQ(readsOf(g, "huge.bin"), 0u);
}

TEST(CgStore, LoadCgInstructionReportsAFullStore) {
  testing::Vm vm;
  Graphics graphics;
  auto m = std::make_unique<Machine>(graphics, vm.errors, vm.files);
  graphics.attach(*m, vm.files);
  vm.files.files["usergxx.bin"] = cgbuild::encodeIndex({{"huge.bin", 17u << 20}});
  vm.files.files["comboot.bin"] = testing::assembleOrFail("LoadCG 1\nEnd\n");
  graphics.startup();
  m->boot();
  m->schedulerTick({});
  EXPECT_EQ(vm.errors.texts, std::vector<std::string>{"ＣＧメモリが不足しました"});
}

TEST(CgStore, DrawsFromAnUnloadedBankReportOnceUntilUnloaded) {
  Gfx g;
  g.setCg(smallFile());
  g.frameOf([&] {
    g.draw(0x10000, 100, 100);
    g.draw(0x10000, 100, 100);
  });
  EXPECT_EQ(g.errors.texts, std::vector<std::string>{"読み込んでいないＣＧを表示しようとしました\ncg1.bin"});
  g.graphics.unloadAllCg();
  g.frameOf([&] { g.draw(0x10000, 100, 100); });
  EXPECT_EQ(g.errors.texts.size(), 2u);
}

// Offsets of a CG file that point outside it: the cell draws nothing, one report.
TEST(CgStore, OffsetsOutsideTheFileDrawNothing) {
  auto good = cgbuild::encodeCg(smallFile());
  auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  uint32_t table;
  std::memcpy(&table, &good[8], 4);
  uint32_t record = table + 4;  // the one cell's record follows its table entry
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    uint32_t cell = 0x10000;
  } cases[] = {
      {"cell index beyond the table", [](auto&) {}, 0x10000 + 5000},
      {"cell table offset", [&](auto& b) { set32(b, 8, 0x7FFFFFF0); }},
      {"record offset", [&](auto& b) { set32(b, table, 0x40000000); }},
      {"image offset", [&](auto& b) { set32(b, record, 0x00FF0000); }},
      {"palette offset", [&](auto& b) { set32(b, record + 4, 0x0000FFFF); }},
      {"part wider than the row", [&](auto& b) { b[record + 12 + 6] = 50; }},
      {"part below the file", [&](auto& b) { b[record + 12 + 13] = 0x40; }},
      {"negative part size", [&](auto& b) { b[record + 12 + 9] = 0x80; }},
      {"parts running off the end", [&](auto& b) { b.resize(record + 12 + 10); }},
      {"file shorter than its header", [&](auto& b) { b.resize(6); }},
  };
  for (const Case& c : cases) {
    Gfx g;
    auto bytes = good;
    c.damage(bytes);
    g.setCgFiles({bytes});
    ASSERT_EQ(g.graphics.cgs().loadCg(1), 0) << c.what;
    g.background(0x123456);
    for (int round = 0; round < 2; ++round)
      g.frameOf([&] {
        g.draw(c.cell, 100, 100);
        g.draw(c.cell, 200, 100, 0, 1, 1, 1, 1000);  // rotated too
      });
    EXPECT_EQ(g.errors.texts.size(), 1u) << c.what;
    EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(100)), 0x123456u) << c.what;
    EXPECT_EQ(g.graphics.cgs().cellPalette(c.cell), nullptr) << c.what;
  }
}

TEST(CgStore, PaletteOffsetsAreUnsignedHalves) {
  // A palette offset of 0x8000 entries (low half with its top bit set) selects the same entry
  // for direct draws and for object palettes.
  cgbuild::CgFile f = smallFile(1, 1);
  f.palette.assign(0x8000 + 256, 0x111111);
  f.palette[0x8000] = 0xABCDEF;
  f.cells[0].paletteEntry = 0x8000;
  Gfx g;
  g.setCg(f);
  ASSERT_EQ(g.graphics.cgs().loadCg(1), 0);
  const uint32_t* p = g.graphics.cgs().cellPalette(0x10000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], 0xABCDEFu);
  g.frameOf([&] { g.draw(0x10000, 100, 100, 0, 1, kLogicalPerPixel, kLogicalPerPixel); });
  EXPECT_EQ(g.at(Gfx::px(100), Gfx::px(100)), 0xABCDEFu);
}

}  // namespace
}  // namespace zorv::player
