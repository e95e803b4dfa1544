#include "shell/window.h"

#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>

int FittingScale(int width, int height)
{
    int scale = width / SCREEN_WIDTH < height / SCREEN_HEIGHT ? width / SCREEN_WIDTH : height / SCREEN_HEIGHT;
    return scale < 1 ? 1 : scale;
}

// The largest whole scale that fits the desktop; 1 where SDL cannot say, and
// on SDL's dummy display, which shows nothing.
static int DesktopScale()
{
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0)
        return 1;
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    if (!desktop || desktop->current_w <= 0 || desktop->current_h <= 0)
        return 1;
    return FittingScale(desktop->current_w, desktop->current_h);
}

// The SDL 1.2 API over SDL2 reads these when the video mode opens. A setting
// in the environment is kept, except that --scale overrides the factor.
static void AskForScaling(int scale)
{
    int factor = scale > 0 ? scale : DesktopScale();
    setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(factor).c_str(), scale > 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    // SDL2's renderer smooths the scaled picture unless its own hint says
    // otherwise; the compat library's setting alone does not reach it.
    setenv("SDL_RENDER_SCALE_QUALITY", "nearest", 0);
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", 0);
}

void ChoosePresenting(bool graphicsCard)
{
    if (graphicsCard)
        return;
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

void OpenScreen(const Options& options)
{
    Uint32 flags = 0;
    if (OnDesktop()) {
        AskForScaling(options.scale);
        ChoosePresenting(GraphicsCardPresent());
        if (options.fullscreen)
            flags = SDL_FULLSCREEN;
    }
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, flags);
    // A display that cannot go fullscreen still gets its window.
    if (!screen && flags)
        screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, 0);
    if (!screen)
        Fatal(1, "SDL", "no %dx%dx%d video mode: %s", SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_DEPTH, SDL_GetError());
}

bool IsFullscreenKey(const SDL_keysym& key)
{
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT));
}

void ToggleFullscreen()
{
    SDL_WM_ToggleFullScreen(screen);
}
