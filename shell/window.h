// The display: the console's plain 320x240 surface, or on a desktop a window
// scaled by whole steps with sharp pixels, that goes fullscreen on request.
#ifndef ZX_SHELL_WINDOW_H
#define ZX_SHELL_WINDOW_H

#include "shell/options.h"

#include <SDL/SDL.h>

// Opens the 320x240, 16-bit video mode into `screen`. On the console with
// flags 0. On a desktop the SDL 1.2 API over SDL2 scales the window to
// `options.scale`, or to the largest whole scale that fits the desktop, with
// nearest-neighbour pixels and the flip synced to the display where it can
// (settings the player made in the environment win); `options.fullscreen`
// opens it fullscreen. The classic SDL 1.2 library shows it unscaled.
void OpenScreen(const Options& options);

// How SDL2 puts the scaled picture on the display. Without a graphics card
// its OpenGL renderer is a software rasteriser that scales each frame into a
// picture of its own and copies that into the window: SDL's own software
// renderer, scaling straight into the window, costs a third of the processor
// time. So that one is asked for when there is no card; with a card SDL
// chooses. Settings the player made in the environment win.
void ChoosePresenting(bool graphicsCard);

// The largest whole scale at which 320x240 fits `width` x `height`, at least 1.
int FittingScale(int width, int height);

// Alt+Enter and F11 on a desktop.
bool IsFullscreenKey(const SDL_keysym& key);
void ToggleFullscreen();

#endif
