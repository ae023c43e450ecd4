// The lookback screen's commands of the define block: its buttons, text colour and page sound.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/image_loader.h"
#include "engine/script/reader.h"
#include "engine/text/text_commands.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

void cmdLookbackbutton(Engine& e) {
  LookbackLook& look = e.text.lookbackLook;
  OperandText tag;
  for (size_t i = 0; i < look.buttons.size(); ++i) {
    if (i > 0) expectComma(e);
    readStringOperand(e, tag);
    loadTag(e, look.buttons[i], tag.view());
  }
  // Set only after all the tags are read; loadLookbackButtons() then leaves them in place instead
  // of loading the default files.
  look.buttonsLoaded = true;
}

void cmdLookbackcolor(Engine& e) {
  skipBlanks(e);
  const uint32_t rgb = readColourOperand(e, title::kError, texttext::kLookbackColourNotRgb);
  // The colour comes packed with its first component highest: 0xFF8000 becomes 255, 128, 0.
  e.text.lookbackLook.colour = Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

void cmdLookbackvoice(Engine& e) {
  OperandText name;
  readStringOperand(e, name);
  // An empty name makes page turns silent, as the screen skips the sound then.
  e.text.lookbackLook.pageSound = name.view();
}

}  // namespace zorv::engine
