// Arbitrary bytes from an editor through zorvel-check --lsp: the framing, the JSON, every request
// and notification with fields of any kind, and the checks and answers they lead to. The first byte
// chooses the size of the pieces the bytes arrive in. Any input ends with the server still answering.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/zorvel-check/lsp_server.h"
#include "tools/zorvel-check/lsp_wire.h"

namespace {

// The game the seeds' messages name: file:///tmp/zorv-lsp-fuzz/0.txt.
void makeGame() {
  static const bool made = [] {
    std::error_code ec;
    std::filesystem::create_directories("/tmp/zorv-lsp-fuzz", ec);
    std::ofstream("/tmp/zorv-lsp-fuzz/0.txt") << "*define\ngame\n*start\ngosub *sub\nend\n*sub\nreturn\n";
    return true;
  }();
  (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  makeGame();
  size_t sent = 0;
  zorv::check::LspServer server([&sent](const std::string& body) { sent += body.size(); });
  zorv::check::MessageReader reader;
  const size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t at = 0; at < bytes.size(); at += piece) {
    reader.feed(bytes.substr(at, piece));
    std::string body, why;
    for (zorv::check::MessageReader::Got g; (g = reader.next(body, why)) != zorv::check::MessageReader::Got::Nothing;) {
      if (g == zorv::check::MessageReader::Got::Garbage) {
        server.garbage(why);
      } else if (!server.handle(body)) {
        return 0;
      }
    }
    server.flush();
  }
  // Still answering.
  const size_t before = sent;
  server.handle(R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})");
  if (sent == before) __builtin_trap();
  return 0;
}
