// Little-endian file data. Numbers in the programs' files are 32-bit little-endian and strings are
// NUL-terminated Shift-JIS. Readers never look past the end of their buffer: a read that does not fit
// fails, leaves the output untouched, and marks the reader as failed, so a caller can check once at
// the end of a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/regular_file.h"

namespace zorv {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
  ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data), size) {}

  bool readI32(int32_t& out);
  bool readU32(uint32_t& out);
  bool readU16(uint16_t& out);
  bool readU8(uint8_t& out);
  // Up to and without the NUL; the NUL is consumed. Fails (nothing consumed) when no NUL follows.
  bool readCString(std::string& out);
  // Exactly n bytes.
  bool readBytes(void* out, size_t n);
  bool skip(size_t n);
  bool seek(size_t offset);

  size_t position() const { return pos_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return data_.size() - pos_; }
  bool failed() const { return failed_; }
  const uint8_t* cursor() const { return data_.data() + pos_; }

 private:
  bool take(size_t n) {
    if (n > remaining()) {
      failed_ = true;
      return false;
    }
    return true;
  }
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  void writeI32(int32_t v) { writeU32(static_cast<uint32_t>(v)); }
  void writeU32(uint32_t v);
  void writeU16(uint16_t v);
  void writeU8(uint8_t v) { bytes_.push_back(v); }
  // The bytes of s followed by one NUL (s is cut at an embedded NUL).
  void writeCString(std::string_view s);
  void writeBytes(const void* p, size_t n);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Where one field of a record starts in the bytes a Serializer wrote, and whether it is a string
// (else a 32-bit number). Fuzzers use these to change a file field by field.
struct FieldMark {
  size_t offset = 0;
  bool text = false;
};

// One routine describes a record in both directions: in loading mode it reads into the fields, in
// saving mode it writes them. File formats are written once as a `sync` function over this.
class Serializer {
 public:
  static Serializer loading(std::span<const uint8_t> data) { return Serializer(ByteReader(data)); }
  static Serializer saving() { return Serializer(); }

  bool isLoading() const { return loading_; }
  void syncI32(int32_t& v);
  void syncString(std::string& s);
  void syncBytes(void* p, size_t n);
  // True while every read so far fitted in the data.
  bool ok() const { return !loading_ || !reader_.failed(); }
  const ByteReader& reader() const { return reader_; }
  std::vector<uint8_t> takeBytes() { return writer_.take(); }
  // Saving: every field written from now on is also listed in `marks` (nullptr: none).
  void markFields(std::vector<FieldMark>* marks) { marks_ = marks; }

 private:
  explicit Serializer(ByteReader r) : loading_(true), reader_(r) {}
  Serializer() = default;
  void mark(bool text) {
    if (marks_) marks_->push_back({writer_.bytes().size(), text});
  }
  bool loading_ = false;
  std::vector<FieldMark>* marks_ = nullptr;
  ByteReader reader_;
  ByteWriter writer_;
};

// Whole-file helpers. readFile reads only a regular file of at most `limit` bytes (common/regular_file.h)
// and gives nothing plus a reason otherwise; writeFile replaces the file only once the new contents
// are wholly written.
std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* why = nullptr,
                                             uint64_t limit = kToolInputLimit);
bool writeFile(const std::string& path, std::span<const uint8_t> data, std::string* why = nullptr);

// A write killed between creating its temporary file and the rename leaves that file behind, hidden
// (".LEAF.<16 hex digits>.part"). Whether `name` is such a file of `leaf`, and the removal of those
// beside `path` (regular files only: anything else of that name is not writeFile's), except those a
// live writer holds: writeFile keeps its temporary file locked until it is in place, so two programs
// writing in one folder never remove each other's.
bool isTemporaryOf(std::string_view name, std::string_view leaf);
void removeLeftTemporaries(const std::string& path);

// Writes folder/relative, where relative is a path of plain names ("out/sub/x.bmp"). The folder itself
// may be reached through links; below it every step must be a real folder (missing ones are made when
// makeFolders is set), so a planted link or ".." cannot send the file elsewhere: such a write is
// refused with a reason and nothing is written.
bool writeFileWithin(const std::string& folder, std::string_view relative, std::span<const uint8_t> data,
                     bool makeFolders, std::string* why = nullptr);

}  // namespace zorv
