/*
 * Turns display objects into draw commands once per tick and passes the finished list to the
 * renderer once per frame. processObjects walks a task's slots, and processObject takes each
 * object through animation, channels, intensity, world position, perspective and priority before
 * it files the cell and runs the attachment. That order matters, because the later steps read what
 * the earlier ones stored in the object. Animation scripts and text programs are read from the
 * machine's program, and an aborted machine ends the walk early. attach has to run first, since it
 * makes the parts that nearly all the calls go through.
 */
#include "player/graphics/graphics.h"

#include "player/host/frame_buffer.h"
#include "player/graphics/pixel_math.h"
#include "player/vm/machine.h"
#include "player/vm/operands.h"

namespace zorv::player {

namespace {

// Script words one object's animation may read in one tick before it is taken for a script that
// never shows a frame (a mark jumped to forever) and stopped.
constexpr int kAnimationWordsPerTick = 4096;
// The animation reader compares its position with this before each fetch, so a script that runs
// off the end stops instead of reading past the program.
constexpr uint32_t kImageWords = kProgramSlots * kSlotWords;

}  // namespace

void Graphics::attach(Machine& machine, ProgramFiles& files) {
  machine_ = &machine;
  // Parts are made on the first call only: a second attach switches the machine but keeps the
  // tables and the ProgramFiles they were made with.
  if (!parts_) parts_ = std::make_unique<Parts>(static_cast<SequenceErrorSink&>(*this), files);
}

void Graphics::sequenceError(std::string_view sjisText) { machine_->reportSequenceError(sjisText); }

void Graphics::startup() {
  parts_->list.reset();
  parts_->cgs.loadIndex();
  parts_->text.startup();
}

// Unlike startup this does not load the CG index again, and it leaves objects, views and fades to
// bootReset.
void Graphics::restartReset() {
  parts_->list.reset();
  parts_->cgs.unloadAll();
  parts_->text.resetState();
}

void Graphics::render(FrameBuffer& frame) { render(frame.pixels()); }

void Graphics::render(uint32_t* frame) {
  // Without a completed list (paused) the frame keeps its picture.
  DrawCommand* head = parts_->list.takeComplete();
  if (head == nullptr) return;
  parts_->renderer.render(head, clearColour_, frame);
  // Must follow the rendering: until it is called the buffer counts as being drawn, and a tick may
  // not fill it.
  parts_->list.finished();
}

void Graphics::bootReset() {
  parts_->objects.reset();
  views_.fill(View{});
  parts_->cgs.unloadAll();
  fades_.fill(ScreenFade{});
  clearColour_ = 0;
}

// The task's own objects go by its mask, but text programs are found by searching the whole pool,
// so a remaining object that names this task stops running its program.
void Graphics::releaseTask(Task& t) {
  if (t.objectMask != 0) parts_->objects.freeAll(t);
  // A text program must not run on behalf of a task record that may be handed to another task.
  for (DisplayObject& o : parts_->objects.records())
    if (o.attachKind == kAttachText && o.textTask == &t) {
      o.attachKind = kAttachNone;
      o.textTask = nullptr;
    }
}

void Graphics::processObjects(Task& t) {
  // Slot 0 is passed over. Slots run in rising order, so a child in a lower slot than its parent
  // adds the world position the parent had after the previous tick.
  for (int slot = 1; slot < kObjectSlots; ++slot) {
    if (!(t.objectMask & (1u << slot)) || t.objects[slot] == nullptr) continue;
    processObject(*t.objects[slot]);
    if (machine_->aborted()) return;
  }
}

void Graphics::advanceFades() {
  for (ScreenFade& f : fades_) f.advance();
  clearColour_ = fades_[0].packed;
}

int Graphics::loadCg(int32_t bank) { return parts_->cgs.loadCg(bank); }

void Graphics::unloadAllCg() { parts_->cgs.unloadAll(); }

void Graphics::defineFont(int32_t font, float width, float height, float scaleX, float scaleY,
                          const int32_t (&cells)[96]) {
  parts_->text.defineFont(font, width, height, scaleX, scaleY, cells);
}

void Graphics::processObject(DisplayObject& o) {
  if (o.animating) stepAnimation(o);
  for (MotionChannel& ch : o.channels)
    if (ch.mode != kMotionNone) stepChannel(ch);
  // Intensity moves in a straight line. From 256 to 0 in 4 steps the ticks give 192, 128, 64 and
  // 0, and the fifth tick only switches the mode off. With zero steps that happens at once, so the
  // division is never reached and the intensity stays at its start value.
  if (o.colourMode >= 2 && o.colourMode <= 4) {
    if (o.colourStep >= o.colourSteps) {
      o.colourMode = 0;
    } else {
      o.colourStep += 1;
      o.intensity = (o.intensityTo - o.intensityFrom) * o.colourStep / o.colourSteps + o.intensityFrom;
    }
    o.paletteDirty = 1;
  }

  o.worldX = o.channels[kChX].value;
  o.worldY = o.channels[kChY].value;
  o.worldDepth = o.channels[kChDepth].value;
  // Depths combine around the neutral value 1: a parent at 1.5 and a child at 1.2 give 1.7. Adding
  // one level is enough, since the parent's world values already include its own parent.
  if (const DisplayObject* p = o.parentObject) {
    o.worldX += p->worldX;
    o.worldY += p->worldY;
    o.worldDepth += p->worldDepth - 1;
  }

  const View& view = views_[static_cast<uint32_t>(o.view) & 7];
  float depth = o.worldDepth;
  if (depth == 1.0f) {
    o.screenX = o.worldX, o.screenY = o.worldY;
    o.screenScaleX = o.channels[kChScaleX].value, o.screenScaleY = o.channels[kChScaleY].value;
  } else if (depth < 0.01f) {
    // Zero, negative and tiny depths would make the division below blow up or flip the picture, so
    // the object is put far off the screen at scale 0.
    o.screenX = o.screenY = -9999.0f;
    o.screenScaleX = o.screenScaleY = 0.0f;
  } else {
    // Positions draw in towards the view's centre: with centre x 320, world x 420 at depth 2 lands
    // on 370 and the scale is halved.
    o.screenX = (o.worldX - view.centreX) / depth + view.centreX;
    o.screenY = (o.worldY - view.centreY) / depth + view.centreY;
    o.screenScaleX = o.channels[kChScaleX].value / depth;
    o.screenScaleY = o.channels[kChScaleY].value / depth;
  }

  // Depth 1 gives priority 150 and depth 4 gives 300, so deeper objects are drawn earlier and lie
  // behind. The object's own depth channel counts, not the sum with its parent, and the result
  // replaces any priority an instruction has set.
  if (o.autoPriority)
    o.priority = clampInt(static_cast<int64_t>(truncSafe(o.channels[kChDepth].value * 50)) + 100, 100, 900);

  // Objects of a disabled view keep moving and fading, but neither their cell nor their attachment
  // is processed, so a text program does not run either.
  if (!view.enabled) return;
  if (o.cell != 0) {
    // Exclusive or: mirroring an object whose cell flags already mirror that axis turns it back.
    uint32_t flags = o.flags ^ o.flip;
    int32_t bank = static_cast<int32_t>(flags & 0xFF);
    if (o.paletteDirty || bank != o.paletteBank) {
      o.paletteDirty = 0;
      if (const uint32_t* source = parts_->cgs.cellPalette(o.cell)) {
        // Each bank starts 16 entries after the one before, so bank 2 begins at entry 32 of the
        // cell's palette.
        buildPalette(o, source + 16 * bank);
        o.paletteBank = bank;
      }
    }
    CellDraw d;
    d.x = o.screenX, d.y = o.screenY, d.sx = o.screenScaleX, d.sy = o.screenScaleY;
    d.ox = o.offsetX, d.oy = o.offsetY;
    d.cell = o.cell;
    d.flags = flags & ~0xFFu;  // the bank is already in the object's palette
    d.palette = o.palette.data();
    d.priority = o.priority;
    d.angle = o.channels[kChRotation].value;
    parts_->list.drawCell(d);
    if (machine_->aborted()) return;
  }
  switch (o.attachKind) {
    case kAttachText: runTextProgram(o); break;
    case kAttachClip:
    case kAttachMovingClip: runClip(o); break;
    default: break;
  }
}

void Graphics::stepAnimation(DisplayObject& o) {
  if (o.animCountdown >= 1) {
    --o.animCountdown;
    return;
  }
  const ProgramImage& image = machine_->image;
  auto next = [&](int32_t& w) {
    if (o.animPos >= kImageWords) return false;
    w = static_cast<int32_t>(image.word(o.animPos++));
    return true;
  };
  for (int budget = kAnimationWordsPerTick; budget > 0; --budget) {
    int32_t w, cell, flags, count;
    if (!next(w)) break;
    if (w >= 1) {
      if (!next(cell) || !next(flags)) break;
      // The tick that reads a frame is not counted off: a wait of 3 keeps the cell for four ticks,
      // the reading one and three that count down.
      o.animCountdown = w;
      o.cell = static_cast<uint32_t>(cell);
      o.flags = static_cast<uint32_t>(flags);
      o.paletteDirty = 1;
      return;
    }
    switch (w) {
      case -1: o.animating = 0; return;
      case -2: o.animMark = o.animPos; break;
      case -3: o.animPos = o.animMark; break;
      case -4:
      case -5:
      case -6:
        // This leaves only the switch; the next fetch fails as well and ends the loop.
        if (!next(count)) break;
        o.loopCount[-4 - w] = count;
        o.loopPos[-4 - w] = o.animPos;
        break;
      case -7:
        // One word closes all three loops. A count of 3 plays the body three times: the counter
        // falls to 2 and 1, jumping back each time, then to 0 and goes on. If several counters are
        // still above zero, the highest index wins, as its jump is assigned last.
        for (int i = 0; i < 3; ++i) {
          if (o.loopCount[i] > INT32_MIN) --o.loopCount[i];
          if (o.loopCount[i] > 0) o.animPos = o.loopPos[i];
        }
        break;
      default: break;  // 0 and below -7 are ignored
    }
  }
  // The script ran out of the program or showed no frame within the budget.
  o.animating = 0;
}

void Graphics::runTextProgram(DisplayObject& o) {
  Task* task = o.textTask;
  if (task == nullptr) return;
  Machine& m = *machine_;
  TextDrawer& text = parts_->text;
  TextState& s = text.state();
  // The operand readers fetch through the task's program counter, so it is lent to the text
  // program and put back below, before a fault is raised.
  CodePos saved = task->pc;
  task->pc = o.textProgram;
  // The text state is shared, so scale, flags and priority start afresh for each object. Font and
  // position keep their last values until the program sets them.
  text.setTextScale(1, 1);
  text.setTextFlags(0);
  text.setTextPriority(o.priority);
  const float px = o.screenX, py = o.screenY, sx = o.screenScaleX, sy = o.screenScaleY;
  for (bool more = true; more && !m.faulted();) {
    uint32_t w = readRaw(m, *task);
    if (m.faulted()) break;
    switch (w) {
      case 1: {
        int32_t font = readInt(m, *task);
        float a = readNumber(m, *task), b = readNumber(m, *task);
        // Leaves the switch before half-read operands are used; the loop condition then sees the
        // fault.
        if (m.faulted()) break;
        text.selectFont(font);
        text.setTextScale(a * sx, b * sy);
        break;
      }
      case 2: {
        float x = readNumber(m, *task), y = readNumber(m, *task);
        // Program positions are relative to the object and grow with it: x 10 at scale 2 on an
        // object at 100 gives 120.
        if (!m.faulted()) text.setTextPos(x * sx + px, y * sy + py);
        break;
      }
      case 3: {
        int32_t f = readInt(m, *task);
        if (!m.faulted()) text.setTextFlags(static_cast<uint32_t>(f));
        break;
      }
      case 4: {
        std::string_view str = readString(m, *task);
        if (!m.faulted()) text.drawString(str);
        break;
      }
      case 5: {
        int32_t n = readInt(m, *task);
        if (!m.faulted()) text.drawPlain(n, 10);
        break;
      }
      case 6: {
        int32_t n = readInt(m, *task);
        if (!m.faulted()) text.drawSigned(n, 10);
        break;
      }
      case 7: {
        int32_t n = readInt(m, *task), d = readInt(m, *task);
        if (!m.faulted()) text.drawPadded(n, d);
        break;
      }
      case 8: {
        float v = readNumber(m, *task);
        if (!m.faulted()) text.drawFixed(v);
        break;
      }
      case 9: {
        float width = readNumber(m, *task), height = readNumber(m, *task);
        int32_t cell = readInt(m, *task), f = readInt(m, *task);
        if (m.faulted()) break;
        CellDraw d;
        // The cell is placed half a width right of the text position and one height below it.
        // Width 20 at scale 1 from x 100 gives 110, and the position then moves on to 120.
        d.x = s.textX + width * 0.5f * sx, d.y = s.textY + height * sy;
        d.sx = sx, d.sy = sy;
        d.cell = static_cast<uint32_t>(cell);
        d.flags = static_cast<uint32_t>(f);
        d.priority = o.priority;
        parts_->list.drawCell(d);
        s.textX += width * sx;
        break;
      }
      default: more = false; break;  // 0 ends, and so does every word from 10 up
    }
    if (m.aborted()) break;
  }
  task->pc = saved;
  if (m.faulted()) {
    // The program is wrong; it would fail again in every tick.
    o.attachKind = kAttachNone;
    m.raiseFault(*task);
  }
}

namespace {

ClipRect between(const ClipRect& a, const ClipRect& b, float f) {
  return {a.x1 + (b.x1 - a.x1) * f, a.y1 + (b.y1 - a.y1) * f, a.x2 + (b.x2 - a.x2) * f, a.y2 + (b.y2 - a.y2) * f};
}

}  // namespace

ClipRect currentClip(const DisplayObject& o) {
  // A finished move, or one of zero steps, falls through to the target rectangle without dividing.
  if (o.attachKind == kAttachMovingClip && o.clipStep < o.clipSteps)
    return between(o.clipFrom, o.clipRect, o.clipStep / o.clipSteps);
  return o.clipRect;
}

void Graphics::runClip(DisplayObject& o) {
  ClipRect r = o.clipRect;
  if (o.attachKind == kAttachMovingClip && o.clipStep < o.clipSteps) {
    // Counted before the rectangle is computed, so the last step lands on the target.
    o.clipStep += 1;
    r = between(o.clipFrom, o.clipRect, o.clipStep / o.clipSteps);
  }
  DisplayList& list = parts_->list;
  // The rectangle follows the world position, without perspective. Higher priorities run first, so
  // it holds for what lies between the two priorities only if clipRectPriority is the greater; the
  // second command then reopens the whole screen.
  list.fileClip(o.clipRectPriority, r.x1 + o.worldX, r.y1 + o.worldY, r.x2 + o.worldX, r.y2 + o.worldY);
  list.fileClip(o.clipEndPriority, 0, 0, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
}

}  // namespace zorv::player
