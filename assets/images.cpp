#include "assets/images.h"

#include "assets/blend.h"
#include "assets/lcb.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "shell/globals.h"

#include <cstdlib>
#include <string>

SDL_Surface* ShipsSurface[SHIP_IMAGES];
SDL_Surface* EffectsSurface[EFFECT_IMAGES];
SDL_Surface* PowerUpSurface[POWERUP_IMAGES];
SDL_Surface* CommsSurface[COMMS_IMAGES];
SDL_Surface* menu;
SDL_Surface* background;

enum { SHIELD_ALPHA = 96, SHOT_ALPHA = 192 };

// The effects drawn see-through: both shield bubbles and the enemy shot.
struct TranslucentEffect {
    int slot;
    Uint8 alpha;
};
static const TranslucentEffect TRANSLUCENT_EFFECTS[] = {
    {SHIELD_IMAGE, SHIELD_ALPHA}, {UPGRADED_SHIELD_IMAGE, SHIELD_ALPHA}, {ENEMY_SHOT_IMAGE, SHOT_ALPHA}};

static void SetBlackKey(SDL_Surface* image)
{
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 0, 0, 0));
}

// A sprite that is only ever drawn keyed is kept run-length coded as well:
// its blits skip the transparent runs instead of testing every pixel, and
// copy the rest exactly as a plain keyed blit does. (Per-surface alpha over
// the key would blend by other rules when run-length coded: those sprites
// keep the plain key.)
static void SetBlackKeyCoded(SDL_Surface* image)
{
    SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, SDL_MapRGB(image->format, 0, 0, 0));
}

// Fills `count` slots from the archive's first images, black transparent.
static void LoadTable(SDL_Surface** table, int count, const char* archive, bool keyed)
{
    std::string path = DataPath(archive);
    for (int i = 0; i < count; i++) {
        table[i] = LoadImage(path.c_str(), i);
        if (keyed)
            SetBlackKeyCoded(table[i]);
    }
}

void FreeImage(SDL_Surface*& image)
{
    if (!image)
        return;
    std::free(image->pixels);
    SDL_FreeSurface(image);
    image = nullptr;
}

void LoadMenu(int index)
{
    FreeImage(menu);
    menu = LoadImage(DataPath(PICTURES_ARCHIVE).c_str(), index);
}

void LoadBackground(int index)
{
    FreeImage(background);
    background = LoadImage(DataPath(PICTURES_ARCHIVE).c_str(), index);
    SetBlackKey(background);
}

void InitImageIndices()
{
    for (CParticle& particle : Particle)
        particle.iImage = ENEMY_SHOT_IMAGE;
}

void LoadSprites()
{
    LoadMenu(TITLE_PICTURE);
    LoadTable(ShipsSurface, SHIP_IMAGES, SHIPS_ARCHIVE, true);
    LoadTable(EffectsSurface, EFFECT_IMAGES, EFFECTS_ARCHIVE, true);
    for (const TranslucentEffect& effect : TRANSLUCENT_EFFECTS) {
        SetBlackKey(EffectsSurface[effect.slot]);
        SDL_SetAlpha(EffectsSurface[effect.slot], SDL_SRCALPHA, effect.alpha);
        LearnBlending(EffectsSurface[effect.slot], screen);
    }
    LoadTable(PowerUpSurface, POWERUP_IMAGES, POWERUPS_ARCHIVE, true);
    for (int i = 0; i < POWERUP_IMAGES; i++)
        PowerUp[i].iImage = i;
    LoadTable(CommsSurface, COMMS_IMAGES, COMMS_ARCHIVE, false);
    for (int i = FIRST_TALK_IMAGE; i <= LAST_TALK_IMAGE; i++)
        SetBlackKeyCoded(CommsSurface[i]);
    InitImageIndices();
}

static void FreeTable(SDL_Surface** table, int count)
{
    for (int i = 0; i < count; i++)
        FreeImage(table[i]);
}

void FreeImages()
{
    ForgetBlending();
    FreeImage(background);
    FreeImage(menu);
    FreeTable(ShipsSurface, SHIP_IMAGES);
    FreeTable(EffectsSurface, EFFECT_IMAGES);
    FreeTable(PowerUpSurface, POWERUP_IMAGES);
    FreeTable(CommsSurface, COMMS_IMAGES);
}
