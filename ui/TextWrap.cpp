/*
 * Rewrites the label's own text with line breaks and remembers the result. Each frame compares the
 * two, and a difference means that new text was written and has to be wrapped.
 */
#include "ui/TextWrap.h"

#include "engine/GameObject.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/RectTransform.h"

// Fills each line with as many words as fit. If "aa bb" fits but "aa bb cc" does not, the result
// is "aa bb", a break, then "cc". Breaks in the source are kept, and a word wider than the line is
// not split but gets a line to itself.
std::string TextWrap::Wrap(const std::string& source, float width, int fontSize,
                           engine::FontStyle style) {
    std::string out;
    std::string line;
    std::size_t at = 0;
    // The end itself is included, so a blank at the end of the source yields one last empty word
    // and is kept. The step to end + 1 then ends the loop.
    while (at <= source.size()) {
        std::size_t end = source.find_first_of(" \n", at);
        if (end == std::string::npos) end = source.size();
        std::string word = source.substr(at, end - at);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && engine::TextMetrics::Measure(candidate, fontSize, style).x > width) {
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        if (end < source.size() && source[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        at = end + 1;
    }
    return out + line;
}

void TextWrap::Awake() {
    text = GetComponent<engine::Text>();
}

void TextWrap::OnEnable() {
    Refresh();
}

void TextWrap::Update() {
    Refresh();
}

void TextWrap::Refresh() {
    // Comparing with the last result keeps the wrapped text from being measured again every frame.
    if (!text || text->text == wrapped_) return;
    float width = engine::RectTransform::LocalRect(gameObject()).width;
    wrapped_ = Wrap(text->text, width, text->fontSize, text->fontStyle);
    text->text = wrapped_;
}
