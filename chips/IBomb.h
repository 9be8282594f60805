#pragma once
// Base of the bomb kinds: the session finds every bomb on the board by
// enumerating the live IBomb components. A bomb ignores destruction requests
// made in the event in which it was created, so the match that makes it does
// not set it off at once.

#include <cstdint>

#include "engine/Component.h"

class Chip;

class IBomb : public engine::Component {
  public:
    // The session's event counter when the bomb was set up.
    std::int32_t birth = 0;

  protected:
    // Called when the bomb is set up.
    void MarkBirth();
    // True for a request made in the event of the bomb's birth: the request is
    // dropped and `self` stays live.
    bool RefusesAtBirth(Chip* self) const;
};
