// The system's small files through the host's sequences: each function is one step of a list in
// engine/core/hooks.h, joined in system_hooks.cpp.
#pragma once

#include <string_view>

namespace zorv::engine {

struct Engine;

// Program start: "config.txt".
void readConfig(Engine& e);
// Every start-up: the switches the define block sets again.
void startValues(Engine& e);
// The global variables from "gloval.sav".
void readGlobals(Engine& e);
// After the define block: the file log, then the stored settings, applied through the menu bar.
void readFileLog(Engine& e);
void readEnvironment(Engine& e);
// Shutdown: the global variables, the settings and the file log written.
void writeFilesAtExit(Engine& e);

// The fileLog service: every picture the loader opens, and the `fchk` condition.
void notePicture(Engine& e, std::string_view name);
bool pictureLogged(Engine& e, std::string_view name);

}  // namespace zorv::engine
