// The display-object layer as the host and the machine see it: CG banks, display lists, display
// objects, views, screen fades and the text state. The machine hands it the values of every
// screen-colour, text and display-object instruction; the host drives the lists per tick and the
// render per frame.
#pragma once

#include <array>
#include <memory>

#include "player/graphics/cell_font.h"
#include "player/graphics/cg_store.h"
#include "player/graphics/display_list.h"
#include "player/graphics/display_object.h"
#include "player/graphics/object_pool.h"
#include "player/graphics/renderer.h"
#include "player/vm/display_port.h"

namespace zorv::player {

class FrameBuffer;  // the picture each frame is drawn into, which the host presents
class Machine;

class Graphics : public DisplayPort, private SequenceErrorSink {
 public:
  // The machine the layer reports sequence errors to and reads scripts and text programs through,
  // and where CG files come from. Everything else needs it done first: the layer's tables are
  // made here, once.
  void attach(Machine& machine, ProgramFiles& files);

  // Program start: display lists, the CG index, the cell fonts.
  void startup();
  // The restart of the host: display lists, CG banks unloaded, text state.
  void restartReset();

  // Per tick.
  void setDrawTick(bool on) { parts_->list.setDrawTick(on); }
  void beginList() { parts_->list.beginList(); }
  void endList() { parts_->list.endList(); }
  // Per frame: the newest completed list into the frame buffer.
  void render(FrameBuffer& frame);
  void render(uint32_t* frame);

  // DisplayPort.
  void bootReset() override;
  void releaseTask(Task& t) override;
  void processObjects(Task& t) override;
  void advanceFades() override;
  int loadCg(int32_t bank) override;
  void unloadAllCg() override;
  void defineFont(int32_t font, float width, float height, float scaleX, float scaleY,
                  const int32_t (&cells)[96]) override;
  void instruction(Task& t, const OperandList& ops) override;

  // The parts, for the instruction effects and for tests.
  CgStore& cgs() { return parts_->cgs; }
  DisplayList& list() { return parts_->list; }
  Renderer& renderer() { return parts_->renderer; }
  ObjectPool& objects() { return parts_->objects; }
  TextDrawer& text() { return parts_->text; }
  std::array<View, kViews>& views() { return views_; }
  std::array<ScreenFade, kScreenFades>& fades() { return fades_; }
  uint32_t clearColour() const { return clearColour_; }
  Machine& machine() { return *machine_; }

  // One object's tick: animation, motion, colour, world, perspective, priority, draw, attachment.
  void processObject(DisplayObject& o);

 private:
  void sequenceError(std::string_view sjisText) override;
  void stepAnimation(DisplayObject& o);
  void runTextProgram(DisplayObject& o);
  void runClip(DisplayObject& o);

  struct Parts {
    Parts(SequenceErrorSink& errors, ProgramFiles& files)
        : cgs(errors, files), list(cgs, errors), text(list) {}
    CgStore cgs;
    DisplayList list;
    Renderer renderer;
    ObjectPool objects;
    TextDrawer text;
  };
  Machine* machine_ = nullptr;
  // Large tables (the CG store, the two lists, the object pool) are made once, when attached.
  std::unique_ptr<Parts> parts_;
  std::array<View, kViews> views_{};
  std::array<ScreenFade, kScreenFades> fades_{};
  uint32_t clearColour_ = 0x000000;
};

}  // namespace zorv::player
