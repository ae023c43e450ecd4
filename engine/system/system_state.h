#pragma once

#include "engine/system/button_state.h"
#include "engine/system/choice_state.h"

namespace zorv::engine {

// The state this subsystem owns inside the one Engine object.
struct SystemState {
  ChoiceState choices;
  ButtonState buttons;
};

}  // namespace zorv::engine
