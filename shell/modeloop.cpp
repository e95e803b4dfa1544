#include "shell/modeloop.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/controls_screen.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "screens/pause.h"
#include "screens/splash.h"
#include "screens/transmission.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "sound/sound.h"

#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>
#include <cstdlib>

static void StartLibraries()
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0)
        Fatal(1, "SDL", "%s", SDL_GetError());
    SDL_ShowCursor(0);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0);
    if (!screen)
        Fatal(1, "SDL", "no %dx%dx%d video mode: %s", SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, SDL_GetError());
    SDL_WM_SetCaption(WINDOW_TITLE, nullptr);
    SDL_JoystickOpen(0);
    if (TTF_Init() != 0)
        Fatal(1, "SDL_ttf", "%s", TTF_GetError());
    // Without an audio device the game runs silent: every mixer call then
    // refuses quietly.
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256);
}

void StartUp()
{
    StartLibraries();
    LoadFont(14);
    LoadSprites();
    Player.Init();
    LoadAudio();
    LoadScores();
    srandom(GetTicks());
    ApplyVolume();
    Mix_PlayMusic(music, 999);
    LoadLevel(DataPath("l1.dat").c_str());
    LoadBackground(SPLASH_PICTURE);
    PlayMode = MODE_SPLASH;
}

void RunOnePass()
{
    if (!BeginPass())
        return;
    switch (PlayMode) {
    case MODE_MENU: MenuMode(); break;
    case MODE_GAME: GameMode(); break;
    case MODE_PAUSE: PauseMode(); break;
    case MODE_CONTROLS: ControlMode(); break;
    case MODE_HIGH_SCORES: HighScoreMode(); break;
    case MODE_GAME_OVER: GameOver(); break;
    case MODE_TRANSMISSION: CommunicationMode(); break;
    case MODE_INITIALS: HighScoreEntry(); break;
    case MODE_SPLASH: CopyrightMode(); break;
    default: bQuit = true; break;
    }
    EndPass();
}

void RunModeLoop()
{
    while (!bQuit)
        RunOnePass();
}

void ReleaseEverything()
{
    // The display surface belongs to SDL; freeing it is SDL's no-op.
    SDL_FreeSurface(screen);
    screen = nullptr;
    FreeImages();
    FreeAudio();
    Mix_CloseAudio();
    CloseFonts();
    TTF_Quit();
}

void Shutdown()
{
    ReleaseEverything();
    RunLauncher();
}
