// The image tables filled at start-up, and the two full-screen pictures that
// screens swap: the menu picture and the backdrop.
#ifndef ZX_ASSETS_IMAGES_H
#define ZX_ASSETS_IMAGES_H

#include <SDL/SDL.h>

enum { SHIP_IMAGES = 8, EFFECT_IMAGES = 53, POWERUP_IMAGES = 6, COMMS_IMAGES = 8 };

extern SDL_Surface* ShipsSurface[SHIP_IMAGES];        // zentarix5.lcb: 0 the player, 1..7 enemy types
extern SDL_Surface* EffectsSurface[EFFECT_IMAGES];    // zentarix1.lcb: missile, shield, icons, shot, explosion
extern SDL_Surface* PowerUpSurface[POWERUP_IMAGES];   // zentarix3.lcb: one per power-up kind
extern SDL_Surface* CommsSurface[COMMS_IMAGES];       // zentarix2.lcb: portrait, mouth, static
extern SDL_Surface* menu;                             // a picture of zentarix4.lcb, opaque
extern SDL_Surface* background;                       // a picture of zentarix4.lcb, black transparent

// Fills the four tables and loads menu picture 0.
void LoadSprites();

// Replace `menu` / `background` with picture `index` of zentarix4.lcb.
void LoadMenu(int index);
void LoadBackground(int index);

// Points every aimed-shot record at the enemy-shot image.
void InitImageIndices();

// Releases an image made by LoadImage: its pixel buffer, then the surface.
// Leaves `image` null; a null image is left alone.
void FreeImage(SDL_Surface*& image);

// Shutdown's part: the backdrop, the menu picture, then the four tables.
void FreeImages();

#endif
