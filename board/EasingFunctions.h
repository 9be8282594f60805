#pragma once
// Easing curves, t nominally in 0..1. The elastic ones use this game's own
// constants; they are not the textbook curves.

class EasingFunctions {
  public:
    static float linear(float t);
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInOutQuart(float t);
    static float easeInQuint(float t);
    static float easeOutQuint(float t);
    static float easeInOutQuint(float t);
    static float easeInElastic(float t);
    static float easeOutElastic(float t);
    static float easeInOutElastic(float t);
};
