// Plays the game headless with scripted input and saves what the player sees
// at a few moments, for the documentation:
//   screenshots FOLDER
// Run it from the repository's root (it reads data/) with SDL's dummy drivers.
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/level.h"
#include "game/player.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "tools/png_io.h"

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
        Fatal(1, name, why.c_str());
}

static void Key(SDLKey key, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

static void Run(Uint32 ms)
{
    for (Uint32 done = 0; done < ms; done += 17) {
        AdvanceClock(17);
        RunOnePass();
    }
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots FOLDER\n");
        return 2;
    }
    sFolder = argv[1];
    DriveClock(1000);
    StartUp();
    srandom(7);
    Run(2000);
    Save("splash.png");
    while (PlayMode == 10)
        Run(17);
    Run(600);
    Save("menu.png");

    Key(SDLK_z, true);  // New Game
    Run(17);
    Key(SDLK_z, false);
    Run(1500);
    Save("first-wave.png");

    // On to the third wave, over the first planet, with its backdrop in place.
    iCurrentWave = 1;
    for (CEnemySprite& enemy : Enemy)
        enemy.bActive = false;
    Run(17);
    iBackgroundMode = BACKDROP_STANDING;
    iBackgroundScroll = 0;
    Key(SDLK_z, true);  // hold the fire button
    Key(SDLK_LEFT, true);
    Run(400);
    Key(SDLK_LEFT, false);
    for (int frames = 0; frames < 3000 && !(AnyExplosion() && !bDied); frames++)
        Run(17);
    Save("game.png");

    Key(SDLK_z, false);
    PlayMode = 7;  // straight to the transmission, as after the fourteenth wave
    Run(400);
    Save("transmission.png");

    PlayMode = 0;
    Key(SDLK_DOWN, true);  // High Scores
    Key(SDLK_z, true);
    Run(17);
    Key(SDLK_DOWN, false);
    Key(SDLK_z, false);
    Run(2000);
    Save("highscores.png");

    Shutdown();
    SDL_Quit();
    return 0;
}
