#pragma once
// The show and hide clips of the interface's panels. Every clip ends on the
// pose the panel was built in (shown) or leaves it out of sight (hidden), so
// a panel shown at once, without its clip, already looks right.

#include <string>
#include <vector>

class CPanel;

namespace panelclips {

// Fades the whole panel in and out (its canvas group).
void Fade(CPanel* panel, float showSeconds = 0.25f, float hideSeconds = 0.2f);
// Pops the panel up from small with a little overshoot, and shrinks it away.
void Pop(CPanel* panel);
// Slides the named children in from beyond the top (`fromTop`) or the bottom
// edge, `distance` canvas units away, and back out.
struct Slide {
    std::string path;
    bool fromTop = true;
    float distance = 300;
};
void SlideIn(CPanel* panel, const std::vector<Slide>& parts);

}  // namespace panelclips
