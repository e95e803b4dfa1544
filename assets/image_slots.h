// Every image slot the game draws, by name, with the size it is drawn at: the
// four image tables of assets/images (and the archives they are loaded from)
// and the full-screen pictures. lcbtool checks the archives against these,
// artgen draws to these sizes, the tests build their stand-ins from them, and
// docs/art.md shows the same layout.
#ifndef ZX_ASSETS_IMAGE_SLOTS_H
#define ZX_ASSETS_IMAGE_SLOTS_H

#include "shell/globals.h"

// The archives behind the tables, in the data folder.
constexpr const char SHIPS_ARCHIVE[] = "zentarix5.lcb";     // ShipsSurface
constexpr const char EFFECTS_ARCHIVE[] = "zentarix1.lcb";   // EffectsSurface
constexpr const char POWERUPS_ARCHIVE[] = "zentarix3.lcb";  // PowerUpSurface
constexpr const char COMMS_ARCHIVE[] = "zentarix2.lcb";     // CommsSurface
constexpr const char PICTURES_ARCHIVE[] = "zentarix4.lcb";  // menu and background

// ShipsSurface: the player's ship, then enemy type t (1..7) in slot t. An
// enemy's picture is its collision box, so its size may vary within limits.
enum {
    PLAYER_SHIP_IMAGE = 0,
    FIRST_ENEMY_SHIP_IMAGE = 1,
    SHIP_IMAGES = 8,
    PLAYER_SHIP_SIZE = 24,
    ENEMY_SHIP_MIN_WIDTH = 16,
    ENEMY_SHIP_MAX_WIDTH = 48,
    ENEMY_SHIP_MIN_HEIGHT = 8,
    ENEMY_SHIP_MAX_HEIGHT = 48,
};

// EffectsSurface.
enum {
    MISSILE_FIRST_IMAGE = 0,  // MISSILE_FRAMES frames of MISSILE_WIDTH x MISSILE_HEIGHT
    MISSILE_FRAMES = 4,
    SHIELD_IMAGE = 4,         // the shield bubbles, SHIELD_SIZE square
    UPGRADED_SHIELD_IMAGE = 5,
    ICON_SHIELD_NOT_READY = 6,  // the status icons, ICON_SIZE square
    ICON_SHIELD_READY = 7,
    ICON_SHIELD_UPGRADED = 8,
    ICON_MISSILES = 9,
    ICON_SPEED = 10,
    ENEMY_SHOT_IMAGE = 11,    // the enemies' aimed shot, ENEMY_SHOT_SIZE square
    EXPLOSION_FIRST_IMAGE = 12,  // EXPLOSION_FRAMES frames of EXPLOSION_WIDTH x EXPLOSION_HEIGHT
    EXPLOSION_FRAMES = 40,
    ICON_FIRE_RATE = 52,
    EFFECT_IMAGES = 53,
};
enum {
    MISSILE_WIDTH = 16,
    MISSILE_HEIGHT = 32,
    SHIELD_SIZE = 32,
    ICON_SIZE = 12,
    ENEMY_SHOT_SIZE = 8,
    EXPLOSION_WIDTH = 32,
    EXPLOSION_HEIGHT = 24,
};

// PowerUpSurface: one picture per power-up kind, in the kinds' order
// (game/powerups.h), each POWERUP_SIZE square.
enum { POWERUP_IMAGES = 6, POWERUP_SIZE = 16 };

// CommsSurface: the transmission's pictures, all COMMS_SIZE square. The
// talking frames are drawn MOUTH_OFFSET_X right of and MOUTH_OFFSET_Y below
// the portrait's corner.
enum {
    PORTRAIT_IMAGE = 0,
    FIRST_TALK_IMAGE = 1,
    LAST_TALK_IMAGE = 3,
    FIRST_STATIC_IMAGE = 4,
    STATIC_FRAMES = 3,
    HOMEWORLD_IMAGE = 7,  // drawn by no screen
    COMMS_IMAGES = 8,
    COMMS_SIZE = 96,
    MOUTH_OFFSET_X = 40,
    MOUTH_OFFSET_Y = 69,
};

// PICTURES_ARCHIVE: full-screen pictures (SCREEN_WIDTH x SCREEN_HEIGHT) that
// LoadMenu and LoadBackground take by number. Backdrop n of the level file is
// picture FIRST_BACKDROP_PICTURE + n; the archive may hold more than it uses.
enum {
    TITLE_PICTURE = 0,  // only its top TITLE_ROWS rows are drawn
    CONTROLS_PICTURE = 1,
    NEW_HIGH_SCORE_PICTURE = 2,
    HIGH_SCORE_TABLE_PICTURE = 3,
    SPLASH_PICTURE = 4,
    FIRST_BACKDROP_PICTURE = 5,
    TITLE_ROWS = 80,
};

#endif
