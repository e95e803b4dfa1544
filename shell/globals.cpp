/*
 * Defines the shared state with its start-up values; DataPath joins the current data folder, which
 * SetDataFolder replaces, to a file name.
 */
#include "shell/globals.h"

int PlayMode = MODE_SPLASH;
bool bQuit = false;
SDL_Surface* screen = nullptr;
const char* WINDOW_TITLE = "GP2X Zentarix";
const char STR_DATA_PATH[6] = "data/";

void ResetSharedGlobals()
{
    PlayMode = MODE_SPLASH;
    bQuit = false;
}

static std::string sDataFolder = STR_DATA_PATH;

std::string DataPath(const char* file)
{
    return sDataFolder + file;
}

void SetDataFolder(const std::string& folder)
{
    sDataFolder = folder;
}
