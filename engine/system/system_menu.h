// The system menu: what a right click during a wait opens (window erasing, the lookback, or the
// right-click menu the script defined), the functions a script calls directly (`systemcall`), and
// the yes/no box they ask with.
//
// The system menu is busy while ChoiceState::menuMode is set: the choice list and the item drawer
// then draw in menu mode, and a second right click meanwhile opens nothing. A finished reset or load
// is reported to whatever was waiting through the statement loop's requestReset and noteLoadPerformed.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorv::engine {

struct Engine;

// selector -1: a right click, as the script's right-click mode says; -2: the wheel turned up in a
// text's wait, which opens the lookback wherever a right click could open the system menu (not after
// `roff` or `rmode 0`); 0..5: the function of that code (SystemFunction), whatever the right-click
// mode and `rmode` are.
void systemMenu(Engine& e, int selector);

// Takes the message window off the whole screen with the window effect until the next click (left
// or right), then puts it back with the same effect.
void windowErase(Engine& e);

// Asks `message` with "はい" and "いいえ" over the menu backdrop: 1 yes, 0 no, -1 cancelled (a right
// click or Escape). The mouse or the arrow keys highlight a button, a click, Enter or space takes it.
int32_t confirm(Engine& e, std::string_view message);

// The reset's value of `rmode`; the start values of the right-click menu.
void resetSystemMenu(Engine& e);
void startSystemMenu(Engine& e);

}  // namespace zorv::engine
