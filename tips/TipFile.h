#pragma once
// The first-time player's tips as the content lists them (assets/tips.json):
// the card's title and the line under it, and per tip the one sentence and
// the picture (a sprite of the game's art).
//
//   {"title": "New!", "dismiss": "Tap to go on",
//    "tips": [{"id": "first_level", "text": "...", "picture": "tip_swap"}, ...]}

#include <string>
#include <vector>

#include "content/LoadProblem.h"

struct Tip {
    // Which moment shows it: one of TipIds().
    std::string id;
    std::string text;
    std::string picture;
};

struct TipList {
    std::string title;
    std::string dismiss;
    std::vector<Tip> tips;

    // The tip of that moment, or null when the file has none for it.
    const Tip* Find(const std::string& id) const;
};

// The moments the game shows a tip at, in the order a new player tends to meet them.
const std::vector<std::string>& TipIds();

// Reads the file. Any problem leaves `out` without tips: a half-read list
// would show some cards and silently drop others.
bool LoadTips(const std::string& path, TipList& out, std::vector<LoadProblem>& problems);
