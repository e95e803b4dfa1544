// The scrolling high-score table (MODE_HIGH_SCORES) and the initials entry (MODE_INITIALS).
#ifndef ZX_SCREENS_HIGHSCORE_SCREENS_H
#define ZX_SCREENS_HIGHSCORE_SCREENS_H

#include <SDL/SDL.h>

extern int iHighScoreScrollY;
extern Uint32 lLastHighScoreScroll;
extern int iInitialIndex;
extern int iOptionRow;
extern const char* const CHAR_TABLE[36];

void HighScoreMode();

// Puts this module's globals back to their start-up values, for a fresh
// start within one process (the tests).
void ResetHighScoreScreenGlobals();

void HighScoreEntry();

// The program is quitting: a qualifying score still waiting on the game-over
// screen or in the initials entry goes into the table with the initials typed
// so far (blanks for the rest) and is saved, as a finished entry would be.
void KeepWaitingScore();

#endif
