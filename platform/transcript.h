// A record of what a run showed and did, one line per event: the kind, then its fields, separated by
// TAB; TAB and line feed inside a field are written as \t and \n. UTF-8. Tests compare transcripts;
// without a transcript file every call does nothing.
//
// Lines of the platform: msgbox TITLE TEXT, answer ok|yes|no, title TEXT, shot NAME, tape-end, exit CODE,
// and headless, speak TEXT and speak-stop (the speech service).
// Programs add their own (text, sounds, movies) through note().
#pragma once

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace zorv::platform {

class Transcript {
 public:
  Transcript() = default;
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Starts writing to path (truncated). False with a reason when it cannot be created.
  bool open(const std::string& path, std::string* why = nullptr);
  // Keeps the lines in memory instead of a file (tests read them with captured()).
  void captureInMemory() { memory_ = true; }
  const std::string& captured() const { return captured_; }
  bool active() const { return file_ != nullptr || memory_; }
  // A line could not be written to the file (a full disk): said once on stderr when it happens.
  bool failed() const { return failed_; }

  // Fields in UTF-8.
  void note(std::string_view kind, std::initializer_list<std::string_view> fields = {});
  // Fields in Shift-JIS, converted to UTF-8.
  void noteSjis(std::string_view kind, std::initializer_list<std::string_view> fields = {});

  // The escaped form of one field.
  static std::string escape(std::string_view field);

 private:
  void write(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  bool memory_ = false;
  std::string captured_;
  std::mutex lock_;
};

}  // namespace zorv::platform
