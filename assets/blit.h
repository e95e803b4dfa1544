// Drawing that gives exactly the pixels of SDL's own blits for less work:
// SDL's clipping for code that moves pixels itself, keyed pictures drawn
// opaque where their see-through black would land on black anyway.
// Every surface here is 16-bit 5-6-5, as the screen and every decoded image.
#ifndef ZX_ASSETS_BLIT_H
#define ZX_ASSETS_BLIT_H

#include <SDL/SDL.h>

// Clips `from` (in `source`) and `to` (in `target`) as SDL_BlitSurface does:
// to the source's bounds, then to the target's clip rectangle. Both come out
// with the size of what lands; false when nothing does.
bool ClipBlit(const SDL_Surface* source, SDL_Rect* from, const SDL_Surface* target, SDL_Rect* to);

// Pixel row `y` of a 16-bit surface.
inline Uint16* PixelRow(SDL_Surface* surface, int y)
{
    return reinterpret_cast<Uint16*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// As drawSprite, but with the source's colour key off, so its black is drawn
// too; the key is set back as it was. Returns the part of the target drawn on
// (empty when none).
SDL_Rect drawSpriteOpaque(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
                          int height);

// Fills `area` of the target black, clipped to its clip rectangle, as
// SDL_FillRect with black does. Black is pixel value 0: a row is one memset.
void FillBlack(SDL_Surface* target, SDL_Rect area);

// Fills the target black outside `kept`; all of it when `kept` is empty.
void ClearOutside(SDL_Surface* target, const SDL_Rect& kept);

#endif
