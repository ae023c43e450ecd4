// The headless window: the client picture and the window's state without a display. Titles and modal
// boxes go to the transcript; the boxes are answered from the tape (or by their default button) at
// once, as if a person had pressed the button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scale_filter.h"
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
  // `scale`: the output scale the window shows the client at (1 to 4; 1 is the client itself).
  HeadlessWindow(Transcript& transcript, Speech& speech, ModalAnswers answers, double scale = 1.0)
      : transcript_(transcript), speech_(speech), answers_(std::move(answers)) {
    if (scale > 1.0) scaled_.emplace(scale);
  }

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
  void setPictureFit(PictureFit fit) override { pictureFit_ = fit; }
  PictureFit pictureFit() const { return pictureFit_; }

  void presentBottomUp24(const uint8_t* bits, int width, int height, int stride, Rect src, int dstX,
                         int dstY) override {
    const Rect changed = client_.blitBottomUp24(bits, width, height, stride, src, dstX, dstY);
    if (scaled_) scaled_->enlargeFrom(client_, changed);
    if (presented_) presented_();
  }
  void presentTopDown32(const uint32_t* pixels, int width, int height, Rect src, int dstX, int dstY,
                        int scale) override {
    const Rect changed = client_.blitTopDown32(pixels, width, height, src, dstX, dstY, scale);
    if (scaled_) scaled_->enlargeFrom(client_, changed);
    if (presented_) presented_();
  }
  double outputScale() const override { return scaled_ ? scaled_->scale() : 1.0; }
  void presentScaled24(const uint8_t* bits, int width, int height, int stride, int factor, Rect part) override {
    if (scaled_) scaled_->blitScaled24(bits, width, height, stride, factor, part);
  }
  // What the window shows at its output scale (nothing at scale 1: the client picture is it).
  const ScaledClient* scaled() const { return scaled_ ? &*scaled_ : nullptr; }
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
  Speech& speech_;
  ModalAnswers answers_;
  ClientImage client_;
  std::optional<ScaledClient> scaled_;
  std::function<void()> presented_;
  std::string title_, titleSuffix_;
  bool visible_ = false;
  bool fullScreen_ = false;
  PictureFit pictureFit_ = PictureFit::FillScreen;
  std::shared_ptr<const CursorImage> cursor_;
  MenuBar menu_;
  bool menuAttached_ = false;
};

}  // namespace zorv::platform
