#pragma once
// Small helpers the interface builders share: elements placed in their
// parent's rectangle, images, texts, buttons bound by operation name, sliders,
// and the game's palette and type sizes, so that every page looks alike.

#include <any>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace uikit {

// Colours of the interface.
inline constexpr engine::Color kInk{0.42f, 0.22f, 0.09f, 1};      // text on cream panels
inline constexpr engine::Color kInkSoft{0.58f, 0.38f, 0.22f, 1};  // captions
inline constexpr engine::Color kOnColour{1, 1, 1, 1};             // text on buttons, ribbons
inline constexpr engine::Color kGold{0.93f, 0.50f, 0.04f, 1};     // on cream
inline constexpr engine::Color kShadow{0.18f, 0.06f, 0.20f, 0.55f};
inline constexpr engine::Color kDim{0.07f, 0.02f, 0.16f, 0.62f};

// Type sizes, canvas units on a 720 x 1280 reference screen.
inline constexpr int kTitleSize = 46;
inline constexpr int kButtonTextSize = 40;
inline constexpr int kBodySize = 30;
inline constexpr int kCaptionSize = 24;

// A child element at `position` from the anchor point, `size` big.
engine::GameObject* Element(engine::GameObject* parent, const std::string& name,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                            engine::Vector2 pivot = {0.5f, 0.5f});
// A child element filling its parent, inset by the given margins.
engine::GameObject* Filling(engine::GameObject* parent, const std::string& name, float left = 0,
                            float bottom = 0, float right = 0, float top = 0);
// A bar along the top (or bottom) edge, `height` tall, the full width.
engine::GameObject* EdgeBar(engine::GameObject* parent, const std::string& name, bool top,
                            float height);

engine::Image* AddImage(engine::GameObject* o, const engine::Sprite& sprite,
                        engine::Color color = engine::Color::white());
engine::Text* AddText(engine::GameObject* o, const std::string& text, int size,
                      engine::Color color = kInk, bool bold = false,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A text element of its own, with a soft shadow behind it for contrast on colour.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    engine::Vector2 position, int size, engine::Color color = kInk,
                    bool bold = false, float width = 560);

// A button drawn with `sprite` (sliced when the art is); every button gets the
// click sound.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name,
                           const engine::Sprite& sprite, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size);
// The same with a caption.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name,
                           const std::string& caption, const engine::Sprite& sprite,
                           engine::Vector2 position, engine::Vector2 size);
// A round button with an icon.
engine::Button* IconButton(engine::GameObject* parent, const std::string& name,
                           const engine::Sprite& icon, engine::Vector2 anchor,
                           engine::Vector2 position, float diameter = 96);
// Calls `operation` on the object named `target` when clicked (the object may
// be made later than the button: it is looked up at the click).
void Bind(engine::Button* button, const std::string& target, const std::string& operation,
          std::any argument = {});
// Calls `operation` on the button's own object.
void BindSelf(engine::Button* button, const std::string& operation);
// Shows the page when clicked.
void BindPage(engine::Button* button, const std::string& page);

// A volume slider: track, fill and knob; its value goes to `operation` of the
// object named `target`.
engine::Slider* VolumeSlider(engine::GameObject* parent, const std::string& name,
                             engine::Vector2 position, float width, const std::string& target,
                             const std::string& operation);

// A cream window with a ribbon header carrying `title`.
engine::GameObject* Window(engine::GameObject* parent, const std::string& name,
                           engine::Vector2 size, const std::string& title);
// The header's label, for windows whose title is a template.
engine::Text* WindowTitle(engine::GameObject* window);

}  // namespace uikit
