#pragma once
// What the web page's tests read of a running game, as one JSON text: the
// page on screen, the first-time card open (its tip, or ""), the session's
// moves and score, where the level buttons,
// the popup's start button and the board's cells are on the page (in CSS
// pixels from the top-left corner, as a browser's mouse and fingers use
// them), a move the session's search offers, and how many frames the page
// has shown (`displayFrames`) against the game's steps so far.

#include <cstdint>
#include <string>

namespace app {

std::string ProbeGame(std::int64_t displayFrames);

}  // namespace app
