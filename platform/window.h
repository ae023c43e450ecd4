// The program's one window: a 640x480 logical client area that keeps what was presented into it (like
// a real window's contents), a title, a menu bar, a cursor, full screen, and the modal boxes.
//
// Every text handed in here is Shift-JIS; backends convert to UTF-8 at this boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/menu_bar.h"
#include "platform/message.h"
#include "platform/speech.h"

namespace zorv::platform {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The picture the window shows: kClientWidth x kClientHeight pixels 0x00RRGGBB, rows top to bottom.
// Presents copy into it; screenshots and the real window's texture are taken from it.
class ClientImage {
 public:
  ClientImage() : pixels_(static_cast<size_t>(kClientWidth) * kClientHeight, 0) {}
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * kClientWidth; }
  const uint32_t* data() const { return pixels_.data(); }
  uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * kClientWidth + x]; }

  // Copies src (clipped to the source picture and the client) from a 24-bit bottom-up picture
  // (rows of `stride` bytes, blue-green-red) to (dstX, dstY). Returns the client area changed.
  Rect blitBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX, int dstY);
  // Copies src of a 32-bit top-down picture (0x00RRGGBB, the top byte ignored) to dst, scaled by an
  // integer factor (1 or 2). Returns the client area changed.
  Rect blitTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY, int scale);

 private:
  std::vector<uint32_t> pixels_;
};

// One row of `pixels` 24-bit blue-green-red pixels to 0x00RRGGBB. `onRow`: the pixels from s to the
// end of its picture's row, within which the vector converters may read ahead.
void convertBgrRow(const uint8_t* s, uint32_t* d, int pixels, int onRow);

// A mouse cursor read from a cursor file: straight-alpha RGBA rows top to bottom, and its hot spot.
struct CursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> rgba;  // 0xAARRGGBB
};

// YesNoDefaultNo: a question whose safe answer is No (Enter, Escape, the close box and a box nobody
// answers all take No).
enum class Buttons { Ok, YesNo, YesNoDefaultNo };
enum class Answer { Ok, Yes, No };

// The modal one-line text input of the engine's input dialogs. Texts are Shift-JIS.
struct InputRequest {
  std::string title;
  std::string prompt;
  std::string initial;
  size_t maxBytes = 255;
  bool digitsOnly = false;
  std::string button;       // the label of the button that accepts (Enter too); empty: no button shown
  bool cancellable = true;  // false: Escape and the close box do nothing, the tape's input-cancel is passed over
  // The dialog's outer size and its edit line's, in points (converted with the display's resolution).
  struct Points {
    int dialogW = 0, dialogH = 0, editW = 0, editH = 0;
  };
  std::optional<Points> layoutPoints;
};

// How a window or screen larger than the picture shows it.
enum class PictureFit {
  FillScreen,  // the largest whole scale where it fills 90% of the width or height, else the exact fit
  WholeSteps,  // whole scales only, black around
};

// Points to pixels at `dpi` dots per inch, rounded to the nearest pixel.
int pointsToPixels(int points, int dpi);

// Writes a message box's title and text to stderr as one UTF-8 line, "PROGRAM: TITLE: TEXT" (line
// feeds as \n, other control characters as '?'), so that the message outlives the box in a terminal
// and in every log. Both backends call it for every box they show.
void logMessageBox(std::string_view titleSjis, std::string_view textSjis);
// Says a box's title and text as it opens, when the reader has self-voicing on. Both backends call
// it for every message box and input dialog.
void sayMessageBox(Speech& speech, std::string_view titleSjis, std::string_view textSjis);
// The running program's name, for the lines it writes to stderr.
const char* programName();

class Window {
 public:
  virtual ~Window() = default;

  virtual void setTitle(std::string_view sjis) = 0;
  // What the window shows after the game's title (a reading mode that runs); empty for nothing.
  virtual void setTitleSuffix(std::string_view sjis) = 0;
  virtual void show(bool visible) = 0;
  virtual bool visible() const = 0;
  // Brings the window in front of the others and gives it the focus (a second copy asked for it).
  virtual void bringForward() = 0;
  // Full screen on the desktop (letterboxed) or back to a window. False when the switch failed.
  virtual bool setFullScreen(bool on) = 0;
  virtual bool fullScreen() const = 0;
  // The reader's choice of how the picture is enlarged. A headless window only keeps it: its
  // screenshots keep the scale it was started with.
  virtual void setPictureFit(PictureFit fit) = 0;

  // Presenting copies into the client picture at once and never waits for the display.
  virtual void presentBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                                 int dstY) = 0;
  virtual void presentTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                                int scale) = 0;
  virtual const ClientImage& client() const = 0;

  // Output resolution. The window shows the client at outputScale() output pixels per client pixel
  // (the headless window: its --scale, 1 unless given; the real window: what its size and mode give).
  // Every present above is shown there enlarged by the sharp filter (platform/scale_filter.h). A
  // program that draws some things sharper than that (text from the font at the scale) composes the
  // picture at factor wholeScaleFor(outputScale()) times the client's size and presents its parts
  // with presentScaled24, always right after the 1x present of the same part, which stays the
  // client picture (1x screenshots, saves and the effects that read the window back see only it).
  // When the scale changes the window asks for a Paint, and outputScale() already says the new one
  // when it comes: the program composes the whole screen again at the new factor.
  virtual double outputScale() const = 0;
  // `part` (client pixels) of a picture of the whole client composed at `factor` times its size:
  // 24-bit bottom-up rows of `stride` bytes, blue-green-red, `width` x `height` pixels (640 x 480
  // times factor). A factor other than the window's own now is passed over (it was composed for a
  // scale the window no longer has; the part shows as its 1x present left it until the Paint).
  virtual void presentScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part) = 0;

  // The cursor shown over the client area; nullptr for the standard arrow.
  virtual void setCursor(std::shared_ptr<const CursorImage> cursor) = 0;

  // The menu bar model; attached() says whether it is shown with the window.
  virtual MenuBar& menuBar() = 0;
  virtual void attachMenu(bool attached) = 0;
  virtual bool menuAttached() const = 0;

  // Modal message box. `owned`: shown for the window (false: no owner, as before any window exists).
  virtual Answer messageBox(std::string_view titleSjis, std::string_view textSjis, Buttons buttons,
                            bool owned = true) = 0;
  // Modal text input; nothing when the user cancelled.
  virtual std::optional<std::string> inputDialog(const InputRequest& request) = 0;
};

}  // namespace zorv::platform
