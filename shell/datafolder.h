// Where the game's data is read from, and where the high scores are kept.
#ifndef ZX_SHELL_DATAFOLDER_H
#define ZX_SHELL_DATAFOLDER_H

#include <string>

// Chooses the data folder: `chosen` (from --data) when given, else the first
// of data/ under the working folder, data/ beside the program and the
// installed share folder that holds the game's font. When none does, says
// where it looked and how to point elsewhere, and ends with status 1.
void ChooseDataFolder(const char* chosen);

// Reads the data from `folder` (DataPath, shell/globals). An installed folder
// is the game's shipped copy: the player's scores then live in their own
// folder.
void UseDataFolder(const std::string& folder, bool installed);

// The high-score file to read: the player's own once they have one, else the
// data folder's. The file to write: the player's own for an installed game
// (its folder made when missing), else the data folder's.
std::string ScoreFileToRead();
std::string ScoreFileToWrite();

#endif
