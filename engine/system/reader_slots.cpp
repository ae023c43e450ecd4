/*
 * Saves to and loads from two fixed slot files in the data folder, each step only while
 * gameRunning holds. A load takes two stages: askReaderLoad records the wish in
 * e.reader.loadAsked, and serveReaderLoad later takes it and does the work.
 */
#include "engine/system/reader_slots.h"

#include "engine/core/engine.h"
#include "engine/core/message_pump.h"
#include "engine/script/statement_loop.h"
#include "engine/system/save_slots.h"
#include "engine/system/save_texts.h"

namespace zorv::engine {

bool gameRunning(const Engine& e) {
  return e.script.block == Block::Game && !e.script.scenarioMissing && !e.shuttingDown;
}

void quickSave(Engine& e) {
  if (!gameRunning(e)) return;
  if (writeSlotFile(e, kQuickSlotFile, SlotPlace::DataFolder)) showNotice(e, savetext::kQuickSaved);
}

void saveOnClose(Engine& e) {
  if (gameRunning(e)) writeSlotFile(e, kAutoSlotFile, SlotPlace::DataFolder);
}

void askReaderLoad(Engine& e, ReaderLoad which) {
  if (!gameRunning(e)) return;
  ReaderState& r = e.reader;
  r.loadAsked = which;
  stopSkipping(r);
  r.autoMode = false;
}

void serveReaderLoad(Engine& e) {
  const ReaderLoad which = e.reader.loadAsked;
  // Cleared before any check, so a refused question, an absent slot or a failed read does not
  // bring the same request back at the next call.
  e.reader.loadAsked = ReaderLoad::None;
  if (which == ReaderLoad::None || !gameRunning(e)) return;
  const bool quick = which == ReaderLoad::Quick;
  const std::string file = quick ? kQuickSlotFile : kAutoSlotFile;
  if (!findSlotFile(e, file, SlotPlace::DataFolder)) {
    showNotice(e, quick ? savetext::kNoQuickSave : savetext::kNoContinue);
    return;
  }
  // Only the quick slot reaches the question; for the automatic one the && stops at `quick`.
  if (quick && e.platform.window().messageBox(savetext::kQuickLoadTitle, savetext::kQuickLoadQuestion,
                                              platform::Buttons::YesNo) != platform::Answer::Yes)
    return;
  if (readSlotFile(e, file, SlotPlace::DataFolder)) noteLoadPerformed(e);
}

}  // namespace zorv::engine
