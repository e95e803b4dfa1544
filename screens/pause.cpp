// The pause overlay with its flashing word, and the game-over overlay in
// changing colours. Both draw over the last game frame without clearing it.
#include "screens/pause.h"

#include <cstdlib>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/gameframe.h"
#include "game/player.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/sound.h"

bool bPauseShow = true;
Uint32 lLastPauseFlash = 0;

enum { PAUSE_FLASH_MS = 500 };

void ResetPauseGlobals()
{
    bPauseShow = true;
    lLastPauseFlash = 0;
}

static void Resume()
{
    StartMusic(mainmusic);  // the pause halted it; it starts from its beginning
    PlayMode = MODE_GAME;
    lLastPause = GetTicks();
}

void PauseMode()
{
    Uint32 now = GetTicks();
    if (now > lLastPauseFlash + PAUSE_FLASH_MS) {
        bPauseShow = !bPauseShow;
        lLastPauseFlash = now;
    }
    WakeAt(lLastPauseFlash + PAUSE_FLASH_MS + 1);
    if (bPauseShow)
        drawText(screen, 1, "PAUSE", 132, 112, 255, 255, 0);
    else
        drawText(screen, 1, "PAUSE", 132, 112, 0, 255, 0);
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press)) {
        if (press.key == SDLK_p || press.button == BUTTON_SELECT)
            Resume();
    }
}

static void LeaveGameOver()
{
    StartMusic(music);
    if (IsHighScore(lScore)) {
        LoadMenu(NEW_HIGH_SCORE_PICTURE);
        PlayMode = MODE_INITIALS;
        iInitialIndex = 0;
        Initials[0] = Initials[1] = Initials[2] = ' ';
    } else {
        LoadMenu(TITLE_PICTURE);
        PlayMode = MODE_MENU;
    }
}

void GameOver()
{
    // Drawn red, green, blue in that order: a new colour every pass.
    int r = rand() % 255;
    int g = rand() % 255;
    int b = rand() % 255;
    drawText(screen, 1, "GAME OVER", 125, 112, r, g, b);
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press)) {
        if (press.key == SDLK_RETURN || press.button == BUTTON_X)
            LeaveGameOver();
    }
}
