#pragma once
// The player's stored values as a small JSON file, to carry progress to
// another browser or device:
//   {"game": "match3", "progress": 1, "values": {"Profile_current_level": 4, ...}}
// Whole numbers stay integers, other numbers floats, texts texts. A file that
// is not of this form is refused whole; loading one replaces every value.

#include <map>
#include <string>

#include "engine/Prefs.h"

namespace progressfile {

// The name offered for the file.
constexpr const char* kFileName = "match3-progress.json";

std::string Write(const engine::Prefs& store);

struct Reading {
    std::map<std::string, engine::Prefs::Value> values;
    // Why the file was refused, as a sentence for the player; empty when read.
    std::string refusal;
};
Reading Read(const std::string& text);

// What loading `file` would take from the progress in `store`, as a sentence
// for the player ("Level 7 is reached here, level 3 in the file."); empty
// when the file holds at least as much: the level reached, every best score
// and every booster.
std::string WhatItLowers(const Reading& file, const engine::Prefs& store);

// Every value of `store` replaced by the file's, saved at once.
void Replace(engine::Prefs& store, const Reading& file);

}  // namespace progressfile
