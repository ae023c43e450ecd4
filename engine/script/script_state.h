#pragma once

namespace zorv::engine {

// The state this subsystem owns inside the one Engine object.
struct ScriptState {};

}  // namespace zorv::engine
