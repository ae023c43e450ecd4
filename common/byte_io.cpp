#include "common/byte_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorv {

bool ByteReader::readU32(uint32_t& out) {
  if (!take(4)) return false;
  const uint8_t* p = data_.data() + pos_;
  out = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  pos_ += 4;
  return true;
}

bool ByteReader::readI32(int32_t& out) {
  uint32_t u;
  if (!readU32(u)) return false;
  out = static_cast<int32_t>(u);
  return true;
}

bool ByteReader::readU16(uint16_t& out) {
  if (!take(2)) return false;
  const uint8_t* p = data_.data() + pos_;
  out = static_cast<uint16_t>(p[0] | (p[1] << 8));
  pos_ += 2;
  return true;
}

bool ByteReader::readU8(uint8_t& out) {
  if (!take(1)) return false;
  out = data_[pos_++];
  return true;
}

bool ByteReader::readCString(std::string& out) {
  const uint8_t* start = data_.data() + pos_;
  // An empty reader has no buffer at all, and memchr must not be handed a null pointer.
  const void* nul = remaining() == 0 ? nullptr : std::memchr(start, 0, remaining());
  if (nul == nullptr) {
    failed_ = true;
    return false;
  }
  size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
  out.assign(reinterpret_cast<const char*>(start), len);
  pos_ += len + 1;
  return true;
}

bool ByteReader::readBytes(void* out, size_t n) {
  if (!take(n)) return false;
  if (n != 0) std::memcpy(out, data_.data() + pos_, n);
  pos_ += n;
  return true;
}

bool ByteReader::skip(size_t n) {
  if (!take(n)) return false;
  pos_ += n;
  return true;
}

bool ByteReader::seek(size_t offset) {
  if (offset > data_.size()) {
    failed_ = true;
    return false;
  }
  pos_ = offset;
  return true;
}

void ByteWriter::writeU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::writeU16(uint16_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::writeCString(std::string_view s) {
  size_t n = s.find('\0');
  if (n == std::string_view::npos) n = s.size();
  writeBytes(s.data(), n);
  bytes_.push_back(0);
}

void ByteWriter::writeBytes(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
}

void Serializer::syncI32(int32_t& v) {
  if (loading_) {
    int32_t r;
    if (reader_.readI32(r)) v = r;
  } else {
    writer_.writeI32(v);
  }
}

void Serializer::syncString(std::string& s) {
  if (loading_) {
    std::string r;
    if (reader_.readCString(r)) s = std::move(r);
  } else {
    writer_.writeCString(s);
  }
}

void Serializer::syncBytes(void* p, size_t n) {
  if (loading_)
    reader_.readBytes(p, n);
  else
    writer_.writeBytes(p, n);
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    if (why) *why = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    if (why) *why = "read error";
    return std::nullopt;
  }
  return data;
}

bool writeFile(const std::string& path, std::span<const uint8_t> data, std::string* why) {
  // Written beside the target and renamed over it, so a failed or interrupted write never leaves a
  // half-written settings or save file in place of the old one.
  std::string temp = path + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    if (why) *why = "write error";
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    if (why) *why = std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace zorv
