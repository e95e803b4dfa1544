// The state every part of the program shares: the display surface, the id of
// the current screen, the flag that ends the mode loop, and where the data
// files live. A leaf: it includes nothing of the game's own.
#ifndef ZX_SHELL_GLOBALS_H
#define ZX_SHELL_GLOBALS_H

#include <SDL/SDL.h>
#include <string>

// The screens' ids, the values PlayMode holds. Any other id has no handler:
// a pass of the mode loop with it ends the loop.
enum ModeId {
    MODE_MENU = 0,           // MenuMode, the main menu
    MODE_GAME = 1,           // GameMode, the game in progress
    MODE_PAUSE = 2,          // PauseMode, the pause overlay
    MODE_CONTROLS = 4,       // ControlMode, the controls page
    MODE_HIGH_SCORES = 5,    // HighScoreMode, the high-score table
    MODE_GAME_OVER = 6,      // GameOver, the game-over overlay
    MODE_TRANSMISSION = 7,   // CommunicationMode, the alien's transmission
    MODE_INITIALS = 8,       // HighScoreEntry, the initials entry
    MODE_SPLASH = 10,        // CopyrightMode, the splash; the start-up value
};

// The display: SCREEN_WIDTH x SCREEN_HEIGHT pixels of SCREEN_DEPTH bits.
enum { SCREEN_WIDTH = 320, SCREEN_HEIGHT = 240, SCREEN_DEPTH = 16 };

extern int PlayMode;          // a ModeId; MODE_SPLASH at start
extern bool bQuit;            // ends the mode loop
extern SDL_Surface* screen;   // the display surface
extern const char* WINDOW_TITLE;
extern const char STR_DATA_PATH[6];  // "data/", the prefix of every data file

// Puts PlayMode and bQuit back to their start-up values, for a fresh
// start within one process (the tests).
void ResetSharedGlobals();

// The path of a data file: the data folder followed by `file`. The folder is
// STR_DATA_PATH until start-up chooses one (shell/datafolder).
std::string DataPath(const char* file);

// Makes `folder`, ending in '/', the data folder.
void SetDataFolder(const std::string& folder);

#endif
