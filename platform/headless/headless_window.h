// The headless window: the client picture and the window's state without a display. Titles and modal
// boxes go to the transcript; the boxes are answered from the tape (or by their default button) at
// once, as if a person had pressed the button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/transcript.h"
#include "platform/window.h"

namespace zorv::platform {

// Where the modal boxes take their answers from (the tape, through the platform).
struct ModalAnswers {
  // The answer for a message box opening now, or nothing for the default button.
  std::function<std::optional<Answer>()> answer;
  // The text (UTF-8) for an input dialog opening now, nullopt inside for cancel, or nothing when the
  // tape has no input for it.
  std::function<std::optional<std::optional<std::string>>()> input;
};

class HeadlessWindow : public Window {
 public:
  HeadlessWindow(Transcript& transcript, ModalAnswers answers)
      : transcript_(transcript), answers_(std::move(answers)) {}

  void setTitle(std::string_view sjis) override;
  const std::string& title() const { return title_; }
  void setTitleSuffix(std::string_view sjis) override;
  void show(bool visible) override { visible_ = visible; }
  bool visible() const override { return visible_; }
  void bringForward() override {}
  bool setFullScreen(bool on) override {
    fullScreen_ = on;
    return true;
  }
  bool fullScreen() const override { return fullScreen_; }

  void presentBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                         int dstY) override {
    client_.blitBottomUp24(bits, width, height, stride, src, dstX, dstY);
    if (presented_) presented_();
  }
  void presentTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                        int scale) override {
    client_.blitTopDown32(pixels, width, height, src, dstX, dstY, scale);
    if (presented_) presented_();
  }
  // Called after every present, once the client picture holds it (a test's watch, HeadlessWatch).
  void setPresentObserver(std::function<void()> observer) { presented_ = std::move(observer); }
  const ClientImage& client() const override { return client_; }

  void setCursor(std::shared_ptr<const CursorImage> cursor) override { cursor_ = std::move(cursor); }
  const std::shared_ptr<const CursorImage>& cursor() const { return cursor_; }

  MenuBar& menuBar() override { return menu_; }
  void attachMenu(bool attached) override { menuAttached_ = attached; }
  bool menuAttached() const override { return menuAttached_; }

  Answer messageBox(std::string_view titleSjis, std::string_view textSjis, Buttons buttons,
                    bool owned = true) override;
  std::optional<std::string> inputDialog(const InputRequest& request) override;

 private:
  Transcript& transcript_;
  ModalAnswers answers_;
  ClientImage client_;
  std::function<void()> presented_;
  std::string title_, titleSuffix_;
  bool visible_ = false;
  bool fullScreen_ = false;
  std::shared_ptr<const CursorImage> cursor_;
  MenuBar menu_;
  bool menuAttached_ = false;
};

}  // namespace zorv::platform
