// The four small files the engine keeps beside a game besides its saved games: the global variables
// ("gloval.sav"), the reader's settings ("envdata"), the log of pictures already shown
// ("Zorvflog.dat") and the optional configuration ("config.txt"). Each binary format is one routine
// over the Serializer, for both directions; players keep these files between versions of the engine,
// so their bytes never change.
//
// Readers take whatever bytes a file holds: a file cut short gives 0 for the numbers it lacks and
// empty strings; a last string without its NUL runs to the end of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {
class Serializer;
}

namespace zorv::engine {

class VariableStore;

inline constexpr const char* kGlobalsFile = "gloval.sav";
inline constexpr const char* kEnvironmentFile = "envdata";
inline constexpr const char* kFileLogFile = "Zorvflog.dat";
inline constexpr const char* kConfigFile = "config.txt";

// "gloval.sav": for each global variable 200..4095 its number (i32) then its string. Loading sets
// every global variable, those past the end of the data to 0 and "".
void syncGlobals(Serializer& io, VariableStore& vars);

// "envdata": full screen, WAVE enabled, text speed (0 slow, 1 normal, 2 fast), page-at-a-time, each
// i32, then the reader's font name.
struct Environment {
  int32_t fullScreen = 0;
  int32_t waveEnabled = 0;
  int32_t speed = 0;
  int32_t pageAtATime = 0;
  std::string fontName;
};
void syncEnvironment(Serializer& io, Environment& env);

// "Zorvflog.dat" is text: the entry count ("%d\n"), then per entry the name, each byte combined with
// the one-byte archive key, between double quotes and ended by a line feed.
std::vector<uint8_t> formatFileLog(std::span<const std::string> names);
// Takes at most `capacity` entries, and no more than the count line announces. A scrambled name may
// hold quote and line-feed bytes itself, so a name ends only at a quote followed by a line feed (or by
// the end of the data). Garbage gives fewer entries, never a failure.
std::vector<std::string> parseFileLog(std::span<const uint8_t> data, size_t capacity);

// The file log's own spelling of a name: ASCII letters upper-cased byte by byte, so that a lookup
// ignores their case. Every existing log holds names spelled so.
std::string fileLogSpelling(std::string_view name);

// "config.txt": whether a line starts with "cdfadeoff".
struct Configuration {
  bool cdFadeOff = false;
};
Configuration parseConfiguration(std::span<const uint8_t> text);

}  // namespace zorv::engine
