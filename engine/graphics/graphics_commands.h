// The script commands of the pictures subsystem, one handler per command word; each reads its own
// operands at the ScriptPosition.
#pragma once

namespace zorv::engine {

struct Engine;

// Image tags.
void cmdTransmode(Engine&);
void cmdBw2a(Engine&);

// Layers.
void cmdBg(Engine&);
void cmdLd(Engine&);
void cmdCl(Engine&);
void cmdTal(Engine&);
void cmdLsp(Engine&);
void cmdLsph(Engine&);
void cmdCsp(Engine&);
void cmdVsp(Engine&);
void cmdMsp(Engine&);
void cmdPrint(Engine&);
void cmdMonocro(Engine&);
void cmdNega(Engine&);
void cmdHumanz(Engine&);
void cmdUnderline(Engine&);
void cmdBgalia(Engine&);

// Effects.
void cmdEffect(Engine&);
void cmdWindoweffect(Engine&);
void cmdEffectblank(Engine&);
void cmdQuakex(Engine&);
void cmdQuakey(Engine&);

// The hooks of the host's sequences and window procedure (engine/host/hooks.h).
void installGraphics(Engine&);

}  // namespace zorv::engine
