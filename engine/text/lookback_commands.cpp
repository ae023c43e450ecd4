// The lookback screen's commands of the define block: its buttons, text colour and page sound.
#include "engine/core/engine.h"
#include "engine/core/error_box.h"
#include "engine/graphics/image_loader.h"
#include <array>

#include "engine/script/operands.h"
#include "engine/text/text_commands.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

void cmdLookbackbutton(Engine& e, Operands& op) {
  LookbackLook& look = e.text.lookbackLook;
  std::array<OperandText, std::tuple_size_v<decltype(look.buttons)>> tags;
  // Reads one operand per slot of `buttons`, in slot order, and all of them before the first
  // picture is loaded.
  for (OperandText& tag : tags) op.string(tag, OperandKind::Image);
  for (size_t i = 0; i < tags.size(); ++i) loadTag(e, look.buttons[i], tags[i].view());
  // Makes loadLookbackButtons() return early, so the default files don't replace these pictures.
  look.buttonsLoaded = true;
}

void cmdLookbackcolor(Engine& e, Operands& op) {
  const uint32_t rgb = op.colour();
  // Red is in bits 16 to 23: 0xFF8000 gives 255, 128, 0, and the casts drop anything above.
  e.text.lookbackLook.colour = Rgb{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

void cmdLookbackvoice(Engine& e, Operands& op) {
  OperandText name;
  op.string(name, OperandKind::Sound);
  // Played at each page turn; an empty name makes turning silent.
  e.text.lookbackLook.pageSound = name.view();
}

}  // namespace zorv::engine
