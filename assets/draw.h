// Text in the game's font and rectangles of images, drawn onto any surface.
#ifndef ZX_ASSETS_DRAW_H
#define ZX_ASSETS_DRAW_H

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

extern TTF_Font* font;   // data/zentarix.ttf at the size given to LoadFont (14)
extern TTF_Font* font1;  // the same file two points smaller (12)

// Opens both faces; a font that cannot be opened ends the program (status 1).
void LoadFont(int pointSize);
void CloseFonts();

// An SDL rectangle from int fields, truncated to its 16-bit fields.
SDL_Rect MakeRect(int x, int y, int width, int height);

int drawSprite(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
               int height);
// fontChoice 1 draws with `font`, anything else with `font1`.
void drawText(SDL_Surface* target, int fontChoice, const char* text, int x, int y, int r, int g, int b);
void drawTextInt(SDL_Surface* target, int fontChoice, int value, int x, int y, int r, int g, int b);

// Fills a rectangle with a colour, mapped to the target's pixel format.
void FillRect(SDL_Surface* target, int x, int y, int width, int height, int r, int g, int b);

#endif
