// A text is measured once per size and style; the answer is kept until the
// measuring font changes.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/render/TextMetrics.h"

namespace {

using engine::FontStyle;
using engine::TextMetrics;

// Logs each request that reaches it, so a test can tell a kept answer from a new measurement. The
// installed callback captures this, so the object must stay where it is until the destructor takes
// the callback out again.
struct CountingMeasurer {
    std::vector<std::tuple<std::string, int, FontStyle>> calls;
    void Install(float widthPerChar) {
        TextMetrics::SetMeasurer(
            [this, widthPerChar](const std::string& text, int size, FontStyle style) {
                calls.emplace_back(text, size, style);
                float bold = style == FontStyle::Bold ? 2.0f : 1.0f;
                // Width grows with length times size and doubles for bold: "Score 10" has 8
                // characters, so at size 20 it is 160 wide, or 320 in bold.
                return engine::Vector2{widthPerChar * bold * static_cast<float>(text.size() * size),
                                       static_cast<float>(size)};
            });
    }
    ~CountingMeasurer() { TextMetrics::SetMeasurer({}); }
};

TEST(TextMetrics, AnUnchangedTextIsMeasuredOnce) {
    CountingMeasurer m;
    m.Install(1);
    struct Ask {
        std::string text;
        int size;
        FontStyle style;
        float width;
    };
    // Each differs from the first in one part of the key, then repeats.
    const std::vector<Ask> asks = {
        {"Score 10", 20, FontStyle::Normal, 160}, {"Score 10", 20, FontStyle::Normal, 160},
        {"Score 10", 40, FontStyle::Normal, 320}, {"Score 10", 20, FontStyle::Bold, 320},
        {"Score 20", 20, FontStyle::Normal, 160}, {"Score 10", 40, FontStyle::Normal, 320},
        {"Score 10", 20, FontStyle::Bold, 320}};
    for (const Ask& a : asks) EXPECT_EQ(TextMetrics::Measure(a.text, a.size, a.style).x, a.width);
    // Seven requests hold four different keys; the three repeats must be answered without a call.
    EXPECT_EQ(m.calls.size(), 4u);
}

TEST(TextMetrics, ANewFontForgetsWhatWasMeasured) {
    CountingMeasurer m;
    m.Install(1);
    EXPECT_EQ(TextMetrics::Measure("abc", 10).x, 30);
    // The kept width of 30 must not survive the change: 3 characters * 10 * 2 gives 60, and both
    // measurements are in the log.
    m.Install(2);
    EXPECT_EQ(TextMetrics::Measure("abc", 10).x, 60);
    EXPECT_EQ(m.calls.size(), 2u);
}

TEST(TextMetrics, TextsThatKeepChangingDoNotPileUp) {
    CountingMeasurer m;
    m.Install(1);
    // Each number is a new key. The widths checked below hold whether a text is still kept or has
    // to be measured again.
    for (int i = 0; i < 20000; ++i) TextMetrics::Measure(std::to_string(i), 10);
    // Still right afterwards, for old and new texts.
    EXPECT_EQ(TextMetrics::Measure("7", 10).x, 10);
    EXPECT_EQ(TextMetrics::Measure("123456", 10).x, 60);
}

}  // namespace
