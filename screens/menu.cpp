// The main menu: the title picture rippling sideways and up and down, the four
// entries with a star beside the chosen one, and the start of a new game.
#include "screens/menu.h"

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
static void DrawTitleRipple()
{
    int i = iWaveOffset;
    for (int k = 0; k < TITLE_ROWS; k++) {
        drawSprite(menu, background, 0, k, WAVE_OFFSET[i], k, SCREEN_WIDTH, 1);
        i = (i + 1) % WAVE_PHASES;
    }
    int j = iWaveOffset;
    for (int l = 0; l < SCREEN_WIDTH; l++) {
        drawSprite(background, screen, l, 0, l, WAVE_OFFSET[j], 1, TITLE_ROWS);
        j = (j + 1) % WAVE_PHASES;
    }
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
    FillRect(screen, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0);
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
