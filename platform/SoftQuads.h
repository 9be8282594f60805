#pragma once
// Turned and shaded quads (particles, a tilted or gradient text) drawn on the
// processor straight into a surface, pixel for pixel as SDL's software
// renderer draws them, without its per-pixel 64-bit divisions: its triangles
// cost about ten times what an upright copy of the same size does, and a
// burst of particles with a word of praise over it made the slowest frames.
//
// The source pixels are read from the texture itself, which the software
// renderer keeps as a plain surface when the texture is a streaming one.

#include <SDL.h>

namespace platform {

// A texture made from `surface` as SDL_CreateTextureFromSurface makes it; on
// a software renderer a streaming one of the same format, whose pixels
// DrawQuadLikeSdl can read.
SDL_Texture* CreateReadableTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// One texel of a texture CreateReadableTexture made readable; false for any other.
bool ReadTexel(SDL_Texture* texture, int x, int y, SDL_Color& out);

// Draws the quad v[0..3] (triangles 0-1-2 and 2-3-0, as SDL_RenderGeometry
// with those indices) of `texture` into `target`, limited to `clip`, with
// the texture's blend mode. False, having drawn nothing, when the quad is
// one SDL would draw another way (an upright rectangle of one colour) or the
// texture, the target or the blend mode is not one of the kinds handled: the
// caller then draws it through SDL. Whatever SDL has queued for `target`
// must have been flushed.
bool DrawQuadLikeSdl(SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
                     const SDL_Vertex v[4]);

}  // namespace platform
