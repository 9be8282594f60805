#pragma once
// What the web page's tests read of a running game, as one JSON text: the
// page on screen, the first-time card open (its tip, or ""), the session's
// moves and score, where the level buttons,
// the popup's start button and the board's cells are on the page (in CSS
// pixels from the top-left corner, as a browser's mouse and fingers use
// them), and a move the session's search offers.

#include <string>

namespace app {

std::string ProbeGame();

}  // namespace app
