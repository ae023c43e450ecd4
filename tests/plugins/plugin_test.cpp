// Each shipped plug-in on its own, loaded from the build's plug-in folder as the engine loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <jpeglib.h>
#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/media/sound_fixtures.h"
#include "tests/support/scratch.h"
#include "zorvel/plugin.h"

namespace zorv::testing {
namespace {

namespace fs = std::filesystem;

// Loads plug-ins as shared libraries, looks up their exported functions by name and calls them on
// files that the tests write themselves. The image, archive and sound inputs come from libpng,
// libjpeg, libarchive and libsndfile, and the MP3 inputs from the lame tool, so the expected
// result is known from the generating formula. Each group also feeds damaged or missing files,
// which must give an error or no output. The libraries are not closed again, so the function
// pointers stay valid for the rest of the run, including those kept in static variables.
template <class F>
F entry(const char* plugin, const char* name) {
  std::string path = std::string(ZORV_PLUGIN_DIR) + "/" + plugin + ".so";
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
  // function has to return one.
  EXPECT_NE(h, nullptr) << dlerror();
  void* f = h ? dlsym(h, name) : nullptr;
  EXPECT_NE(f, nullptr) << plugin << " lacks " << name;
  return reinterpret_cast<F>(f);
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// ---- Image plug-in

struct Dib {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> pixels;  // as returned, bottom-up
  int result = -1;
  // Blue, green, red of (x, y), y counted from the top.
  std::array<int, 3> at(int x, int y) const {
    // Rows are padded to four bytes. At 24 bits and width 13, 312 bits round up to 10 words, so
    // the stride is 40 bytes for 39 bytes of pixels.
    int stride = ((bits * width + 31) / 32) * 4;
    // The last stored row is the top of the picture: with height 7, y = 0 reads row 6.
    const uint8_t* p = pixels.data() + static_cast<size_t>(height - 1 - y) * stride + x * (bits / 8);
    return {p[0], p[1], p[2]};
  }
};

// Copies the plug-in's result into a `Dib` and frees the plug-in's two buffers. On failure only
// `result` is set, and the sizes and pixels stay empty.
Dib picture(const std::string& path) {
  static auto get = entry<ZorvGetPicture>("zorvimage", "GetPicture");
  void *info = nullptr, *bits = nullptr;
  size_t infoSize = 0, bitsSize = 0;
  Dib d;
  d.result = get(path.c_str(), 0, 0, &info, &infoSize, &bits, &bitsSize, nullptr, 0);
  if (d.result == 0) {
    // 40 bytes is the size of a BITMAPINFOHEADER. Width, height and bit count are then read at
    // offsets 4, 8 and 14, with memcpy because the buffer is raw memory.
    EXPECT_GE(infoSize, 40u);
    int32_t w, h;
    uint16_t bc;
    std::memcpy(&w, static_cast<uint8_t*>(info) + 4, 4);
    std::memcpy(&h, static_cast<uint8_t*>(info) + 8, 4);
    std::memcpy(&bc, static_cast<uint8_t*>(info) + 14, 2);
    d.width = w, d.height = h, d.bits = bc;
    // A positive height means bottom-up rows, which `at` relies on. The size must be exactly
    // stride times height, as a larger or smaller buffer would point to different padding.
    EXPECT_EQ(bitsSize, static_cast<size_t>(((bc * w + 31) / 32) * 4 * h));
    d.pixels.assign(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + bitsSize);
  }
  // The caller owns both buffers, which come from malloc. They start as null and free accepts
  // null, so the failure path needs no branch.
  std::free(info);
  std::free(bits);
  return d;
}

struct PngCase {
  const char* name;
  int colourType;
  int depth;
  bool interlace;
  bool trns;
};

int channelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette index
  }
}

// The sample of channel c at (x, y), in the case's bit depth.
uint32_t sampleAt(const PngCase& c, int x, int y, int ch) {
  // The factors differ for x, y and channel, so swapped axes or channels show up. At (1, 1),
  // channel 0, v is 20: depth 4 keeps 20 % 16 = 4, depth 8 keeps 20, and depth 16 gets 20 * 2731 =
  // 54620.
  uint32_t v = static_cast<uint32_t>(x * 7 + y * 13 + ch * 5);
  return c.depth == 16 ? (v * 2731u) & 0xFFFF : v % (1u << c.depth);
}

// Small depths are stretched to the full range: at depth 4 the sample 4 becomes 4 * 255 / 15 = 68.
// Sixteen-bit samples keep their high byte without rounding, so 54620 gives 213, and the plug-in
// has to do the same to match exactly.
int to8(const PngCase& c, uint32_t v) { return c.depth == 16 ? static_cast<int>(v >> 8) : static_cast<int>(v * 255 / ((1u << c.depth) - 1)); }

// Red, green and blue follow different steps, so a wrong channel order is noticed: index 30 gives
// 44, 165, 6.
std::array<int, 3> paletteColour(int i) { return {(i * 10) % 256, 255 - (i * 3) % 256, (i * 77) % 256}; }  // r, g, b

void writePng(const std::string& path, const PngCase& c, int w, int h) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, c.depth, c.colourType, c.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> pal(1u << c.depth);
    for (size_t i = 0; i < pal.size(); ++i) {
      auto rgb = paletteColour(static_cast<int>(i));
      pal[i] = {static_cast<png_byte>(rgb[0]), static_cast<png_byte>(rgb[1]), static_cast<png_byte>(rgb[2])};
    }
    png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    if (c.trns) {
      // One alpha value covers palette index 0 only; entries without a value are opaque.
      png_byte alpha[1] = {0};
      png_set_tRNS(png, info, alpha, 1, nullptr);
    }
  } else if (c.trns) {
    // The zeroed key makes sample 0 the transparent one. The tests still expect the colour of such
    // pixels to come through unchanged.
    png_color_16 key{};
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  int channels = channelsOf(c.colourType);
  std::vector<std::vector<uint8_t>> rows(h);
  for (int y = 0; y < h; ++y) {
    std::vector<uint8_t>& row = rows[y];
    // Rounded up to whole bytes: 13 pixels of 1 bit need 2 bytes. The zero fill matters, because
    // the small depths below OR their bits into the row.
    row.assign((static_cast<size_t>(w) * channels * c.depth + 7) / 8, 0);
    size_t bit = 0;
    for (int x = 0; x < w; ++x) {
      for (int ch = 0; ch < channels; ++ch) {
        uint32_t v = sampleAt(c, x, y, ch);
        if (c.depth == 16) {
          // PNG stores 16-bit samples high byte first.
          row[bit / 8] = static_cast<uint8_t>(v >> 8);
          row[bit / 8 + 1] = static_cast<uint8_t>(v);
        } else if (c.depth == 8) {
          row[bit / 8] = static_cast<uint8_t>(v);
        } else {
          // Small samples fill a byte from its high end. At depth 2 the third pixel starts at bit
          // 4 and is shifted left by 8 - 2 - 4 = 2.
          row[bit / 8] |= static_cast<uint8_t>(v << (8 - c.depth - bit % 8));
        }
        bit += c.depth;
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // All rows are handed over at once because an interlaced file needs several passes over the
  // picture. The row buffers must therefore stay alive until this call is done.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

TEST(ImagePlugin, PngOfEveryColourTypeAndDepthComesOutExactly) {
  const PngCase cases[] = {
      {"gray1", PNG_COLOR_TYPE_GRAY, 1, false, false},    {"gray2", PNG_COLOR_TYPE_GRAY, 2, true, false},
      {"gray4", PNG_COLOR_TYPE_GRAY, 4, false, false},    {"gray8", PNG_COLOR_TYPE_GRAY, 8, true, false},
      {"gray16", PNG_COLOR_TYPE_GRAY, 16, false, false},  {"gray8-trns", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"ga8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}, {"ga16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},      {"rgb16", PNG_COLOR_TYPE_RGB, 16, true, false},
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false}, {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
      {"pal1", PNG_COLOR_TYPE_PALETTE, 1, false, false},  {"pal2", PNG_COLOR_TYPE_PALETTE, 2, false, false},
      {"pal4", PNG_COLOR_TYPE_PALETTE, 4, true, false},   {"pal8", PNG_COLOR_TYPE_PALETTE, 8, false, true},
  };
  TempFolder dir("png");
  constexpr int w = 13, h = 7;  // odd sizes: rows need padding, Adam7 passes are uneven
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    writePng(dir / c.name, c, w, h);
    Dib d = picture(dir / c.name);
    ASSERT_EQ(d.result, 0);
    // Transparency reaches the result in two ways, as an alpha channel in the colour type or as a
    // tRNS chunk. Either one must turn the output into 32 bits per pixel.
    bool alpha = (c.colourType & PNG_COLOR_MASK_ALPHA) || c.trns;
    EXPECT_EQ(d.bits, alpha ? 32 : 24);
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::array<int, 3> rgb;
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
          rgb = paletteColour(static_cast<int>(sampleAt(c, x, y, 0)));
        } else if (channelsOf(c.colourType) >= 3) {
          rgb = {to8(c, sampleAt(c, x, y, 0)), to8(c, sampleAt(c, x, y, 1)), to8(c, sampleAt(c, x, y, 2))};
        } else {
          int g = to8(c, sampleAt(c, x, y, 0));
          rgb = {g, g, g};
        }
        // `at` returns blue first, so the expected colour is turned round. The match is exact
        // because PNG is lossless.
        ASSERT_EQ(d.at(x, y), (std::array<int, 3>{rgb[2], rgb[1], rgb[0]})) << x << "," << y;
      }
    }
  }
}

struct JpegCase {
  const char* name;
  J_COLOR_SPACE space;
  bool progressive;
};

// A smooth picture (JPEG keeps smooth pictures close); CMYK stored inverted, as desktop tools write it.
void writeJpeg(const std::string& path, const JpegCase& c, int w, int h) {
  jpeg_compress_struct j;
  jpeg_error_mgr err;
  j.err = jpeg_std_error(&err);
  jpeg_create_compress(&j);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&j, f);
  j.image_width = w;
  j.image_height = h;
  j.input_components = c.space == JCS_GRAYSCALE ? 1 : c.space == JCS_CMYK ? 4 : 3;
  j.in_color_space = c.space;
  // The defaults depend on the input colour space, so that is set first. Quality and progressive
  // mode come afterwards, since the defaults would overwrite them.
  jpeg_set_defaults(&j);
  jpeg_set_quality(&j, 98, TRUE);
  if (c.progressive) jpeg_simple_progression(&j);
  jpeg_start_compress(&j, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * j.input_components);
  while (j.next_scanline < j.image_height) {
    int y = static_cast<int>(j.next_scanline);
    for (int x = 0; x < w; ++x) {
      int r = x * 8, g = y * 8, b = 128;
      uint8_t* p = &row[static_cast<size_t>(x) * j.input_components];
      if (c.space == JCS_GRAYSCALE) p[0] = static_cast<uint8_t>(g);
      else if (c.space == JCS_CMYK) p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      else p[0] = r, p[1] = g, p[2] = b;
    }
    JSAMPROW rp = row.data();
    // This call advances `next_scanline`, which is what ends the loop.
    jpeg_write_scanlines(&j, &rp, 1);
  }
  jpeg_finish_compress(&j);
  jpeg_destroy_compress(&j);
  std::fclose(f);
}

TEST(ImagePlugin, JpegBaselineProgressiveGreyAndCmykWithinTheCodecsTolerance) {
  const JpegCase cases[] = {{"baseline", JCS_RGB, false}, {"progressive", JCS_RGB, true},
                            {"grey", JCS_GRAYSCALE, false}, {"cmyk", JCS_CMYK, false}};
  TempFolder dir("jpeg");
  constexpr int w = 24, h = 16;
  for (const JpegCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeJpeg(dir / c.name, c, w, h);
    Dib d = picture(dir / c.name);
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.bits, 24);
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int r = x * 8, g = y * 8, b = 128;
        if (c.space == JCS_GRAYSCALE) r = b = g;
        auto got = d.at(x, y);
        worst = std::max({worst, std::abs(got[0] - b), std::abs(got[1] - g), std::abs(got[2] - r)});
      }
    }
    // The largest difference over all pixels and channels is tested, so one badly wrong pixel
    // fails the case where an average could hide it.
    EXPECT_LE(worst, 8);
  }
}

TEST(ImagePlugin, GarbageCutAndUnknownFilesGiveNoPicture) {
  TempFolder dir("badimg");
  writePng(dir / "good.png", {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false}, 40, 40);
  // At width 40 the red value x * 8 passes 255 and wraps in its byte. No test compares the pixels
  // of this file, only how its cut copy is handled.
  writeJpeg(dir / "good.jpg", {"rgb", JCS_RGB, false}, 40, 40);
  auto png = readAll(dir / "good.png"), jpg = readAll(dir / "good.jpg");
  dir.write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
  dir.write("cut.jpg", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 200));
  // The eight signature bytes are correct, so the plug-in must find the damage in what follows
  // them.
  dir.write("garbage.png", "\x89PNG\r\n\x1a\nthis is not a png at all");
  dir.write("text.txt", "hello");
  dir.write("empty.png", "");
  for (const char* name : {"cut.png", "garbage.png", "text.txt", "empty.png", "missing.png"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(picture(dir / name).result, 0);
  }
  // A JPEG cut short still decodes (libjpeg fills the rest); what matters is that it returns.
  picture(dir / "cut.jpg");
}

// ---- Archive plug-in

struct Entry {
  // For a link, `body` is the target path and the entry is written with size 0 and no data.
  std::string name;
  std::string body;
  bool link = false;
};

void writeArchive(const std::string& path, int format, int filter, const std::vector<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format(a, format);
  if (filter != ARCHIVE_FILTER_NONE) archive_write_add_filter(a, filter);
  // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK) << archive_error_string(a);
  for (const Entry& e : entries) {
    archive_entry* en = archive_entry_new();
    archive_entry_set_pathname(en, e.name.c_str());
    archive_entry_set_perm(en, 0644);
    if (e.link) {
      archive_entry_set_filetype(en, AE_IFLNK);
      archive_entry_set_symlink(en, e.body.c_str());
      archive_entry_set_size(en, 0);
    } else {
      archive_entry_set_filetype(en, AE_IFREG);
      archive_entry_set_size(en, static_cast<la_int64_t>(e.body.size()));
    }
    archive_write_header(a, en);
    if (!e.link) archive_write_data(a, e.body.data(), e.body.size());
    archive_entry_free(en);
  }
  archive_write_close(a);
  archive_write_free(a);
}

// The order counts, because the tests ask for entries by position, starting at 1. Positions 2 to 6
// are the ones to be refused, while 1 and 7 are ordinary files.
const std::vector<Entry> kEntries = {
    {"bg/Title.bmp", "title picture"},   {"../escape.txt", "out"},        {"/tmp/zorv-absolute.txt", "abs"},
    {"C:\\drive.txt", "drive"},          {"a\\..\\..\\back.txt", "back"}, {"link.bmp", "/etc/passwd", true},
    {"music/theme.mid", std::string(3000, 'm')},
};

TEST(ArchivePlugin, FindsAndExtractsByNameInEveryFormat) {
  struct Kind {
    const char* name;
    int format, filter;
  } kinds[] = {{"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE},
               {"7z", ARCHIVE_FORMAT_7ZIP, ARCHIVE_FILTER_NONE},
               {"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE},
               {"tgz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP},
               {"tbz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_BZIP2},
               {"txz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_XZ}};
  auto info = entry<ZorvGetFileInfo>("zorvarchive", "GetFileInfo");
  auto get = entry<ZorvGetFile>("zorvarchive", "GetFile");
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TempFolder dir("arc");
    std::string arc = dir / (std::string("game.") + k.name);
    writeArchive(arc, k.format, k.filter, kEntries);
    // The output folder is created before extraction and lies beside the archive, apart from it.
    fs::create_directory(dir / "out");
    unsigned char record[ZORV_FILEINFO_SIZE];
    // Letter case is ignored and "\" separates folders.
    ASSERT_EQ(info(arc.c_str(), 0, "MUSIC\\Theme.MID", 0x80, record), 0);
    uint32_t position;
    std::memcpy(&position, record + ZORV_FILEINFO_POSITION, 4);
    EXPECT_EQ(position, 7u);  // the seventh entry: index 6 plus one
    ASSERT_EQ(get(arc.c_str(), position, (dir / "out").c_str(), 0, nullptr, 0), 0);
    // Only the last part of the name is used for the output: `music/theme.mid` lands directly in
    // `out`.
    EXPECT_EQ(readAll(dir / "out/theme.mid").size(), 3000u);
    ASSERT_EQ(info(arc.c_str(), 0, "bg\\title.bmp", 0x80, record), 0);
    std::memcpy(&position, record + ZORV_FILEINFO_POSITION, 4);
    EXPECT_EQ(position, 1u);
    EXPECT_NE(info(arc.c_str(), 0, "bg\\other.bmp", 0x80, record), 0);
  }
}

TEST(ArchivePlugin, EntriesThatWouldLeaveTheFolderAreNeverFoundNorWritten) {
  auto info = entry<ZorvGetFileInfo>("zorvarchive", "GetFileInfo");
  auto get = entry<ZorvGetFile>("zorvarchive", "GetFile");
  TempFolder dir("evil");
  std::string arc = dir / "evil.zip";
  writeArchive(arc, ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, kEntries);
  // The output folder sits two levels down, so an entry that climbs out by one level, such as
  // `../escape.txt`, would still land inside the temporary folder, where the test can look for it.
  fs::create_directories(dir / "deep/out");
  std::string out = dir / "deep/out";
  unsigned char record[ZORV_FILEINFO_SIZE];
  for (const char* name : {"..\\escape.txt", "\\tmp\\zorv-absolute.txt", "/tmp/zorv-absolute.txt", "C:\\drive.txt",
                           "a\\..\\..\\back.txt", "link.bmp"})
    EXPECT_NE(info(arc.c_str(), 0, name, 0x80, record), 0) << name;
  // Asked by position directly, they are refused too.
  for (long position = 2; position <= 6; ++position) EXPECT_NE(get(arc.c_str(), position, out.c_str(), 0, nullptr, 0), 0);
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_FALSE(fs::exists(dir / "deep/escape.txt"));
  EXPECT_FALSE(fs::exists(dir / "back.txt"));
  EXPECT_FALSE(fs::exists("/tmp/zorv-absolute.txt"));
  // A link planted where the file goes is not followed.
  fs::create_symlink(dir / "victim", dir / "deep/out/Title.bmp");
  EXPECT_NE(get(arc.c_str(), 1, out.c_str(), 0, nullptr, 0), 0);
  EXPECT_FALSE(fs::exists(dir / "victim"));
}

TEST(ArchivePlugin, GarbageAndCutArchivesExtractNothing) {
  auto info = entry<ZorvGetFileInfo>("zorvarchive", "GetFileInfo");
  auto get = entry<ZorvGetFile>("zorvarchive", "GetFile");
  TempFolder dir("badarc");
  std::string noise(100000, 0);
  // Xorshift needs a start value other than zero, or it would yield only zeros.
  uint32_t x = 2463534242u;  // xorshift: bytes that do not compress
  for (char& c : noise) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  writeArchive(dir / "good.zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, {{"a.bin", noise}});
  auto good = readAll(dir / "good.zip");
  // The noise keeps the archive near 100000 bytes, so the cut at 50000 falls inside the entry's
  // data. Bytes that compress well could leave an archive shorter than the cut.
  dir.write("cut.zip", std::vector<uint8_t>(good.begin(), good.begin() + 50000));
  // Starts with the signature of a zip local file header, so a look at the first four bytes is not
  // enough to reject it.
  dir.write("garbage.zip", "PK\x03\x04 garbage garbage garbage");
  fs::create_directory(dir / "out");
  unsigned char record[ZORV_FILEINFO_SIZE];
  EXPECT_NE(info((dir / "garbage.zip").c_str(), 0, "a.bin", 0x80, record), 0);
  EXPECT_NE(info((dir / "missing.zip").c_str(), 0, "a.bin", 0x80, record), 0);
  EXPECT_NE(get((dir / "garbage.zip").c_str(), 1, (dir / "out").c_str(), 0, nullptr, 0), 0);
  // The cut archive may still list the entry, but its data cannot be written whole.
  EXPECT_NE(get((dir / "cut.zip").c_str(), 1, (dir / "out").c_str(), 0, nullptr, 0), 0);
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// ---- Sound plug-in

void writeSound(const std::string& path, int format, int rate, int channels, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<short> data(static_cast<size_t>(frames) * channels);
  auto s = sine(440, rate, 0.5);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) data[static_cast<size_t>(i) * channels + c] = static_cast<short>(s(i, c) * 32767);
  sf_writef_short(f, data.data(), frames);
  sf_close(f);
}

TEST(SoundPlugin, PackedSoundsBecomeSixteenBitWave) {
  struct Case {
    const char* name;
    int format, rate, channels;
  } cases[] = {{"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
               {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1},
               {"c.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2}};
  auto expand = entry<ZorvExpand>("zorvsound", "expand");
  TempFolder dir("snd");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half a second of sound: 22050 frames at 44100 Hz.
    writeSound(dir / c.name, c.format, c.rate, c.channels, c.rate / 2);
    std::string out = dir / (std::string(c.name) + ".wav");
    ASSERT_EQ(expand((dir / c.name).c_str(), out.c_str()), 0);
    SF_INFO info{};
    SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.samplerate, c.rate);
    EXPECT_EQ(info.channels, c.channels);
    // Allows a twentieth of a second either way, 2205 frames at 44100 Hz, since the length may
    // shift when a sound passes through a codec.
    EXPECT_NEAR(static_cast<double>(info.frames), c.rate / 2, c.rate / 20);
    std::vector<short> data(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_short(f, data.data(), info.frames);
    sf_close(f);
    double sum = 0;
    for (short v : data) sum += double(v) * v;
    // Lossy codecs change single samples, so loudness is compared instead. A sine of amplitude 0.5
    // has a root mean square of 0.5 * 32767 / 1.414, about 11585; silence or a wrong scale falls
    // outside the margin of 2000.
    EXPECT_NEAR(std::sqrt(sum / data.size()), 0.5 * 32767 / std::sqrt(2.0), 2000);
  }
}

TEST(SoundPlugin, GarbageAndCutFilesWriteNothing) {
  auto expand = entry<ZorvExpand>("zorvsound", "expand");
  TempFolder dir("badsnd");
  writeSound(dir / "good.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100);
  auto good = readAll(dir / "good.ogg");
  dir.write("cut.ogg", std::vector<uint8_t>(good.begin(), good.begin() + 100));
  dir.write("garbage.ogg", "OggS garbage garbage");
  for (const char* name : {"cut.ogg", "garbage.ogg", "missing.ogg"}) {
    SCOPED_TRACE(name);
    std::string out = dir / (std::string(name) + ".wav");
    EXPECT_NE(expand((dir / name).c_str(), out.c_str()), 0);
    // An error code is not enough: a failed conversion must not leave an empty or partial wave
    // file either.
    EXPECT_FALSE(fs::exists(out));
  }
}

// ---- MP3 decoder

struct Decoded {
  bool format = false;
  ZorvWaveFormat wf{};
  size_t frames = 0;
  int blocks = 0;
};

// Feeds the file in 2048-byte chunks as the engine's stream does.
Decoded decodeMp3(const std::vector<uint8_t>& file) {
  static auto init = entry<ZorvInitMP3>("mp3dec", "InitMP3");
  static auto format = entry<ZorvGetWaveformat>("mp3dec", "GetWaveformat");
  static auto decode = entry<ZorvDecodeMP3>("mp3dec", "decodeMP3");
  static auto exit = entry<ZorvExitMP3>("mp3dec", "ExitMP3");
  Decoded d;
  // The decoder calls take no handle, so each file is bracketed by its own init and exit.
  init();
  // Offers a growing start of the file until the format is known. A result of 1 asks for more
  // data; a file of 5000 bytes is tried with 2048, 4096 and then 5000. An empty file is tried once
  // and then given up.
  for (size_t n = 2048;; n *= 2) {
    int r = format(&d.wf, file.data(), static_cast<int>(std::min(n, file.size())));
    if (r == 0) d.format = true;
    if (r != 1 || n >= file.size()) break;
  }
  std::vector<unsigned char> out(8192);
  // Decoding starts again at the first byte, as the search for the format only looked at the data.
  // Without a format the loop is skipped and no frames are counted.
  for (size_t pos = 0; d.format && pos < file.size(); pos += 2048) {
    int len = static_cast<int>(std::min<size_t>(2048, file.size() - pos));
    int written = 0;
    int r = decode(file.data() + pos, len, out.data(), 8192, &written);
    // One chunk can yield several blocks. After the first, null input with length 0 drains what is
    // left, until the result is no longer 0.
    while (r == 0) {
      EXPECT_LE(written, 8192);
      // Bytes become frames through the block size: 16-bit stereo uses 4 bytes a frame, so a full
      // buffer of 8192 is 2048 frames.
      d.frames += static_cast<size_t>(written) / d.wf.blockAlign;
      ++d.blocks;
      r = decode(nullptr, 0, out.data(), 8192, &written);
    }
    // A result of 1 means that the chunk is used up and the next may follow; any other result ends
    // decoding.
    if (r != 1) break;
  }
  exit();
  return d;
}

TEST(Mp3Decoder, DecodesEveryKindLameMakes) {
  struct Case {
    const char* name;
    const char* options;
    int rate, channels;
  } cases[] = {{"cbr", "-b 128", 44100, 2},
               {"vbr-xing", "-V 4", 44100, 2},
               {"mpeg2-mono", "-m m -b 32 --resample 22.05", 22050, 1},
               {"mpeg25", "-m m -b 16 --resample 8", 8000, 1},
               {"tagged", "-b 96 --resample 44.1 --add-id3v2 --tt Theme --ta Someone --tc comment", 44100, 2}};
  TempFolder dir("mp3");
  dir.write("tone.wav", waveBytes({}, 44100, sine(440, 44100)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string mp3 = dir / (std::string(c.name) + ".mp3");
    ASSERT_TRUE(runTool("lame", "lame", std::string("lame --quiet ") + c.options + " " + (dir / "tone.wav") + " " + mp3));
    Decoded d = decodeMp3(readAll(mp3));
    ASSERT_TRUE(d.format);
    EXPECT_EQ(d.wf.samplesPerSec, static_cast<uint32_t>(c.rate));
    EXPECT_EQ(d.wf.channels, c.channels);
    EXPECT_EQ(d.wf.bitsPerSample, 16);
    // One second of sound, give or take the encoder's delay and padding.
    EXPECT_NEAR(static_cast<double>(d.frames), c.rate, std::max(c.rate * 0.05, 2400.0));
  }
}

TEST(Mp3Decoder, CutFilesDecodeUpToTheCutAndGarbageDecodesNothing) {
  TempFolder dir("badmp3");
  dir.write("tone.wav", waveBytes({}, 88200, sine(440, 44100)));
  ASSERT_TRUE(runTool("lame", "lame", "lame --quiet -b 128 " + (dir / "tone.wav") + " " + (dir / "t.mp3")));
  auto file = readAll(dir / "t.mp3");
  // At a constant bit rate, bytes are proportional to time, so half the file of this two-second
  // tone is about one second, or 44100 frames.
  Decoded half = decodeMp3(std::vector<uint8_t>(file.begin(), file.begin() + file.size() / 2));
  EXPECT_TRUE(half.format);
  EXPECT_NEAR(static_cast<double>(half.frames), 44100, 4000);
  std::vector<uint8_t> garbage;
  // 15000 bytes of plain ASCII. An MPEG frame header begins with a byte of 0xFF, which this text
  // does not contain, so no frame can be found.
  for (int i = 0; i < 1000; ++i) for (char c : std::string("no frames here ")) garbage.push_back(static_cast<uint8_t>(c));
  Decoded g = decodeMp3(garbage);
  EXPECT_EQ(g.frames, 0u);
  EXPECT_FALSE(decodeMp3({}).format);
}

}  // namespace
}  // namespace zorv::testing
