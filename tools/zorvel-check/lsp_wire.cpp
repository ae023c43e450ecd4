/*
 * Cuts a byte stream into length-framed messages and turns file URIs into paths and back. A caller
 * hands received bytes to feed and then calls next until it answers Nothing, since one feed may
 * complete several messages and one message may span several feeds. The two share buffer_, from
 * which next erases what it has answered for, and resync_, which makes the following call look for
 * a length header first.
 */
#include "tools/zorvel-check/lsp_wire.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zorv::check {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, so bytes from 0x80 up go through unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void MessageReader::feed(std::string_view bytes) { buffer_.append(bytes); }

MessageReader::Got MessageReader::next(std::string& body, std::string& why) {
  if (resync_) {
    constexpr std::string_view kHeader = "content-length";
    // The header constant is already lower case, so just the buffer's byte is lowered.
    const auto found = std::search(buffer_.begin(), buffer_.end(), kHeader.begin(), kHeader.end(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (found == buffer_.end()) {
      // The header may be arriving: its first bytes are kept.
      if (buffer_.size() > kHeader.size()) buffer_.erase(0, buffer_.size() - kHeader.size());
      return Got::Nothing;
    }
    buffer_.erase(buffer_.begin(), found);
    resync_ = false;
  }
  const size_t headerEnd = buffer_.find("\r\n\r\n");
  if (headerEnd == std::string::npos) {
    // 8192 bytes without an empty line still wait for more; 8193 are given up.
    if (buffer_.size() <= kMostHeaderBytes) return Got::Nothing;
    why = "headers of more than " + std::to_string(kMostHeaderBytes) + " bytes without an end";
    buffer_.erase(0, buffer_.size() - 3);  // the end may still be coming
    resync_ = true;
    return Got::Garbage;
  }
  std::optional<size_t> length;
  bool badLength = false;
  for (size_t at = 0; at < headerEnd;) {
    size_t end = buffer_.find("\r\n", at);
    if (end == std::string::npos || end > headerEnd) end = headerEnd;
    const std::string_view line = std::string_view(buffer_).substr(at, end - at);
    const size_t colon = line.find(':');
    // Other headers are skipped. Of several valid lengths the last one counts, while a single
    // malformed one spoils the block even beside a valid one.
    if (colon != std::string_view::npos && sameLetters(line.substr(0, colon), "Content-Length")) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      size_t n = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The whole value must be digits: "12x" stops short of the end, "-5" has no unsigned
      // reading, and a number too large for size_t sets ec.
      if (ec != std::errc() || ptr != value.data() + value.size() || value.empty()) {
        badLength = true;
      } else {
        length = n;
      }
    }
    at = end + 2;
  }
  if (!length || badLength || *length > kMostBytes) {
    why = badLength || !length ? "a message without a valid Content-Length"
                               : "a message of " + std::to_string(*length) + " bytes (at most " +
                                     std::to_string(kMostBytes) + ")";
    // Just the header block goes. Its body has no known or accepted end, so the next call skips
    // ahead to another length header.
    buffer_.erase(0, headerEnd + 4);
    resync_ = true;
    return Got::Garbage;
  }
  const size_t bodyStart = headerEnd + 4;
  // The headers stay in the buffer and are parsed again on the next call. The subtraction cannot
  // wrap, because the empty line that ends at bodyStart was found in the buffer.
  if (buffer_.size() - bodyStart < *length) return Got::Nothing;
  body.assign(buffer_, bodyStart, *length);
  buffer_.erase(0, bodyStart + *length);
  return Got::Message;
}

// The length counts bytes, not characters, as next expects.
std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::optional<std::string> pathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || !sameLetters(uri.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && !sameLetters(host, "localhost")) return std::nullopt;
  rest = rest.substr(slash);
  // The query and fragment are cut before decoding, so an escaped %3F or %23 stays part of the
  // path: "/a%3Fb?x" gives "/a?b".
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      const char c = static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      if (c == '\0') return std::nullopt;  // no path holds a NUL
      path += c;
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::string uriOfPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // A byte of a multi-byte character is escaped on its own, and so is a space: 0x20 splits into
    // 2 and 0, giving "%20".
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace zorv::check
