#pragma once
// Whether a player looking at the board would move now: the session is live
// and takes swaps, no chip is busy and no swap is under way, moves are left,
// the game is not paused, and no match is waiting to be resolved (the solution
// search runs a moment after chips land, so a quiet board can still hold one).

class SessionAssistant;

bool BoardIsReadyForMove(SessionAssistant& session);
