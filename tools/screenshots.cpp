// Plays the game headless with scripted input through the test harness and
// saves what the player sees at a few moments, for the documentation:
//   screenshots FOLDER
// It reads the build's data folder and needs no display (SDL's dummy drivers).
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/level.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/harness.h"
#include "tools/png_io.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

static std::string sFolder;

static void Save(const char* name)
{
    SDL_LockSurface(screen);
    RgbaImage image;
    image.width = screen->w;
    image.height = screen->h;
    for (int y = 0; y < screen->h; y++) {
        const Uint16* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) +
                                                              y * screen->pitch);
        RgbaImage line = ImageFrom565(screen->w, 1, row);
        image.rgba.insert(image.rgba.end(), line.rgba.begin(), line.rgba.end());
    }
    SDL_UnlockSurface(screen);
    // The screen has no transparency: black is black here.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    std::string why;
    if (!WritePng(sFolder + "/" + name, image, &why))
        Fatal(1, name, "%s", why.c_str());
}

// Game frames for `ms` milliseconds.
static void Run(Uint32 ms)
{
    RunFor(ms, 17);
}

static bool AnyExplosion()
{
    for (const ExplosionRecord& explosion : Explode)
        if (explosion.bActive && explosion.iFrame > 4)
            return true;
    return false;
}

int main(int argc, char** argv)
{
    char folder[PATH_MAX];
    if (argc != 2 || !realpath(argv[1], folder)) {
        std::fprintf(stderr, "usage: screenshots FOLDER (an existing folder)\n");
        return 2;
    }
    sFolder = folder;  // the harness changes into a folder of its own
    StartGame(7);
    Run(2000);
    Save("splash.png");
    while (PlayMode == MODE_SPLASH)
        Run(17);
    Run(600);
    Save("menu.png");

    PressKey(SDLK_z);  // New Game
    Run(17);
    ReleaseKey(SDLK_z);
    Run(1500);
    Save("first-wave.png");

    // On to the third wave, over the first planet, with its backdrop in place.
    iCurrentWave = 1;
    for (CEnemySprite& enemy : Enemy)
        enemy.bActive = false;
    Run(17);
    iBackgroundMode = BACKDROP_STANDING;
    iBackgroundScroll = 0;
    PressKey(SDLK_z);  // hold the fire button
    PressKey(SDLK_LEFT);
    Run(400);
    ReleaseKey(SDLK_LEFT);
    for (int frames = 0; frames < 3000 && !(AnyExplosion() && !bDied); frames++)
        Run(17);
    Save("game.png");

    ReleaseKey(SDLK_z);
    PlayMode = MODE_TRANSMISSION;  // straight to the transmission, as after the fourteenth wave
    Run(400);
    Save("transmission.png");

    PlayMode = MODE_MENU;
    PressKey(SDLK_DOWN);  // High Scores
    PressKey(SDLK_z);
    Run(17);
    ReleaseKey(SDLK_DOWN);
    ReleaseKey(SDLK_z);
    Run(2000);
    Save("highscores.png");

    StopGame();
    return 0;
}
