/*
 * Picks the folder the game's data is read from and the files its high scores are read from and
 * written to. ChooseDataFolder settles the folder through UseDataFolder, which also sets
 * bInstalled, so it has to run before the two score functions for their answers to follow the
 * folder found.
 */
#include "shell/datafolder.h"

#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdio>
#include <cstdlib>

// A folder holds the game's data when the font is there, whatever it is: a
// font that is damaged, a folder or a pipe is then refused by name when it is
// opened, rather than making the folder look empty.
static const char* DATA_MARK = "zentarix.ttf";
static const char* SCORE_FILE = "hiscores.dat";

static bool bInstalled = false;

static std::string WithSlash(const std::string& folder)
{
    // Ends the folder with one slash, e.g. "data" becomes "data/" and "data/" stays as it is.
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

void UseDataFolder(const std::string& folder, bool installed)
{
    SetDataFolder(WithSlash(folder));
    bInstalled = installed;
}

void ChooseDataFolder(const char* chosen)
{
    if (chosen) {
        std::string folder = WithSlash(chosen);
        // A named folder is only checked, never searched past: without the font it is reported
        // through Fatal instead of falling back to the list below.
        if (!Exists(folder + DATA_MARK))
            Fatal(1, folder.c_str(), "no game data here (zentarix.ttf is missing)");
        UseDataFolder(folder, false);
        return;
    }
    std::string program = ProgramFolder();
    struct Place {
        std::string folder;
        bool installed;
    };
    // The first place that holds the font wins, in this order; only the last two count as an
    // installed game.
    const Place places[] = {
        {STR_DATA_PATH, false},
        {program + "/data/", false},
        {program + "/" ZX_SHARE_FROM_PROGRAM "/", true},
        {ZX_SHARE_FOLDER "/", true},
    };
    std::string looked;
    for (const Place& place : places) {
        if (Exists(place.folder + DATA_MARK)) {
            UseDataFolder(place.folder, place.installed);
            return;
        }
        // Gathers every folder tried, joined by ", ", for the message below.
        looked += (looked.empty() ? "" : ", ") + place.folder;
    }
    std::fprintf(stderr,
                 "zentarix: cannot find the game's data; looked in %s. Start it from the folder that holds data/, "
                 "or name the data folder with --data DIR\n",
                 looked.c_str());
    std::exit(1);
}

std::string ScoreFileToRead()
{
    std::string own = PlayerDataFolder() + SCORE_FILE;
    // An installed game reads the shipped scores until the player has a score file of their own.
    if (bInstalled && !PlayerDataFolder().empty() && IsFile(own))
        return own;
    return DataPath(SCORE_FILE);
}

std::string ScoreFileToWrite()
{
    std::string own = PlayerDataFolder();
    if (!bInstalled || own.empty())
        return DataPath(SCORE_FILE);
    // The folder is made before its path is returned, so that writing the file can succeed.
    MakeFolders(own);
    return own + SCORE_FILE;
}
