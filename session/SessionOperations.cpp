// The session's operations that interface buttons reach by name.

#include "session/SessionAssistant.h"

// Turns an operation's name into a call on the session and reports whether the name was known.
// Names must match exactly, case included, and the second argument is ignored, so a caller cannot
// pass a parameter.
bool SessionAssistant::Invoke(std::string_view operation, const std::any&) {
    if (operation == "Quit")
        Quit();
    else if (operation == "RestartLevel")
        RestartLevel();
    else if (operation == "PlayNextLevel")
        PlayNextLevel();
    else if (operation == "ShowYouWinPopup")
        ShowYouWinPopup();
    else if (operation == "SelectHammer")
        SelectBooster(Booster::Hammer);
    else if (operation == "SelectFreeSwap")
        SelectBooster(Booster::FreeSwap);
    else if (operation == "TakeExtraMoves")
        TakeExtraMoves();
    else
        return false;
    return true;
}
