// The cost of one frame of every screen, and of one second of each music
// track mixed, in instructions. The game is started headless through the test
// harness and walked from screen to screen as a player would; on each screen,
// once it has settled, one frame runs between the counting marks
// (bench/counting.h); each music track is played through once. Prints one
// line per count window, in window order:
//   name <TAB> budget in ARM instructions <TAB> screen hash <TAB> audio ms
// (the milliseconds of music the window mixed, 0 for a frame; a music budget
// is per second).
// bench/frame_costs.sh runs it under callgrind and qemu-arm and prints the table.
// With --hash-every-pass it also hashes every screen drawn on the way, and
// prints the digest last: speed work must leave it as it was.
#include "bench/busy_game.h"
#include "bench/counting.h"

#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "screens/highscore_screens.h"
#include "screens/menu.h"
#include "screens/splash.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/harness.h"

#include <SDL/SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Budgets in ARM instructions on the console.
enum : long {
    BUSY_BUDGET = 300000,
    MENU_BUDGET = 300000,
    SCREEN_BUDGET = 200000,
    FADE_BUDGET = 1000000,
    MUSIC_BUDGET = 65000000,  // per second of audio
};

// The game's mixer: 22050 Hz, 16-bit stereo, 256-sample buffers.
enum : long { BYTES_PER_SECOND = 22050 * 4, MIXER_BUFFER_BYTES = 1024, LONGEST_TRACK_BYTES = 600 * BYTES_PER_SECOND };

// The mixer's own callback, taken when it opens the device (below).
void (*MixerCallback)(void*, Uint8*, int);
void* MixerData;

void Silence(void*, Uint8* stream, int length)
{
    std::memset(stream, 0, static_cast<size_t>(length));
}

// With --hash-every-pass, every screen drawn on the way goes into one digest.
bool bHashEveryPass = false;
Uint32 iEveryPassDigest = 2166136261u;

void NoteScreen()
{
    if (bHashEveryPass)
        iEveryPassDigest = (iEveryPassDigest ^ ScreenHash()) * 16777619u;
}

// One pass of the mode loop 17 ms after the last.
void Step()
{
    AdvanceClock(17);
    Pass();
    NoteScreen();
}

void Run(Uint32 ms)
{
    for (Uint32 done = 0; done < ms; done += 17)
        Step();
}

void Fail(const char* what)
{
    std::fprintf(stderr, "frame_costs: %s\n", what);
    std::exit(1);
}

void Expect(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

// One count window around `frame`, then its line. A window of audio tells
// how many milliseconds of it were mixed; its budget is per second.
void Count(const char* name, long budget, const std::function<void()>& frame, const long* audioMs = nullptr)
{
    zx_count_begin();
    frame();
    zx_count_end(name);
    NoteScreen();
    std::printf("%s\t%ld\t%08x\t%ld\n", name, budget, ScreenHash(), audioMs ? *audioMs : 0);
    std::fflush(stdout);
}

// Passes 17 ms apart until `done`, at most `limit` of them.
void RunUntil(const std::function<bool()>& done, int limit, const char* what)
{
    for (int i = 0; i < limit && !done(); i++)
        Step();
    Expect(done(), what);
}

void ChooseMenuEntry(int entry, int mode)
{
    Expect(PlayMode == MODE_MENU, "not on the main menu");
    iOption = entry;
    TapKey(SDLK_z);
    Step();
    Expect(PlayMode == mode, "the menu entry did not open its screen");
}

void LeaveWith(SDLKey key, int mode)
{
    TapKey(key);
    Step();
    Expect(PlayMode == mode, "the key did not leave the screen");
}

void Splash()
{
    // The fade step from 96 to 112: the step frame, which sets a new alpha.
    RunUntil([] { return iCopyrightAlpha == 96 && GetTicks() + 17 > lLastCopyright + 70; }, 200,
             "the splash never faded to 96");
    AdvanceClock(17);
    Count("splash, fade step", FADE_BUDGET, Pass);
    Expect(iCopyrightAlpha == 112, "the counted splash frame took no fade step");
    RunUntil([] { return !bFadeIn; }, 200, "the splash never reached its hold");
    Run(170);
    AdvanceClock(17);
    Count("splash, hold", SCREEN_BUDGET, Pass);
    RunUntil([] { return PlayMode != MODE_SPLASH; }, 1000, "the splash never ended");
}

void Menu()
{
    Run(510);
    AdvanceClock(17);
    Count("main menu", MENU_BUDGET, Pass);
}

void ControlsPage()
{
    ChooseMenuEntry(3, MODE_CONTROLS);
    Run(170);
    AdvanceClock(17);
    Count("controls page", SCREEN_BUDGET, Pass);
    LeaveWith(SDLK_RETURN, MODE_MENU);
}

void HighScoreTable()
{
    ChooseMenuEntry(2, MODE_HIGH_SCORES);
    RunUntil([] { return iHighScoreScrollY == 205; }, 400, "the table never finished rising");
    AdvanceClock(17);
    Count("high-score table", SCREEN_BUDGET, Pass);
    LeaveWith(SDLK_RETURN, MODE_MENU);
}

void BusyGame()
{
    LoadBusyWave();
    ChooseMenuEntry(1, MODE_GAME);
    ArmTheShip();
    for (int i = 0; i < 150; i++) {
        // The mixer's thread would have ended the effects by now.
        Mix_HaltChannel(-1);
        BusyFrame();
        NoteScreen();
    }
    // The next backdrop sliding in: nearly the whole picture, and the stars fall.
    iBackgroundMode = BACKDROP_ARRIVING;
    iBackgroundScroll = -16;
    FillEveryPool();
    Mix_HaltChannel(-1);
    AdvanceClock(17);
    Count("busy game frame", BUSY_BUDGET, GameMode);
    Expect(PlayMode == MODE_GAME, "the busy frame left the game");

    iBackgroundMode = BACKDROP_STANDING;
    iBackgroundScroll = 0;
    Count("bare floor", SCREEN_BUDGET, [] {
        DrawScenery(Waves[iCurrentWave].iWaveType);
        SDL_Flip(screen);
    });
}

void PauseScreen()
{
    bA = bX = bLeft = bRight = false;
    Run(680);  // past the 500 ms in which a pause is refused
    TapKey(SDLK_p);
    Step();
    Expect(PlayMode == MODE_PAUSE, "the game did not pause");
    Run(170);
    AdvanceClock(17);
    Count("pause", SCREEN_BUDGET, Pass);
    LeaveWith(SDLK_p, MODE_GAME);
}

void Transmission()
{
    iCurrentWave = 13;
    for (CEnemySprite& enemy : Enemy)
        enemy.bActive = false;
    Step();
    Expect(PlayMode == MODE_TRANSMISSION, "the fourteenth wave did not end in the transmission");
    Run(510);
    AdvanceClock(17);
    Count("transmission", SCREEN_BUDGET, Pass);
    LeaveWith(SDLK_x, MODE_GAME);
}

void GameOverAndInitials()
{
    Run(34);
    lScore = 987650;  // enough for the table
    iLives = 1;
    bShield = false;
    DestroyShip();
    RunUntil([] { return PlayMode == MODE_GAME_OVER; }, 200, "the last life lost did not end the game");
    Run(170);
    AdvanceClock(17);
    Count("game over", SCREEN_BUDGET, Pass);
    LeaveWith(SDLK_RETURN, MODE_INITIALS);
    Run(170);
    AdvanceClock(17);
    Count("initials entry", SCREEN_BUDGET, Pass);
}

// The whole track, played once through the mixer as the audio thread would
// play it: buffers of the size the game opens the device with. Its count
// covers the track's length in milliseconds of audio, which the line gives.
void Music(const char* name, const char* file)
{
    Mix_HaltChannel(-1);  // the effects the screens left playing are not the music's
    Mix_Music* track = Mix_LoadMUS(file);
    Expect(track != nullptr, "a music track did not load");
    Expect(Mix_PlayMusic(track, 1) == 0, "a music track did not play");
    static Uint8 buffer[MIXER_BUFFER_BYTES];
    long mixed = 0;
    long milliseconds = 0;
    auto playThrough = [&] {
        while (Mix_PlayingMusic() && mixed < LONGEST_TRACK_BYTES) {
            MixerCallback(MixerData, buffer, MIXER_BUFFER_BYTES);
            mixed += MIXER_BUFFER_BYTES;
        }
        milliseconds = static_cast<long>(static_cast<long long>(mixed) * 1000 / BYTES_PER_SECOND);
    };
    Count(name, MUSIC_BUDGET, playThrough, &milliseconds);
    Expect(!Mix_PlayingMusic(), "a music track did not end within ten minutes");
    Mix_FreeMusic(track);
}

}  // namespace

// The mixer opens its device through here. The device opens for real, but
// its thread only ever plays silence: the mixer's callback runs on this
// thread, between the marks, for the music's counts, and never behind the
// frames' backs.
extern "C" int SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    using OpenAudio = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
    auto open = reinterpret_cast<OpenAudio>(dlsym(RTLD_NEXT, "SDL_OpenAudio"));
    if (!open)
        Fail("SDL_OpenAudio not found in the SDL library");
    MixerCallback = desired->callback;
    MixerData = desired->userdata;
    SDL_AudioSpec format = *desired;
    format.callback = Silence;
    format.userdata = nullptr;
    return open(&format, obtained);
}

int main(int argc, char** argv)
{
    bHashEveryPass = argc > 1 && std::strcmp(argv[1], "--hash-every-pass") == 0;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    StartGame(1);
    Expect(MixerCallback != nullptr, "the mixer opened no audio device");
    Splash();
    Menu();
    ControlsPage();
    HighScoreTable();
    BusyGame();
    PauseScreen();
    Transmission();
    GameOverAndInitials();
    Music("music: title", "data/title.ogg");
    Music("music: main", "data/main.ogg");
    Music("music: comms", "data/comms.ogg");
    if (bHashEveryPass)
        std::printf("every pass\t0\t%08x\t0\n", iEveryPassDigest);
    StopGame();
    return 0;
}
