// The state every part of the program shares: the display surface, the id of
// the current screen, the flag that ends the mode loop, and where the data
// files live. A leaf: it includes nothing of the game's own.
#ifndef ZX_SHELL_GLOBALS_H
#define ZX_SHELL_GLOBALS_H

#include <SDL/SDL.h>
#include <string>

extern int PlayMode;          // id of the current screen; 10 (the splash) at start
extern bool bQuit;            // ends the mode loop
extern SDL_Surface* screen;   // the 320x240, 16-bit display surface
extern const char* WINDOW_TITLE;
extern const char STR_DATA_PATH[6];  // "data/", the prefix of every data file

// The path of a data file: the data folder followed by `file`. The folder is
// STR_DATA_PATH until start-up chooses one (shell/datafolder).
std::string DataPath(const char* file);

// Makes `folder`, ending in '/', the data folder.
void SetDataFolder(const std::string& folder);

#endif
