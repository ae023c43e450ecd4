// The engine's one report of a problem. errorBox shows the title and the message with the script
// file, line and excerpt of the current ScriptPosition, stops all media and ends the program through
// the shutdown service; it never returns. Every subsystem reports its errors through it as a (title,
// message) pair of Shift-JIS texts, formatted first when the message has a placeholder.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace zorv::engine {

struct Engine;

// Thrown once the shutdown has run: unwinds the engine's stack to the program's entry point, which
// ends the process with `code`. Nothing else catches it (tests do, to look at the engine afterwards).
struct ProgramEnd {
  int code = 0;
};

// Ends the program through the shutdown service (the host's shutdown once installed).
[[noreturn]] void endProgram(Engine& engine);

[[noreturn]] void errorBox(Engine& engine, std::string_view title, std::string_view message);

// A failure that nothing below caught (a failed allocation, say) reached the program's entry point:
// the error box says so and the program ends through the shutdown. The exit code to end with (1).
int endAfterFailure(Engine& engine, const std::exception& failure);

// The text the error box shows: the message, a blank line, and where the script stands (the
// whereText service: "N.txt line:L" and the excerpt up to the ScriptPosition, left out when the service names no place); at most 64 KB in all,
// a longer message is cut.
std::string composeErrorText(const Engine& engine, std::string_view message);

// printf-style formatting of a Shift-JIS message with one %s or %d placeholder (no size limit).
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The titles of the error box, one per kind of problem (Shift-JIS).
namespace title {
inline constexpr std::string_view kSyntax = "\x8d\x5c\x95\xb6\x83G\x83\x89\x81[";                           // 構文エラー
inline constexpr std::string_view kCommand = "\x96\xbd\x97\xdf\x83G\x83\x89\x81[";                          // 命令エラー
inline constexpr std::string_view kRuntime = "\x8e\xc0\x8ds\x8e\x9e\x83G\x83\x89\x81[";                     // 実行時エラー
inline constexpr std::string_view kLabel = "\x83\x89\x83x\x83\x8b\x83G\x83\x89\x81[";                       // ラベルエラー
inline constexpr std::string_view kScript = "\x83X\x83N\x83\x8a\x83v\x83g\x83G\x83\x89\x81[";               // スクリプトエラー
inline constexpr std::string_view kDefineBlock = "\x92\xe8\x8b`\x83u\x83\x8d\x83""b\x83N\x83G\x83\x89\x81[";  // 定義ブロックエラー
inline constexpr std::string_view kStack = "\x83X\x83^\x83""b\x83N\x83G\x83\x89\x81[";                      // スタックエラー
inline constexpr std::string_view kDivision = "\x82O\x8f\x9c\x8eZ\x83G\x83\x89\x81[";                       // ０除算エラー
inline constexpr std::string_view kError = "\x83G\x83\x89\x81[";                                            // エラー
inline constexpr std::string_view kDisplay = "error";  // the display could not switch to full screen
}  // namespace title

}  // namespace zorv::engine
