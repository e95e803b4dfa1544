// How much of one core the desktop game takes at the main menu and in a game,
// measured on the real clock: the process's CPU time (every thread, SDL's
// and the mixer's included) against the time that passed.
//
//   bench_cpu [SECONDS]     (run from the repository's root, or pass --data)
//
// Under the dummy video driver:  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/bench_cpu
// Under X (Xvfb):                xvfb-run -s "-screen 0 1280x1024x24" build/bench_cpu
#include "screens/menu.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

enum { MOST_PERCENT = 10 };

static double Seconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the loop on `mode` for `seconds` and prints its share of one core.
static bool Measure(const char* name, double seconds)
{
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    double start = Seconds(CLOCK_MONOTONIC);
    double now = start;
    int passes = 0;
    while (now - start < seconds && !bQuit) {
        LoopOnce();
        passes++;
        now = Seconds(CLOCK_MONOTONIC);
    }
    double used = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    double share = 100.0 * used / (now - start);
    std::printf("%-5s %5.1f%% of one core  (%.3f s CPU in %.2f s, %d passes)%s\n", name, share, used, now - start,
                passes, share > MOST_PERCENT ? "  OVER 10%" : "");
    return share <= MOST_PERCENT;
}

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_cpu [SECONDS]\n");
        return 2;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("video driver: %s\n", driver ? driver : "(SDL's choice)");
    StartUp(Options());
    PlayMode = MODE_MENU;  // straight to the menu, past the nine-second splash
    bool fine = Measure("menu", seconds);
    NewGame();
    fine = Measure("game", seconds) && fine;
    Shutdown();
    SDL_Quit();
    return fine ? 0 : 1;
}
