/*
 * Holds the fifteen button flags and the volume, and turns SDL's event queue into events and
 * presses for the screens. NextPlayerEvent hands out gamepad events queued earlier before polling
 * SDL, and on a desktop it swallows what the desktop answers itself: quit, the fullscreen key and
 * raw joystick events, which go to the gamepad translation instead. NextEvent puts playback or
 * input noting on top of that, and NextPress keeps only key and joystick-button presses.
 */
#include "shell/controls.h"

#include "shell/gamepad.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "shell/window.h"
#include "sound/sound.h"

#include <SDL/SDL_mixer.h>

bool bLeft, bRight, bUp, bDown, bA, bB, bX, bY, bStart, bSelect, bLeftTrigger, bRightTrigger, bVolUp, bVolDown,
    bPad;
int iVolume = START_VOLUME;

enum { VOLUME_STEP = 8, VOLUME_MAX = 128 };

void InitControls()
{
    bLeft = bRight = bUp = bDown = false;
    bLeftTrigger = bRightTrigger = false;
    bA = bB = bX = bY = false;
    bPad = bSelect = bStart = false;
    bVolUp = bVolDown = false;
}

void ResetControlsGlobals()
{
    InitControls();
    iVolume = START_VOLUME;
}

// A closed mixer keeps its channel count but not its channels, so setting
// every channel's volume then would touch freed memory; the start-up hands
// the volume over once the mixer is open.
void ApplyVolume()
{
    if (!MixerIsOpen())
        return;
    Mix_Volume(-1, iVolume);
    Mix_VolumeMusic(iVolume);
}

// Steps by eight and clamps, e.g. 64 becomes 72, and 128 stays 128; the flag is cleared after the
// volume is handed over.
void VolumeUp()
{
    iVolume += VOLUME_STEP;
    if (iVolume > VOLUME_MAX)
        iVolume = VOLUME_MAX;
    ApplyVolume();
    bVolUp = false;
}

void VolumeDown()
{
    iVolume -= VOLUME_STEP;
    if (iVolume < 0)
        iVolume = 0;
    ApplyVolume();
    bVolDown = false;
}

// True when the desktop has dealt with the event itself.
static bool TakenByDesktop(const SDL_Event& event)
{
    // Returning true keeps the event from every screen, so a quit is seen only through bQuit.
    switch (event.type) {
    case SDL_QUIT:
        bQuit = true;
        return true;
    case SDL_KEYDOWN:
        if (!IsFullscreenKey(event.key.keysym))
            return false;
        ToggleFullscreen();
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
        // The raw event comes back later as a console button from TakePadEvent, on a later turn of
        // the loop in NextPlayerEvent.
        FeedPadEvent(event);
        return true;
    default:
        return false;
    }
}

bool NextPlayerEvent(SDL_Event* event)
{
    // Queued pad events come before SDL is polled again, so one fed in a turn is handed out on the
    // next turn.
    for (;;) {
        if (TakePadEvent(event))
            return true;
        if (!SDL_PollEvent(event))
            return false;
        // Off the desktop every polled event is returned as it is.
        if (!OnDesktop() || !TakenByDesktop(*event))
            return true;
    }
}

bool NextEvent(SDL_Event* event)
{
    // During a playback the player's own queue is not read here.
    if (IsPlayingBack())
        return NextPlayedEvent(event);
    if (!NextPlayerEvent(event))
        return false;
    NoteInput(*event);
    return true;
}

bool NextPress(Press* press)
{
    SDL_Event event;
    // Events that are not presses are dropped in this loop.
    while (NextEvent(&event)) {
        if (event.type == SDL_KEYDOWN) {
            press->key = event.key.keysym.sym;
            press->button = -1;
            return true;
        }
        if (event.type == SDL_JOYBUTTONDOWN) {
            press->key = -1;
            press->button = event.jbutton.button;
            return true;
        }
    }
    return false;
}
