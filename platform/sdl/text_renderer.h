// Menu labels and dialog text: UTF-8 drawn with FreeType from a Japanese gothic face that fontconfig
// finds. Used on the program's thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/canvas.h"

namespace zorv::platform {

class TextRenderer {
 public:
  // Nothing plus a reason when FreeType cannot start or no face can be found or opened.
  static std::unique_ptr<TextRenderer> create(std::string* why = nullptr);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  const std::string& fontFile() const { return file_; }
  // Advance width of the text in pixels at this pixel size.
  int measure(std::string_view utf8, int pixelSize);
  // Height of a line (ascent plus descent) at this size.
  int lineHeight(int pixelSize);
  // Draws the text in rgb with the top of its line at yTop; returns the advance.
  int draw(Canvas& canvas, int x, int yTop, std::string_view utf8, int pixelSize, uint32_t rgb);

 private:
  struct Library;
  TextRenderer(std::unique_ptr<Library> lib, std::string file);
  bool setSize(int pixelSize);
  int run(Canvas* canvas, int x, int yTop, std::string_view utf8, int pixelSize, uint32_t rgb);

  std::unique_ptr<Library> lib_;
  std::string file_;
  int size_ = 0;
};

}  // namespace zorv::platform
