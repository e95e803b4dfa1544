// The program's entry: read the command line, start up, run the screens until
// the player quits, then release everything and hand the console back to its
// launcher.
#include "shell/modeloop.h"
#include "shell/options.h"

#include <SDL/SDL.h>

int main(int argc, char** argv)
{
    Options options;
    int status = ParseOptions(argc, argv, &options);
    if (status >= 0)
        return status;
    StartUp(options);
    RunModeLoop();
    Shutdown();
    // Only reached where there is no launcher to replace us.
    SDL_Quit();
    return 0;
}
