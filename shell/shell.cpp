// The program's entry: read the command line, start up, run the screens until
// the player quits, then release everything and hand the console back to its
// launcher.
#include "shell/datafolder.h"
#include "shell/modeloop.h"
#include "shell/options.h"
#include "shell/replay.h"

#include <SDL/SDL.h>

int main(int argc, char** argv)
{
    Options options;
    int status = ParseOptions(argc, argv, &options);
    if (status >= 0)
        return status;
    if (options.verifyPath)
        return VerifyRecording(options);
    // A recording that cannot be played is refused before the window opens.
    if (options.playPath) {
        ChooseDataFolder(options.dataDir);
        if (!LoadRecording(options.playPath))
            return 1;
    }
    StartUp(options);
    if (options.recordPath)
        StartRecording(options.recordPath);
    if (options.playPath)
        StartPlayback(false);
    RunModeLoop();
    Shutdown();
    // Only reached where there is no launcher to replace us.
    SDL_Quit();
    return 0;
}
