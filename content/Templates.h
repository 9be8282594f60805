#pragma once
// The game's templates, built in code and registered by name. Each kind of
// template has its own builder here; RegisterTemplates adds them all.

class ContentAssistant;

// Adds every template to the registry's list and sets the registry up again.
void RegisterTemplates(ContentAssistant& content);

// The board: "SlotEmpty", "Outline", "Jelly", "Block", "Moss" and their break effects
// (BoardTemplates.cpp).
void RegisterBoardTemplates(ContentAssistant& content);

// The chips: "SimpleChip", "SimpleBomb" and "CrossBomb" + each colour name, "ColorBomb", "Sugar",
// "Stone", "ScoreBubble" and the mix effects "SimpleMixEffect",
// "SimpleCrossMixEffect" and "CrossMixEffect" (ChipTemplates.cpp).
void RegisterChipTemplates(ContentAssistant& content);

// The boosters' marks on the board: "HammerBlow" and "FreeSwapSparkle" (BoosterTemplates.cpp).
void RegisterBoosterTemplates(ContentAssistant& content);
