// See-through sprites drawn by drawSprite's own blending, looked up.
//
// A sprite with a colour key and a per-surface alpha is the slowest sprite to
// draw: every pixel is taken apart, blended with the one under it channel by
// channel, and put together again (drawSprite does that itself, with the
// classic SDL 1.2 library's sums, so that both SDL libraries give the same
// pixels). Learning such a sprite measures how that blend treats every pair
// of channel values at the sprite's alpha (one drawing of a probe picture
// that holds them all), checks the measured tables against the blend on the
// sprite itself over many backgrounds, and from then on drawSprite draws it
// onto the screen by looking the channels up: the same pixels for a fraction
// of the work. A sprite whose blending the tables do not reproduce is drawn
// by the blend itself.
#ifndef ZX_ASSETS_BLEND_H
#define ZX_ASSETS_BLEND_H

#include <SDL/SDL.h>

enum { LEARNED_SPRITES = 4 };

// Learns how `sprite`, keyed and see-through as it now is, blends onto
// surfaces of `target`'s format. False when it cannot be learned (a format
// other than 16-bit 5-6-5, no key or alpha, the tables disagree with the
// blend, or no room left); drawSprite then blends it as before.
bool LearnBlending(SDL_Surface* sprite, SDL_Surface* target);
// Forgets every learned sprite; before the sprites are freed.
void ForgetBlending();

// drawSprite's way for a learned sprite: true when it drew (or clipped away)
// the rectangle, false when `source` is not learned for this target.
bool drawLearned(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
                 int height);

#endif
