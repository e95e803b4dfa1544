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
#include "shell/datafolder.h"
#include "shell/gamepad.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "shell/window.h"
#include "sound/sound.h"

#include <SDL/SDL_mixer.h>
#include <SDL/SDL_ttf.h>
#include <cstdlib>

enum { LIBRARIES = SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK };

// Without an audio device the game runs silent: every mixer call then refuses
// quietly. A desktop says so in one line, and keeps the sound libraries' own
// complaints about the missing device (several lines of them) off the terminal.
static void StartSdl(bool desktop)
{
    int quiet = desktop ? SilenceStderr() : -1;
    int failed = SDL_Init(LIBRARIES);
    if (failed != 0 && desktop)
        failed = SDL_Init(LIBRARIES & ~SDL_INIT_AUDIO);
    RestoreStderr(quiet);
    if (failed != 0)
        Fatal(1, "SDL", "%s", SDL_GetError());
}

static void OpenAudio(bool desktop)
{
    SDL_ClearError();
    int quiet = desktop ? SilenceStderr() : -1;
    int failed = Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 256);
    RestoreStderr(quiet);
    if (failed != 0 && desktop) {
        const char* why = Mix_GetError();
        Warn("zentarix", "no sound%s%s%s; the game runs silent", *why ? " (" : "", why, *why ? ")" : "");
    }
}

static void StartLibraries(const Options& options)
{
    bool desktop = OnDesktop();
    StartSdl(desktop);
    SDL_ShowCursor(0);
    OpenScreen(options);
    SDL_WM_SetCaption(WINDOW_TITLE, nullptr);
    SDL_JoystickOpen(0);
    if (TTF_Init() != 0)
        Fatal(1, "SDL_ttf", "%s", TTF_GetError());
    OpenAudio(desktop);
}

void StartUp(const Options& options)
{
    ChooseDataFolder(options.dataDir);
    StartLibraries(options);
    if (OnDesktop())
        LoadPadLayout();
    LoadFont(14);
    LoadSprites();
    // The player's ship is the window's icon on a desktop.
    if (OnDesktop())
        SDL_WM_SetIcon(ShipsSurface[0], nullptr);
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

// The desktop's quit event also ends screens that read no input (the splash).
static void TakeQuitEvent()
{
    SDL_Event event;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK) > 0)
        bQuit = true;
}

void LoopOnce()
{
    int mode = PlayMode;
    RunOnePass();
    if (!OnDesktop())
        return;
    TakeQuitEvent();
    // A new screen starts at once, as in the console's loop.
    if (!bQuit && PlayMode == mode)
        RestUntilDue();
}

void RunModeLoop()
{
    while (!bQuit)
        LoopOnce();
    EndReplays();
    KeepWaitingScore();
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
