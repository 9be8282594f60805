#pragma once
// What a back end does for the scene traversal (SceneTraversal): hand over the
// textures of pictures and texts, and draw textured quads into a clip
// rectangle. Everything else about what is drawn where lives in the traversal,
// once for every back end.

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/render/TextMesh.h"

namespace engine {

// A point in output pixels, y down.
struct PixelPoint {
    float x, y;
};

// Output pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

struct DrawTexture {
    std::uintptr_t handle = 0;  // the back end's own
    bool valid = false;         // false: nothing can be drawn with it
    bool missing = false;       // a stand-in for a picture that is not there
};

class DrawTarget {
  public:
    virtual ~DrawTarget() = default;
    // The texture of a sprite by name.
    virtual DrawTexture Picture(const std::string& name) = 0;
    // A white texture, for an image without a picture.
    virtual DrawTexture White() = 0;
    // White text at a font size of `pixelSize` pixels, lines aligned by `align`.
    virtual DrawTexture Label(const std::string& text, int pixelSize, FontStyle style,
                              TextAnchor align) = 0;
    // Corners lower-left, lower-right, upper-right, upper-left; the texture's
    // part from (u0, v0) at the top left to (u1, v1); colours multiply it.
    virtual void Quad(const DrawTexture& texture, const PixelPoint p[4], const Color c[4], float u0,
                      float v0, float u1, float v1) = 0;
    // Limits what follows to this rectangle; null lifts the limit.
    virtual void Clip(const PixelRect* rect) = 0;
    // Paints the rectangle in an opaque colour.
    virtual void Fill(const PixelRect& rect, Color color) = 0;
};

}  // namespace engine
