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

// The path of a data file: STR_DATA_PATH followed by `file`.
std::string DataPath(const char* file);

#endif
