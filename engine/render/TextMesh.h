#pragma once
// Text in the world (level numbers on the map, labels on the board). The font
// size is `characterSize` x `fontSize` / 100 world units before the object's
// scale; `anchor` says which point of the text sits at the object's position.
// Mesh effects on the object (a gradient) recolour it as they do an interface text.

#include <string>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fractions (0..1 from the left, 0..1 from the bottom) of the anchor point.
inline Vector2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

enum class FontStyle { Normal, Bold };

class TextMesh : public ComponentOf<TextMesh, Renderer> {
  public:
    std::string text;
    int fontSize = 32;
    float characterSize = 1;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    // A rim drawn round the glyphs, `outlineWidth` font sizes wide, so that a
    // light text stays readable over a light background; none while clear.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.06f;

    TextMesh() { sortingOrder = 0; }
    // Font size in world units before the object's scale.
    float worldFontSize() const { return characterSize * static_cast<float>(fontSize) / 100.0f; }
};

}  // namespace engine
