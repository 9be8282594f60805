#pragma once
// A text that shows game values: a template with placeholders in braces, and
// masks that bind each placeholder to a word of the shared word table
// ("CurrentScore", "CurrentMoves", ...). Filled when the label becomes active
// and, with `update`, again every `delay` seconds of real time.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class DinaLabel : public engine::ComponentOf<DinaLabel> {
  public:
    // The value of a word now, or none when its source does not exist (no level
    // selected, no session, no profile).
    using Word = std::function<std::optional<std::string>()>;

    struct Mask {
        // The placeholder name as written between braces.
        std::string key;
        // The word key in `words`.
        std::string value;
        Mask() = default;
        explicit Mask(std::string k) : key(std::move(k)) {}
        Mask(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    };

    static std::map<std::string, Word> words;
    static bool initialized;

    engine::Ref<engine::Text> label;
    std::string key;
    std::string text;
    bool update = false;
    float delay = 0.2f;
    float lastTime = 0;
    std::vector<Mask> masks;

    static void Initialize();
    // The value of a word, or none with the reason written to the log as an error.
    static std::optional<std::string> WordValue(const std::string& word);

    void UpdateLabel();
    // Every active label of the scene at once, without waiting for its delay:
    // a new game must not show the last one's numbers for a few frames.
    static void UpdateAll(engine::Scene& scene);
    const std::string& GetText() const { return text; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
