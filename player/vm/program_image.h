// The machine's program memory: four slots of 65536 bytes, each holding one program file as it was
// read (no header), seen as little-endian 32-bit words. Slot 0 holds the boot program.
//
// Code positions are word indices into the whole image (slot k starts at k * kSlotWords), so a
// position is one 32-bit number and "no position" (a stopped or ended task) is kNoCode. Every read
// is checked against the slot it belongs to: a program never reads outside its slot.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace zorv::player {

using CodePos = uint32_t;
constexpr CodePos kNoCode = 0xFFFFFFFFu;

constexpr int kProgramSlots = 4;
constexpr size_t kSlotBytes = 65536;
constexpr uint32_t kSlotWords = kSlotBytes / 4;
constexpr size_t kImageBytes = kSlotBytes * kProgramSlots;

constexpr CodePos slotStart(int slot) { return static_cast<CodePos>(slot) * kSlotWords; }

class ProgramImage {
 public:
  ProgramImage() { bytes_.fill(0); }

  // The word at pos; pos must lie inside the image (callers check against their slot first).
  uint32_t word(CodePos pos) const {
    uint32_t w;
    std::memcpy(&w, bytes_.data() + static_cast<size_t>(pos) * 4, 4);
    if constexpr (std::endian::native == std::endian::big)
      w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
    return w;
  }

  // Replaces the start of a slot with a program's bytes (at most kSlotBytes are used) and zeroes the
  // rest, so that a shorter program never runs into what an earlier one left behind. An empty
  // program changes nothing.
  void load(int slot, std::span<const uint8_t> program);

  // The NUL-terminated byte string at byteOffset, which must end inside the slot that holds it.
  // Nothing when the offset is outside the image or the string runs to the end of its slot.
  bool stringAt(size_t byteOffset, std::string_view& out) const;

  // Whether `pos` is a position of the slot that starts at `base` (one compare on the hot path:
  // positions below base wrap to large numbers).
  static bool inSlot(CodePos base, CodePos pos) { return pos - base < kSlotWords; }

  const uint8_t* bytes() const { return bytes_.data(); }

 private:
  alignas(4) std::array<uint8_t, kImageBytes> bytes_;
};

}  // namespace zorv::player
