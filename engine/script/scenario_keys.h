// The keys of the two scrambled scenario archives. The archives have no header: every byte of the
// scenario is combined with its key byte by exclusive-or. The engine and the packing tool share these
// values, and the file log uses the one-byte key too; changing one makes every existing archive (and
// file log) unreadable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zorv::engine {

// "zorvmain.dat": one key byte for the whole file.
inline constexpr uint8_t kOneByteKey = 0x84;
// "zorv_sec.dat": the byte at file offset i uses kFiveByteKey[i % 5].
inline constexpr std::array<uint8_t, 5> kFiveByteKey = {0x79, 0x57, 0x0D, 0x80, 0x04};

inline constexpr const char* kOneByteArchiveName = "zorvmain.dat";
inline constexpr const char* kFiveByteArchiveName = "zorv_sec.dat";

enum class ArchiveKey : uint8_t { OneByte, FiveByte };

// Scrambles or unscrambles (the operation is its own inverse) bytes that start at file offset `offset`.
inline void scrambleArchive(std::span<uint8_t> bytes, ArchiveKey key, size_t offset = 0) {
  if (key == ArchiveKey::OneByte) {
    for (uint8_t& b : bytes) b ^= kOneByteKey;
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= kFiveByteKey[(offset + i) % kFiveByteKey.size()];
}

}  // namespace zorv::engine
