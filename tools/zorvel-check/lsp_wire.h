// The editor protocol's base layer: each message a block of headers ("Content-Length: N" the one that
// counts), an empty line, then N bytes of JSON. And the file URIs that name the documents.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::check {

class MessageReader {
 public:
  // A larger message is refused: a 5 MB scenario in JSON stays well below it.
  static constexpr size_t kMostBytes = size_t{64} << 20;
  // Headers longer than this without their empty line are garbage.
  static constexpr size_t kMostHeaderBytes = 8192;

  void feed(std::string_view bytes);

  enum class Got { Nothing, Message, Garbage };
  // The next message's body, once the bytes fed hold all of it. Garbage: a header block without a
  // valid length, or with one past kMostBytes, or headers that never end; those bytes are dropped
  // (`why` says what they were) and reading goes on at the next "Content-Length" header.
  Got next(std::string& body, std::string& why);

 private:
  std::string buffer_;
  // After garbage the bytes up to the next length header are skipped (the garbage's body among them).
  bool resync_ = false;
};

// A body framed for sending.
std::string framed(std::string_view body);

// The path of a "file:" URI (percent escapes decoded), or nothing for another scheme or host.
std::optional<std::string> pathOfUri(std::string_view uri);
// The "file:" URI of an absolute path, escaped as editors escape it.
std::string uriOfPath(std::string_view path);

}  // namespace zorv::check
