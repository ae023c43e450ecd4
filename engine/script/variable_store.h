// The engine's variables: 4096 numbers (`%n`) and 4096 strings (`$n`). Indices 0 to 199 are local
// (cleared by the reset of the game block, saved with a game), 200 to 4095 global (kept across games
// in their own file). Optional limits clamp numeric variables after every numeric change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::engine {

inline constexpr int32_t kVariableCount = 4096;
inline constexpr int32_t kLocalCount = 200;
inline constexpr bool validVariable(int32_t i) { return static_cast<uint32_t>(i) < static_cast<uint32_t>(kVariableCount); }

// Which local variables changed since the snapshot last looked, each listed once, so that the
// snapshot taken before every statement at the top of a page copies only those.
class LocalChanges {
 public:
  void mark(int32_t i) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(kLocalCount) && !changed_[i]) {
      changed_[i] = true;
      list_[count_++] = static_cast<int16_t>(i);
    }
  }
  void markAll() {
    for (int32_t i = 0; i < kLocalCount; ++i) mark(i);
  }
  template <class F>
  void drain(F f) {
    for (int n = 0; n < count_; ++n) {
      changed_[list_[n]] = false;
      f(list_[n]);
    }
    count_ = 0;
  }

 private:
  std::array<bool, kLocalCount> changed_{};
  std::array<int16_t, kLocalCount> list_{};
  int count_ = 0;
};

class VariableStore {
 public:
  // No limits at first. Inline, so that an Engine can be made without the scenario library.
  VariableStore() {
    lower_.fill(-1);
    upper_.fill(-1);
  }

  // Indices must satisfy validVariable(); the readers check them.
  int32_t num(int32_t i) const { return num_[i]; }
  const std::string& str(int32_t i) const { return str_[i]; }
  // Stores a value without applying the limits: numeric commands call applyLimits() afterwards.
  void setNum(int32_t i, int32_t v) {
    num_[i] = v;
    numChanges_.mark(i);
  }
  void setStr(int32_t i, std::string_view s) {
    str_[i].assign(s);
    strChanges_.mark(i);
    rewritten(i);
  }
  void appendStr(int32_t i, std::string_view s) {
    str_[i].append(s);
    strChanges_.mark(i);
  }

  // Variable i is kept in lower..upper from the next applyLimits on; upper -1 means no limit. A
  // lower limit above the upper one wins.
  void setLimits(int32_t i, int32_t lower, int32_t upper);
  void clearLimits();
  // Clamps every limited variable (only those with a limit are visited).
  void applyLimits();

  void clearLocals();
  void clearAll();

  LocalChanges& numChanges() { return numChanges_; }
  LocalChanges& strChanges() { return strChanges_; }
  // Counts the times local string i was replaced or cleared (appends do not count): while it stays
  // the same, a copy taken at that count is a prefix of the string, and only the bytes added since
  // need copying.
  uint64_t strRewrites(int32_t i) const { return strRewrites_[i]; }

 private:
  std::array<int32_t, kVariableCount> num_{};
  std::array<std::string, kVariableCount> str_;
  std::array<int32_t, kVariableCount> lower_;
  std::array<int32_t, kVariableCount> upper_;
  std::vector<int16_t> limited_;  // indices whose upper limit is not -1, ascending
  LocalChanges numChanges_, strChanges_;
  std::array<uint64_t, kLocalCount> strRewrites_{};

  void rewritten(int32_t i) {
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(kLocalCount)) ++strRewrites_[i];
  }
  void rewrittenAll() {
    for (uint64_t& n : strRewrites_) ++n;
  }
};

}  // namespace zorv::engine
