/*
 * Fills a text template by looking up each mask's word in a static table of functions and putting
 * the result in place of the braced placeholder. Awake fills the table if nothing has yet, and the
 * labels then share it. The functions read the level, session and profile singletons when called,
 * so the table stays valid when those objects are replaced. Enabling, the timed Update and
 * UpdateAll end in UpdateLabel, which writes the text only when each mask has a value.
 */
#include "ui/DinaLabel.h"

#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"

std::map<std::string, DinaLabel::Word> DinaLabel::words;
bool DinaLabel::initialized = false;

namespace {

// The pointer to member lets one function serve several int fields; without a level the result is
// none, not "0".
std::optional<std::string> LevelValue(int LevelProfile::*field) {
    if (!LevelProfile::main) return std::nullopt;
    return std::to_string((*LevelProfile::main).*field);
}

std::optional<std::string> SessionValue(std::int32_t SessionAssistant::*field) {
    if (!SessionAssistant::main) return std::nullopt;
    return std::to_string(SessionAssistant::main->*field);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a value that contains its own placeholder is
    // not expanded again and the loop ends.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

void DinaLabel::Initialize() {
    words["CurrentLevel"] = [] { return LevelValue(&LevelProfile::level); };
    words["CurrentScore"] = [] { return SessionValue(&SessionAssistant::score); };
    words["FirstStarScore"] = [] { return LevelValue(&LevelProfile::firstStarScore); };
    words["SecondStarScore"] = [] { return LevelValue(&LevelProfile::secondStarScore); };
    words["ThirdStarScore"] = [] { return LevelValue(&LevelProfile::thirdStarScore); };
    words["BestScore"] = []() -> std::optional<std::string> {
        if (!ProfileAssistant::main || !LevelProfile::main) return std::nullopt;
        return std::to_string(
            ProfileAssistant::main->local_profile.GetScore(LevelProfile::main->level));
    };
    words["BlockCount"] = []() -> std::optional<std::string> {
        engine::Scene* scene = engine::Scene::current();
        if (!scene) return std::nullopt;
        return std::to_string(scene->FindObjectsOfType<IBlock>().size());
    };
    words["CurrentMoves"] = [] { return SessionValue(&SessionAssistant::movesCount); };
    // The booster picked for the board's next touch, by the name the player
    // reads; empty while none is (or no level is played).
    words["BoosterSelectedName"] = []() -> std::optional<std::string> {
        const SessionAssistant* s = SessionAssistant::main;
        // An empty string is a value, unlike nullopt: the label is still written, with the
        // placeholder blanked, and no error is logged.
        if (!s || !s->selectedBooster) return std::string();
        return std::string(BoosterName(*s->selectedBooster));
    };
    // How many of each booster the player holds.
    for (Booster b : kBoosters)
        words["Boosters_" + std::string(BoosterId(b))] = [b]() -> std::optional<std::string> {
            if (!ProfileAssistant::main) return std::nullopt;
            return std::to_string(ProfileAssistant::main->local_profile.BoosterCount(b));
        };
    initialized = true;
}

std::optional<std::string> DinaLabel::WordValue(const std::string& word) {
    auto it = words.find(word);
    if (it == words.end()) {
        engine::Log::Error("DinaLabel: no word \"" + word + "\"");
        return std::nullopt;
    }
    // Calling an empty std::function would throw, so an entry without one counts as having no
    // value.
    std::optional<std::string> value = it->second ? it->second() : std::nullopt;
    if (!value) engine::Log::Error("DinaLabel: the word \"" + word + "\" has no value now");
    return value;
}

void DinaLabel::Awake() {
    if (!initialized) Initialize();
    label = GetComponent<engine::Text>();
}

void DinaLabel::OnEnable() {
    UpdateLabel();
}

void DinaLabel::Update() {
    if (!update) return;
    auto now = static_cast<float>(engine::Time::unscaledTime());
    // With a delay of 0.2, a refresh at 10.0 is followed by one on the first frame at or after
    // 10.2. The refresh in OnEnable does not touch lastTime, so it does not postpone this one.
    if (now < lastTime + delay) return;
    lastTime = now;
    UpdateLabel();
}

void DinaLabel::UpdateLabel() {
    // Works on a copy, because `text` must keep its placeholders for the next refresh.
    std::string result = text;
    for (const Mask& mask : masks) {
        std::optional<std::string> value = WordValue(mask.value);
        // A failed word leaves the label as it was; the next refresh tries again.
        if (!value) return;
        ReplaceAll(result, "{" + mask.key + "}", *value);
    }
    if (label) label->text = result;
}

void DinaLabel::UpdateAll(engine::Scene& scene) {
    for (DinaLabel* label : scene.FindObjectsOfType<DinaLabel>())
        if (label->gameObject()->activeInHierarchy()) label->UpdateLabel();
}
