// The script commands of the message window, its text, waits and clicks, with the rules they share
// with tools that read a scenario without running it.
#pragma once

#include <span>

#include "engine/core/commands.h"
#include "engine/core/error_box.h"
#include "engine/core/static_step.h"
#include "engine/text/text_texts.h"

namespace zorv::engine {

struct Engine;

void cmdSetwindow(Engine&, Operands&);
// Milliseconds per character; -1 takes the menu's default speed.
void cmdTextspeed(Engine&, Operands&);
// Three times per character, stored in the order slow, normal, fast.
void cmdDefaultspeed(Engine&, Operands&);
void cmdClickstr(Engine&, Operands&);
void cmdBr(Engine&, Operands&);
void cmdLocate(Engine&, Operands&);
// May carry out a requested reset before it returns, so window state read before the call may no
// longer hold after it.
void cmdPuttext(Engine&, Operands&);
// Ends the page in the lookback and empties the window; `lookbackflush` is the command that drops
// the history itself.
void cmdTextclear(Engine&, Operands&);
void cmdTexton(Engine&, Operands&);
// Hides the window whatever `erasetextwindow` says.
void cmdTextoff(Engine&, Operands&);
// With 0 no text may be written and the window is not composed. A shown window is hidden on every
// call, even when the mode stays the same.
void cmdTextmode(Engine&, Operands&);
void cmdErasetextwindow(Engine&, Operands&);
void cmdDefaultfont(Engine&, Operands&);
void cmdLinkcolor(Engine&, Operands&);
void cmdLookbackflush(Engine&, Operands&);
void cmdLookbackbutton(Engine&, Operands&);
void cmdLookbackcolor(Engine&, Operands&);
void cmdLookbackvoice(Engine&, Operands&);

void cmdClick(Engine&, Operands&);
// Waits as `click` does, then stores the click's x in the first variable and its y in the second.
void cmdClickpos(Engine&, Operands&);
void cmdWait(Engine&, Operands&);
void cmdDelay(Engine&, Operands&);
// Each call first sends the menu's default display command, also when the operand is 0 and only
// switches autoclick off.
void cmdAutoclick(Engine&, Operands&);
void cmdAutomodeTime(Engine&, Operands&);
void cmdModeExt(Engine&, Operands&);
// Offsets count from the pen position; those of `abssetcursor` are screen coordinates. Slot 0
// serves click waits and slot 1 page waits.
void cmdSetcursor(Engine&, Operands&);
void cmdAbssetcursor(Engine&, Operands&);
// Either `off`, which clears the trap, or a label, which sets it.
void cmdTrap(Engine&, Operands&);
void cmdClickvoice(Engine&, Operands&);


// The cursor slots `setcursor` and `abssetcursor` fill, and the window sizes `setwindow` takes.
std::optional<Refusal> cursorSlotRefused(size_t operand, int32_t value);
std::optional<Refusal> windowSizeRefused(size_t operand, int32_t value);

// What the window commands do to the window's geometry, its text cursor and the text it lays out,
// for a reader of the scenario (the same functions as their handlers: window_geometry.h).
void setwindowStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void clickstrStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void brStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void locateStep(Engine&, std::span<const OperandSeen>, StaticStep&);
// Lays out literal text only; a string from a variable adds nothing.
void puttextStep(Engine&, std::span<const OperandSeen>, StaticStep&);
// Only brings the text cursor home, as a reader keeps no drawn page or history to empty.
void textclearStep(Engine&, std::span<const OperandSeen>, StaticStep&);
void textonStep(Engine&, std::span<const OperandSeen>, StaticStep&);
// Takes over the mode without the handler's hide.
void textmodeStep(Engine&, std::span<const OperandSeen>, StaticStep&);

// The rows of the command table this subsystem owns.
inline constexpr CommandRow kTextCommands[] = {
    {"mode_ext", Group::Define, cmdModeExt, ""},
    {"automode_time", Group::Define, cmdAutomodeTime, "n"},
    {"defaultspeed", Group::Define, cmdDefaultspeed, "n,n,n"},
    {"lookbackbutton", Group::Define, cmdLookbackbutton, "i,i,i,i"},
    {"lookbackcolor", Group::Define, cmdLookbackcolor, "c",
     refusedWith<title::kError, texttext::kLookbackColourNotRgb>},
    {"clickstr", Group::Define, cmdClickstr, "s,n", nullptr, nullptr, clickstrStep},
    {"defaultfont", Group::Define, cmdDefaultfont, "s"},
    {"lookbackvoice", Group::Define, cmdLookbackvoice, "a"},
    {"clickvoice", Group::Define, cmdClickvoice, "a,a"},
    {"linkcolor", Group::Define, cmdLinkcolor, "n,n,n"},
    {"locate", Group::Game, cmdLocate, "n,n", nullptr, nullptr, locateStep},
    {"puttext", Group::Game, cmdPuttext, "s", nullptr, nullptr, puttextStep},
    {"autoclick", Group::Game, cmdAutoclick, "n"},
    {"br", Group::Game, cmdBr, "", nullptr, nullptr, brStep},
    {"trap", Group::Game, cmdTrap, "=off|l",
     refusedWith<title::kError, texttext::kBadTrap>},
    {"setcursor", Group::Game, cmdSetcursor, "n,i,n,n", nullptr, cursorSlotRefused},
    {"abssetcursor", Group::Game, cmdAbssetcursor, "n,i,n,n", nullptr, cursorSlotRefused},
    {"textoff", Group::Game, cmdTextoff, ""},
    {"texton", Group::Game, cmdTexton, "", nullptr, nullptr, textonStep},
    {"textclear", Group::Game, cmdTextclear, "", nullptr, nullptr, textclearStep},
    {"textmode", Group::Game, cmdTextmode, "n", nullptr, nullptr, textmodeStep},
    {"erasetextwindow", Group::Game, cmdErasetextwindow, "n"},
    {"delay", Group::Game, cmdDelay, "n"},
    {"wait", Group::Game, cmdWait, "n"},
    {"textspeed", Group::Game, cmdTextspeed, "n"},
    {"lookbackflush", Group::Game, cmdLookbackflush, ""},
    {"click", Group::Game, cmdClick, ""},
    {"clickpos", Group::Game, cmdClickpos, "%,%", [](size_t operand) -> std::optional<Refusal> {
       // Written out because the message depends on which operand is wrong, where `trap` has one
       // message for all. It sees the position only, not a value, and always refuses, unlike
       // cursorSlotRefused, which judges a value and may let it pass.
       return Refusal{title::kSyntax, operand == 0 ? texttext::kClickposFirst : texttext::kClickposSecond};
     }},
    {"setwindow", Group::Game, cmdSetwindow, "n,n,n,n,n,n,n,n,n,n,n,(c,n,n,n,n|i,n,n)", nullptr, windowSizeRefused,
     setwindowStep},
};

}  // namespace zorv::engine
