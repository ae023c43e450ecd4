// The fields of the engine's own binary files (the saved games, the global variables, the settings)
// as the engine has always read them: a number past the end of the data is 0, and a string without
// its NUL takes the rest of the data, after which every field is at its end (numbers 0, strings
// empty). Writing passes every field straight to the Serializer.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "common/byte_io.h"

namespace zorv::engine {

class FileFields {
 public:
  explicit FileFields(Serializer& io) : io_(io) {}

  bool loading() const { return io_.isLoading(); }

  void number(int32_t& v) {
    if (!io_.isLoading()) return io_.syncI32(v);
    v = 0;
    if (ended_) return;
    io_.syncI32(v);
    ended_ = !io_.ok();
  }
  void text(std::string& s) {
    if (!io_.isLoading()) return io_.syncString(s);
    s.clear();
    if (ended_) return;
    const ByteReader& r = io_.reader();
    const void* nul = r.remaining() == 0 ? nullptr : std::memchr(r.cursor(), 0, r.remaining());
    if (nul == nullptr) {
      s.assign(reinterpret_cast<const char*>(r.cursor()), r.remaining());
      ended_ = true;
      return;
    }
    io_.syncString(s);
  }
  // True once a read went past the end of the data (loading only).
  bool ended() const { return ended_; }

  // A number that is a yes/no flag in the engine (non-zero is yes).
  void flag(bool& b) {
    int32_t v = b ? 1 : 0;
    number(v);
    b = v != 0;
  }

 private:
  Serializer& io_;
  bool ended_ = false;
};

}  // namespace zorv::engine
