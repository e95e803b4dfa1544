// The fifteen button flags that the game mode holds, the console's buttons and
// the keyboard's keys behind them, and the volume.
#ifndef ZX_SHELL_CONTROLS_H
#define ZX_SHELL_CONTROLS_H

#include <SDL/SDL.h>

extern bool bLeft, bRight, bUp, bDown, bA, bB, bX, bY, bStart, bSelect,
    bLeftTrigger, bRightTrigger, bVolUp, bVolDown, bPad;
extern int iVolume;  // 0..128, for every mixing channel and the music alike

enum { START_VOLUME = 64 };  // iVolume's start-up value

// Joystick button numbers of the console's built-in controls.
enum {
    BUTTON_UP = 0,
    BUTTON_LEFT = 2,
    BUTTON_DOWN = 4,
    BUTTON_RIGHT = 6,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_Y = 14,
    BUTTON_X = 15,
    BUTTON_VOLUP = 16,
    BUTTON_VOLDOWN = 17,
    BUTTON_CLICK = 18
};

void InitControls();
// Puts the button flags and iVolume back to their start-up values, for a fresh
// start within one process (the tests); ApplyVolume then hands the volume to
// the mixer.
void ResetControlsGlobals();
void VolumeUp();
void VolumeDown();

// Sets every mixing channel and the music to iVolume.
void ApplyVolume();

// A press taken from the event queue by a screen that acts on presses:
// exactly one of `key` and `button` is set, the other is -1.
struct Press {
    int key;
    int button;
};

// Takes the next event for a screen from SDL's queue; false when it is empty.
// On a desktop it first answers what every screen shares: the quit event
// ends the mode loop, Alt+Enter and F11 toggle fullscreen, and the gamepad's
// events come out as the console's joystick buttons (shell/gamepad). While a
// game is recorded the events are noted (shell/replay); during a playback
// they come from the recording instead.
bool NextEvent(SDL_Event* event);
// The player's own next event, as NextEvent takes it, during a playback too
// (which looks at it only for Escape).
bool NextPlayerEvent(SDL_Event* event);

// Takes events until a key or joystick button press turns up (true) or the
// queue is empty (false). Every other event is dropped.
bool NextPress(Press* press);

#endif
