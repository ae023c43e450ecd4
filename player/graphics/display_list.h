// The display list: nothing is drawn while the game logic runs. Every draw request of a tick files
// commands into 1024 priority buckets; at the end of the tick the buckets are chained, highest bucket
// first, into one list, which the next render executes into the frame buffer. A lower priority
// number is therefore drawn later, on top; within one priority the command filed last runs first.
//
// Pool policy: two buffers of 2048 commands, made once; command 0 of a buffer is its head, so 2047
// commands are usable per tick and later ones go to an overflow sink that is never drawn. A buffer
// is free (0), filling (1), complete (2), drawing (3) or drawn (4); a tick fills a drawn or free
// buffer, and a list completed in a later tick replaces a complete one that was not rendered yet.
#pragma once

#include <array>
#include <cstdint>

#include "player/graphics/cg_store.h"

namespace zorv::player {

enum CommandType : int32_t {
  kCmdNothing = 1,
  kCmdClip = 2,
  kCmdScaledTransparent = 3,
  kCmdScaledOpaque = 4,
  kCmdSpans = 5,
  kCmdRotatedTransparent = 6,
  kCmdRotatedOpaque = 7,
};

enum Blend : int32_t { kBlendCopy = 0, kBlendAverage = 1, kBlendAdd = 2 };

constexpr uint32_t kFlagMirrorX = 0x4000;
constexpr uint32_t kFlagMirrorY = 0x8000;

struct DrawCommand {
  DrawCommand* next = nullptr;
  int32_t type = kCmdNothing;
  int32_t blend = kBlendCopy;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // clip: logical rectangle; scaled: destination; rotated: P0, P1
  float x2 = 0, y2 = 0, x3 = 0, y3 = 0;  // scaled: part size; rotated: P2, P3
  // Source rectangle. Left and top are held in double precision: a mirrored part starts 0.001 short
  // of its right edge and the clip then steps back 0.999 of a pixel, which in single precision lands
  // below the last column's boundary and would show the first column twice.
  double a0 = 0, b0 = 0;
  float a1 = 0, b1 = 0;
  float da = 0, db = 0;                  // source step per destination pixel
  const uint32_t* palette = nullptr;
  const uint8_t* pixels = nullptr;
  int32_t rowLength = 0;
  // The part's source rectangle (inclusive) and the bytes of its file from `pixels` on: sampling is
  // held inside them whatever the scale or angle does to the arithmetic.
  int32_t srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
  int64_t pixelBytes = 0;
};

constexpr int kListCommands = 2048;
constexpr int kBuckets = 1024;

// What a cell is drawn with: position and scale (logical), offset added to every part before
// scaling, flags (palette bank in bits 0 to 7, blend in 8 to 11, mirror bits), an explicit
// 256-entry palette or null for the cell's own, priority and angle (65536 units a turn).
struct CellDraw {
  float x = 0, y = 0, sx = 1, sy = 1, ox = 0, oy = 0;
  uint32_t cell = 0;
  uint32_t flags = 0;
  const uint32_t* palette = nullptr;
  int32_t priority = 0;
  float angle = 0;
};

class DisplayList {
 public:
  DisplayList(CgStore& cgs, SequenceErrorSink& errors) : cgs_(cgs), errors_(errors) { reset(); }

  // Every buffer free (program start and restart).
  void reset();
  void setDrawTick(bool on) { drawTick_ = on; }

  void beginList();
  // The next command, at the front of bucket priority & 1023; the overflow sink when the buffer
  // is used up.
  DrawCommand* newCommand(int32_t priority);
  void endList();

  // The draw request: cell to commands (only on the draw tick).
  void drawCell(const CellDraw& d);
  // A clip command setting the clip to a logical rectangle.
  void fileClip(int32_t priority, float x1, float y1, float x2, float y2);

  // The complete list to render, marked as being drawn; null when there is none. `finished` marks
  // it drawn.
  DrawCommand* takeComplete();
  void finished();

  int used() const { return count_; }
  bool full() const { return count_ >= kListCommands; }
  int state(int buffer) const { return state_[buffer]; }

 private:
  CgStore& cgs_;
  SequenceErrorSink& errors_;
  std::array<std::array<DrawCommand, kListCommands>, 2> buffers_;
  std::array<int, 2> state_{};
  int chosen_ = 0;
  int drawing_ = -1;
  int count_ = kListCommands;  // nothing is filed before the first beginList
  DrawCommand sink_;
  std::array<DrawCommand*, kBuckets> head_{}, tail_{};
  bool drawTick_ = false;
};

}  // namespace zorv::player
