// A desktop gamepad as the console's controls: its buttons, stick and D-pad
// become presses and releases of the console's joystick buttons, by a layout
// built in or read from the player's pad.txt.
#ifndef ZX_SHELL_GAMEPAD_H
#define ZX_SHELL_GAMEPAD_H

#include <SDL/SDL.h>

#include <string>

// The built-in layout, in the file's own format.
extern const char* const DEFAULT_PAD_LAYOUT;

// Takes the layout from `text`; `name` names it in messages. A line it cannot
// read ends the program with status 1 and a message naming the line.
void SetPadLayout(const char* text, const std::string& name);

// pad.txt from the player's config folder when there is one, else the
// built-in layout. Every pad control starts released.
void LoadPadLayout();

// Takes a joystick event from the pad. The console's button events it makes
// wait for TakePadEvent, in order.
void FeedPadEvent(const SDL_Event& event);
bool TakePadEvent(SDL_Event* event);

#endif
