// The controls page: the picture that explains the controls, and the way out.
#include "screens/controls_screen.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "shell/controls.h"
#include "shell/globals.h"

void ControlMode()
{
    drawSprite(menu, screen, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    drawText(screen, 1, "PRESS X TO EXIT", 100, 200, 255, 255, 255);
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press)) {
        if (press.key == SDLK_RETURN || press.key == SDLK_x || press.button == BUTTON_X) {
            LoadMenu(TITLE_PICTURE);
            PlayMode = MODE_MENU;
        }
    }
}
