/*
 * Splits an image tag into its settings and a file name. Text without a leading ":" is all file
 * name; otherwise the options run up to the first ";" and are read left to right, first the mode,
 * then the animation after a "/". For example, ":a/3,<100,200,300>,0;x.bmp" gives Alpha, 3 cells
 * with their own times, loop mode 0 and "x.bmp".
 */
#include "engine/graphics/image_tag.h"

#include <algorithm>

namespace zorv::engine {

namespace {

// Reads the options of one tag; every step stays within them.
class OptionReader {
 public:
  explicit OptionReader(std::string_view text) : t_(text) {}

  bool atEnd() const { return p_ >= t_.size(); }
  char peek() const { return t_[p_]; }
  // Clamped so that p_ never passes the end, which the subtraction in colour() needs; peek() must
  // still be guarded by atEnd().
  void advance(size_t n = 1) { p_ = std::min(p_ + n, t_.size()); }
  void skipBlanks() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++p_;
  }
  // Moves past the next `c`; false when the options end first.
  bool skipPast(char c) {
    size_t at = t_.find(c, p_);
    // A failed search leaves the position where it was.
    if (at == std::string_view::npos) return false;
    p_ = at + 1;
    return true;
  }
  // A decimal number with an optional sign (0 when there are no digits), clamped to 32 bits.
  int32_t number() {
    skipBlanks();
    bool negative = false;
    if (!atEnd() && (peek() == '-' || peek() == '+')) negative = t_[p_++] == '-';
    int64_t v = 0;
    while (!atEnd() && peek() >= '0' && peek() <= '9') {
      // Clamping at each digit keeps v * 10 within 64 bits however long the number is;
      // "-99999999999" gives -2147483647.
      v = std::min<int64_t>(v * 10 + (t_[p_++] - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(negative ? -v : v);
  }
  // Six hexadecimal digits as 0xRRGGBB.
  std::optional<int32_t> colour() {
    if (t_.size() - p_ < 6) return std::nullopt;
    int32_t v = 0;
    for (int i = 0; i < 6; ++i) {
      char c = t_[p_ + i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    p_ += 6;
    return v;
  }

 private:
  std::string_view t_;
  size_t p_ = 0;
};

// Fails only on a bad colour. An unknown letter is left unread and the mode stays unset, so the
// loader's default applies.
bool readMode(OptionReader& r, ImageTag& tag, TagError* error) {
  if (r.atEnd()) return true;
  switch (r.peek()) {
    case 'l': tag.mode = TransMode::LeftUp; r.advance(); break;
    case 'a': tag.mode = TransMode::Alpha; r.advance(); break;
    case 'c': tag.mode = TransMode::Copy; r.advance(); break;
    case '#': {
      r.advance();
      auto rgb = r.colour();
      if (!rgb) {
        if (error) *error = TagError::BadColour;
        return false;
      }
      tag.mode = TransMode::ColourKey;
      tag.keyR = (*rgb >> 16) & 0xFF, tag.keyG = (*rgb >> 8) & 0xFF, tag.keyB = *rgb & 0xFF;
      break;
    }
    case '!':
      r.advance();
      tag.mode = TransMode::ColourKey;
      tag.keyIndex = r.number();
      break;
    default: break;
  }
  return true;
}

bool readAnimation(OptionReader& r, ImageTag& tag) {
  tag.cells = std::max(r.number(), 1);
  if (!r.skipPast(',')) return false;
  r.skipBlanks();
  if (!r.atEnd() && r.peek() == '<') {
    r.advance();
    tag.cellTime = -1;
    // A huge cell count cannot run away: each round consumes a character or fails at the end of
    // the options.
    for (int32_t i = 0; i < tag.cells; ++i) {
      tag.cellTimes.push_back(r.number());
      if (r.atEnd()) return false;
      bool last = i == tag.cells - 1;
      if (last && r.peek() != '>') return false;
      // The separator's character is not checked; only the closing ">" is.
      r.advance();  // the separator, or the closing ">"
    }
  } else {
    tag.cellTime = r.number();
  }
  if (!r.skipPast(',')) return false;
  tag.loopMode = r.number();
  return true;
}

}  // namespace

std::optional<ImageTag> parseImageTag(std::string_view text, TagError* error) {
  ImageTag tag;
  if (text.empty() || text[0] != ':') {
    tag.fileName = std::string(text);
    return tag;
  }
  size_t semicolon = text.find(';', 1);
  if (semicolon == std::string_view::npos) {
    if (error) *error = TagError::NoSemicolon;
    return std::nullopt;
  }
  tag.fileName = std::string(text.substr(semicolon + 1));
  OptionReader r(text.substr(1, semicolon - 1));
  r.skipBlanks();
  if (!readMode(r, tag, error)) return std::nullopt;
  // Set by whatever follows the mode, even without a "/"; the loader then records the animation's
  // start time.
  tag.options = !r.atEnd();
  // Without a "/" the animation fields keep their defaults, and that is no error.
  if (r.skipPast('/') && !readAnimation(r, tag)) {
    if (error) *error = TagError::BadAnimation;
    return std::nullopt;
  }
  return tag;
}

}  // namespace zorv::engine
