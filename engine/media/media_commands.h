// The script commands of the sound subsystem, one handler per command word; each reads its own
// operands at the ScriptPosition.
#pragma once

namespace zorv::engine {

struct Engine;

// CD music and MIDI.
void cmdPlay(Engine&);
void cmdPlayonce(Engine&);
void cmdStop(Engine&);
void cmdPlaystop(Engine&);
void cmdCdfadeout(Engine&);
// WAVE.
void cmdWave(Engine&);
void cmdWaveloop(Engine&);
void cmdWavestop(Engine&);
// MP3.
void cmdMp3(Engine&);
void cmdMp3loop(Engine&);
// Plug-in registrations.
void cmdSpi(Engine&);
void cmdArc(Engine&);
void cmdSoundpressplgin(Engine&);

// The hooks of the host's sequences and window procedure, and the picture loader's plug-in path
// (engine/host/hooks.h).
void installMedia(Engine&);

}  // namespace zorv::engine
