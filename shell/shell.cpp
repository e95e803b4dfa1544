// The program's entry: start up, run the screens until the player quits, then
// release everything and hand the console back to its launcher.
#include "shell/modeloop.h"

#include <SDL/SDL.h>

int main(int, char**)
{
    StartUp();
    RunModeLoop();
    Shutdown();
    // Only reached where there is no launcher to replace us.
    SDL_Quit();
    return 0;
}
