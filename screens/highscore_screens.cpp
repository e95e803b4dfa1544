// The high-score table rising from below the screen, and the initials entry:
// three characters picked from a 9 x 4 grid, then the score is saved.
#include "screens/highscore_screens.h"

#include <cstdlib>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/menu.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "sound/sound.h"

// How many pixels the table has risen; ChooseInitial sets it back to 0 for each new view.
int iHighScoreScrollY = 0;
Uint32 lLastHighScoreScroll = 0;
// How many initials have been chosen, 0 to 3.
int iInitialIndex = 0;
int iOptionRow = 0;  // kept between entries
// Letters then digits, read row by row: cell index is 9 * row + column.
const char* const CHAR_TABLE[36] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
                                    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",
                                    "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// TABLE_TOP is the screen height, so at scroll 0 the first row sits just below the screen and at
// 205 it is 205 pixels higher.
enum { SCROLL_MS = 5, SCROLL_END = 205, ROW_SPACING = 20, TABLE_TOP = SCREEN_HEIGHT };
enum { GRID_COLUMNS = 9, GRID_ROWS = 4, GRID_CELLS = 36, INITIALS = 3 };

void ResetHighScoreScreenGlobals()
{
    iHighScoreScrollY = 0;
    lLastHighScoreScroll = 0;
    iInitialIndex = 0;
    iOptionRow = 0;
}

static void DrawTable()
{
    for (int i = 0; i < HIGH_SCORES; i++) {
        // Row 2 at scroll 100 is drawn at 40 - 100 + SCREEN_HEIGHT.
        int y = ROW_SPACING * i - iHighScoreScrollY + TABLE_TOP;
        drawText(screen, 1, HighScores[i].szInitials, 107, y, 0, 255, 0);
        drawTextInt(screen, 1, HighScores[i].lPoints, 157, y, 0, 255, 0);
    }
}

// One pixel up per frame at most, and only when more than 5 ms have passed.
static void StepScroll()
{
    Uint32 now = GetTicks();
    if (now > lLastHighScoreScroll + SCROLL_MS) {
        lLastHighScoreScroll = now;
        if (iHighScoreScrollY < SCROLL_END)
            iHighScoreScrollY++;
    }
    // The step fires only strictly after SCROLL_MS, so WakeAt gets the last step's time plus 6;
    // once the scroll ends nothing is asked for.
    if (iHighScoreScrollY < SCROLL_END)
        WakeAt(lLastHighScoreScroll + SCROLL_MS + 1);
}

void HighScoreMode()
{
    drawSprite(menu, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawText(screen, 1, "TOP HIGH SCORERS", 100, 10, 255, 255, 0);
    DrawTable();
    StepScroll();
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press)) {
        if (press.key == SDLK_RETURN || press.button == BUTTON_X) {
            PlayMode = MODE_MENU;
            LoadMenu(TITLE_PICTURE);
        }
    }
}

static void DrawGrid()
{
    for (int k = 0; k < GRID_CELLS; k++) {
        int c = k % GRID_COLUMNS;
        int r = k / GRID_COLUMNS;
        // Column 3, row 2 is cell 21, V, drawn at x 133, y 125.
        int x = 20 * c + 73;
        int y = 30 * r + 65;
        // The column is iOption, the same global the menu uses for its choice.
        if (c == iOption && r == iOptionRow)
            drawText(screen, 1, CHAR_TABLE[k], x, y, 255, 0, 0);
        else
            drawText(screen, 1, CHAR_TABLE[k], x, y, 0, 255, 0);
    }
}

// Wraps both ways, -1 to count - 1 and count to 0, and sounds on every move.
static void MoveCursor(int* value, int delta, int count)
{
    *value += delta;
    if (*value < 0)
        *value = count - 1;
    else if (*value >= count)
        *value = 0;
    NavSound();
}

// The third initial completes the entry: the table is updated and saved
// before the table view opens, and the menu finds its first entry chosen.
static void ChooseInitial()
{
    // Presses after the third initial do nothing.
    if (iInitialIndex >= INITIALS)
        return;
    // The character is the first of the cell's one-letter string.
    Initials[iInitialIndex] = CHAR_TABLE[GRID_COLUMNS * iOptionRow + iOption][0];
    iInitialIndex++;
    if (iInitialIndex == INITIALS) {
        InsertHighScore(lScore);
        if (!IsPlayingBack())  // a played-back game leaves the player's table alone
            SaveScores();
        iOption = 1;
        PlayMode = MODE_HIGH_SCORES;
        // The table starts again from below the screen.
        iHighScoreScrollY = 0;
        LoadMenu(HIGH_SCORE_TABLE_PICTURE);
    }
}

static void DeleteInitial()
{
    if (iInitialIndex > 0) {
        iInitialIndex--;
        // A space puts back the blank that KeepWaitingScore starts with.
        Initials[iInitialIndex] = ' ';
    }
}

static void HandleEntryPress(const Press& press)
{
    if (press.key == SDLK_UP || press.button == BUTTON_UP)
        MoveCursor(&iOptionRow, -1, GRID_ROWS);
    else if (press.key == SDLK_DOWN || press.button == BUTTON_DOWN)
        MoveCursor(&iOptionRow, 1, GRID_ROWS);
    else if (press.key == SDLK_LEFT || press.button == BUTTON_LEFT)
        MoveCursor(&iOption, -1, GRID_COLUMNS);
    else if (press.key == SDLK_RIGHT || press.button == BUTTON_RIGHT)
        MoveCursor(&iOption, 1, GRID_COLUMNS);
    else if (press.key == SDLK_z || press.button == BUTTON_A)
        ChooseInitial();
    else if (press.key == SDLK_x || press.button == BUTTON_X)
        DeleteInitial();
}

void HighScoreEntry()
{
    drawSprite(menu, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawText(screen, 1, "NEW HIGH SCORE", 98, 10, 255, 255, 0);
    // A fresh colour every frame, drawn red, green, blue in that order.
    int r = rand() % 255;
    // rand() % 255 gives 0 to 254 for each channel.
    int g = rand() % 255;
    int b = rand() % 255;
    drawTextInt(screen, 1, lScore, 130, 25, r, g, b);
    DrawGrid();
    // Nothing here writes Initials[3], so its starting zero ends the string.
    drawText(screen, 1, Initials, 130, 200, 255, 0, 0);
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press))
        HandleEntryPress(press);
}

void KeepWaitingScore()
{
    // At game over a qualifying score is stored with blank initials; during entry it is stored
    // with whatever initials are there; any other mode does nothing. This path saves without the
    // playback test that ChooseInitial makes.
    if (PlayMode == MODE_GAME_OVER) {
        if (!IsHighScore(lScore))
            return;
        Initials[0] = Initials[1] = Initials[2] = ' ';
    } else if (PlayMode != MODE_INITIALS) {
        return;
    }
    InsertHighScore(lScore);
    SaveScores();
}
