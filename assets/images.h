// The image tables filled at start-up, and the two full-screen pictures that
// screens swap: the menu picture and the backdrop.
#ifndef ZX_ASSETS_IMAGES_H
#define ZX_ASSETS_IMAGES_H

#include "assets/image_slots.h"

#include <SDL/SDL.h>

// The slots of each table are named in assets/image_slots.h.
extern SDL_Surface* ShipsSurface[SHIP_IMAGES];        // SHIPS_ARCHIVE: the player, the enemy types
extern SDL_Surface* EffectsSurface[EFFECT_IMAGES];    // EFFECTS_ARCHIVE: missile, shield, icons, shot, explosion
extern SDL_Surface* PowerUpSurface[POWERUP_IMAGES];   // POWERUPS_ARCHIVE: one per power-up kind
extern SDL_Surface* CommsSurface[COMMS_IMAGES];       // COMMS_ARCHIVE: portrait, mouth, static
extern SDL_Surface* menu;                             // a picture of PICTURES_ARCHIVE, opaque
extern SDL_Surface* background;                       // a picture of PICTURES_ARCHIVE, black transparent

// Fills the four tables and loads the title picture into `menu`.
void LoadSprites();

// Replace `menu` / `background` with picture `index` of PICTURES_ARCHIVE.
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
