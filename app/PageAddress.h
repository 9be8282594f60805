#pragma once
// The web page's address takes the command line's options in its query
// string: ?level=1&autoplay=1&seed=7 is `--level 1 --autoplay --seed 7`.
// Plain C++, so the desktop's tests check it too.

#include <string>
#include <vector>

namespace app {

struct PageOptions {
    int level = 0;          // open this level's start page at once
    bool autoplay = false;  // play one level by itself, then show its outcome
    long long seed = -1;    // -1: a different game every time
    std::string policy;     // the self-player's policy, by name
    bool boosters = false;  // the self-player holds boosters and uses them
    bool debug = false;     // the debug panel
    bool verbose = false;   // every log line to the console, not only warnings and errors
    int frames = -1;        // stop after N frames
    float dt = 0;           // fixed frame time in seconds; 0 = real time
    int pace = 0;           // with a fixed frame time, most frames a display frame; 0 = no limit
    int touch = -1;         // 1 or 0: behave as a touch platform or not; -1 = ask the browser
    std::string replay;     // a recorded game to play back (a file name beside the page)
    bool editor = false;    // play the level the level editor handed over, not its saved file
    // Names the game does not know, and values it cannot read, as sentences
    // for the console; those options are ignored.
    std::vector<std::string> problems;
};

// `query` is the address's search part, with or without its leading '?'.
PageOptions ParsePageAddress(const std::string& query);

// NAME.json of letters, digits, '-', '_' and '.', not starting with a dot:
// nothing that could reach outside the folder it is meant for.
bool PlainJsonFileName(const std::string& name);

}  // namespace app
