// shot_compare SHOT.ppm GOLDEN.png [X Y W H]: a screenshot of the window (binary PPM, as ImageMagick's
// import writes it) against a PNG of the same size, pixel for pixel, leaving out one rectangle (a
// cursor that animates on the real clock). Exit 0 when equal, 1 naming the first difference.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_file.h"

namespace {

bool readPpm(const char* path, int& w, int& h, std::vector<uint8_t>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
    return false;
  in.get();
  rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: shot_compare SHOT.ppm GOLDEN.png [X Y W H]\n");
    return 2;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> shot;
  if (!readPpm(argv[1], w, h, shot)) {
    std::fprintf(stderr, "shot_compare: %s is not a binary PPM\n", argv[1]);
    return 1;
  }
  std::string why;
  auto golden = zorv::platform::readPng(argv[2], &why);
  if (!golden) {
    std::fprintf(stderr, "shot_compare: %s\n", why.c_str());
    return 1;
  }
  if (golden->width != w || golden->height != h) {
    std::fprintf(stderr, "shot_compare: %dx%d against %dx%d\n", w, h, golden->width, golden->height);
    return 1;
  }
  const int ox = argc == 7 ? std::atoi(argv[3]) : 0, oy = argc == 7 ? std::atoi(argv[4]) : 0;
  const int ow = argc == 7 ? std::atoi(argv[5]) : 0, oh = argc == 7 ? std::atoi(argv[6]) : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x >= ox && x < ox + ow && y >= oy && y < oy + oh) continue;
      const uint8_t* p = shot.data() + (static_cast<size_t>(y) * w + x) * 3;
      const uint32_t got = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      if (got != golden->at(x, y)) {
        std::fprintf(stderr, "shot_compare: (%d,%d) is %06x, expected %06x\n", x, y, got, golden->at(x, y));
        return 1;
      }
    }
  return 0;
}
