#pragma once
// How big a text is when drawn, in pixels at its font size. The back end
// installs the real font's measure; without one (headless, or no font) an
// estimate keeps layout stable.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/render/TextMesh.h"

namespace engine {

class TextMetrics {
  public:
    using Measurer = std::function<Vector2(const std::string& text, int fontSize, FontStyle)>;
    // Width of the widest line and the height of all lines.
    static Vector2 Measure(const std::string& text, int fontSize,
                           FontStyle style = FontStyle::Normal);
    static Vector2 Estimate(const std::string& text, int fontSize);
    static void SetMeasurer(Measurer m);
};

}  // namespace engine
