// The main menu: the title picture rippling sideways and up and down, the four
// entries with a star beside the chosen one, and the start of a new game.
#include "screens/menu.h"

#include "assets/blit.h"
#include "assets/draw.h"
#include "assets/images.h"
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "screens/highscore_screens.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "sound/sound.h"

#include <cstring>

int iOption = 1;  // ENTRY_NEW_GAME
int iWaveOffset = 0;
Uint32 lLastWave = 0;
const int WAVE_OFFSET[24] = {0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, -1, -1, -2, -2, -2, -2, -2, -2, -1, -1};
const char* WEB_ADDRESS = "zentarix.example.org";

enum { WAVE_PHASES = 24, WAVE_STEP_MS = 20 };
enum { ENTRY_NEW_GAME = 1, ENTRY_HIGH_SCORES = 2, ENTRY_CONTROLS = 3, ENTRY_QUIT = 4, ENTRIES = 4 };
enum { ENTRY_X = 120, ENTRY_Y = 110, ENTRY_SPACING = 22, MARKER_X = 100 };

static const char* const ENTRY_TEXT[ENTRIES] = {"New Game", "High Scores", "Controls", "Quit"};

void ResetMenuGlobals()
{
    iOption = ENTRY_NEW_GAME;
    iWaveOffset = 0;
    lLastWave = 0;
}

// The title's top rows go into the backdrop surface shifted sideways row by
// row, then come out onto the screen shifted up and down column by column.
// The backdrop is colour-keyed on black, so the title's black lets the black
// screen show.
//
// Both sweeps move the pixels themselves, the very pixels SDL's blits would:
// the title picture is opaque, so a row blit is a copy; the screen is all
// black under the ripple, so a keyed column blit leaves the same pixels as a
// copy. Four hundred blits of one row or one column cost far more in SDL's
// per-blit and per-row set-up than in the pixels they move.
static void ShiftRowsIntoBackdrop()
{
    int i = iWaveOffset;
    for (int k = 0; k < TITLE_ROWS; k++) {
        SDL_Rect from = MakeRect(0, k, SCREEN_WIDTH, 1);
        SDL_Rect to = MakeRect(WAVE_OFFSET[i], k, SCREEN_WIDTH, 1);
        if (ClipBlit(menu, &from, background, &to))
            std::memcpy(PixelRow(background, to.y) + to.x, PixelRow(menu, from.y) + from.x, from.w * sizeof(Uint16));
        i = (i + 1) % WAVE_PHASES;
    }
}

// One column of pixels, `count` of them, `sourceStep` and `targetStep` apart.
static void CopyColumn(const Uint16* source, int sourceStep, Uint16* target, int targetStep, int count)
{
    for (; count >= 4; count -= 4) {
        *target = *source;
        source += sourceStep;
        target += targetStep;
        *target = *source;
        source += sourceStep;
        target += targetStep;
        *target = *source;
        source += sourceStep;
        target += targetStep;
        *target = *source;
        source += sourceStep;
        target += targetStep;
    }
    for (; count > 0; count--) {
        *target = *source;
        source += sourceStep;
        target += targetStep;
    }
}

enum { LOWEST_OFFSET = -2, OFFSETS = 5 };

// A column's blit is clipped as the whole title shifted by the column's
// offset would be, so each of the five offsets is clipped once.
static void ShiftColumnsOntoScreen()
{
    SDL_Rect from[OFFSETS], to[OFFSETS];
    bool lands[OFFSETS];
    for (int d = 0; d < OFFSETS; d++) {
        from[d] = MakeRect(0, 0, SCREEN_WIDTH, TITLE_ROWS);
        to[d] = MakeRect(0, LOWEST_OFFSET + d, SCREEN_WIDTH, TITLE_ROWS);
        lands[d] = ClipBlit(background, &from[d], screen, &to[d]);
    }
    int sourceStep = background->pitch / 2;
    int targetStep = screen->pitch / 2;
    int j = iWaveOffset;
    for (int l = 0; l < SCREEN_WIDTH; l++) {
        int d = WAVE_OFFSET[j] - LOWEST_OFFSET;
        j = (j + 1) % WAVE_PHASES;
        if (!lands[d] || l < from[d].x || l >= from[d].x + from[d].w)
            continue;
        int x = to[d].x + (l - from[d].x);
        CopyColumn(PixelRow(background, from[d].y) + l, sourceStep, PixelRow(screen, to[d].y) + x, targetStep,
                   from[d].h);
    }
}

static void DrawTitleRipple()
{
    SDL_LockSurface(menu);
    SDL_LockSurface(background);
    SDL_LockSurface(screen);
    ShiftRowsIntoBackdrop();
    ShiftColumnsOntoScreen();
    SDL_UnlockSurface(screen);
    SDL_UnlockSurface(background);
    SDL_UnlockSurface(menu);
}

static void DrawEntries()
{
    drawText(screen, 1, "PREVIEW DEMO v0.1", 85, 90, 0, 255, 0);
    for (int e = 0; e < ENTRIES; e++)
        drawText(screen, 1, ENTRY_TEXT[e], ENTRY_X, ENTRY_Y + ENTRY_SPACING * e, 255, 255, 255);
    if (iOption >= ENTRY_NEW_GAME && iOption <= ENTRY_QUIT)
        drawText(screen, 1, "*", MARKER_X, ENTRY_Y + ENTRY_SPACING * (iOption - 1), 255, 255, 255);
}

// The phase steps at most once per pass and at most every 21 ms.
static void StepRipple()
{
    Uint32 now = GetTicks();
    if (now > lLastWave + WAVE_STEP_MS) {
        lLastWave = now;
        iWaveOffset = (iWaveOffset + 1) % WAVE_PHASES;
    }
    WakeAt(lLastWave + WAVE_STEP_MS + 1);
}

static void ChooseEntry()
{
    switch (iOption) {
    case ENTRY_NEW_GAME:
        Mix_HaltMusic();
        NewGame();
        break;
    case ENTRY_HIGH_SCORES:
        LoadMenu(HIGH_SCORE_TABLE_PICTURE);
        iHighScoreScrollY = 0;  // the table starts below the screen and rises
        PlayMode = MODE_HIGH_SCORES;
        break;
    case ENTRY_CONTROLS:
        LoadMenu(CONTROLS_PICTURE);
        PlayMode = MODE_CONTROLS;
        break;
    case ENTRY_QUIT:
        bQuit = true;
        break;
    default:
        break;
    }
}

static void HandlePress(const Press& press)
{
    if (press.key == SDLK_UP || press.button == BUTTON_UP) {
        if (--iOption <= 0)
            iOption = ENTRY_QUIT;
        NavSound();
    } else if (press.key == SDLK_DOWN || press.button == BUTTON_DOWN) {
        if (++iOption > ENTRY_QUIT)
            iOption = ENTRY_NEW_GAME;
        NavSound();
    } else if (press.key == SDLK_EQUALS || press.button == BUTTON_VOLUP) {
        VolumeUp();
    } else if (press.key == SDLK_MINUS || press.button == BUTTON_VOLDOWN) {
        VolumeDown();
    } else if (press.key == SDLK_ESCAPE) {
        bQuit = true;
    } else if (press.key == SDLK_z || press.button == BUTTON_X) {
        ChooseEntry();
    }
}

void MenuMode()
{
    FillBlack(screen, MakeRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));
    DrawTitleRipple();
    DrawEntries();
    StepRipple();
    drawText(screen, 1, WEB_ADDRESS, 60, 220, 255, 255, 255);
    SDL_Flip(screen);

    // Every press queued since the last pass counts, even after a choice.
    Press press;
    while (NextPress(&press))
        HandlePress(press);
}

void NewGame()
{
    SeedNewGame();
    bDied = false;
    lLastDied = 0;
    PlayMode = MODE_GAME;
    InitControls();
    lScore = 0;
    iLives = START_LIVES;
    PlayerInit();
    iBackgroundMode = BACKDROP_STANDING;
    iBackgroundScroll = 0;
    iCurrentWave = 0;
    InitWave();
    InitPowerUps();
    InitExplosions();
    InitParticles();
    GenerateStarField();
    StartMusic(mainmusic);
}
