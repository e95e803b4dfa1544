// The alien's transmission: the portrait with its talking mouth, now and then
// broken by static, over two lines of text, until the player presses X.
#include "screens/transmission.h"

#include <cstdlib>

#include "assets/blit.h"
#include "assets/draw.h"
#include "assets/images.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"

// Never reset: a later visit goes on where the last one stopped.
bool bDoStatic = false;
int iLastCommsStatic = 0;
int iLastCommsFrame = 0;
int iCommsFrame = 0;

enum { PORTRAIT_X = 112, PORTRAIT_Y = 10 };
enum { MOUTH_X = PORTRAIT_X + MOUTH_OFFSET_X, MOUTH_Y = PORTRAIT_Y + MOUTH_OFFSET_Y };
enum { STATIC_MS = 1000, TALK_MS = 200 };

void ResetTransmissionGlobals()
{
    bDoStatic = false;
    iLastCommsStatic = 0;
    iLastCommsFrame = 0;
    iCommsFrame = 0;
}

// A burst ends one second after the previous one ended, so the stamp is taken
// at its end; a call never both ends one and starts the next.
static void StepStatic(Uint32 now)
{
    if (bDoStatic) {
        if (now > static_cast<Uint32>(iLastCommsStatic) + STATIC_MS) {
            iLastCommsStatic = static_cast<int>(now);
            bDoStatic = false;
        }
    } else if (rand() % 100 == 1) {
        bDoStatic = true;
    }
    if (bDoStatic)
        WakeAt(static_cast<Uint32>(iLastCommsStatic) + STATIC_MS + 1);
}

static void StepTalking(Uint32 now)
{
    if (now > static_cast<Uint32>(iLastCommsFrame) + TALK_MS) {
        iLastCommsFrame = static_cast<int>(now);
        iCommsFrame++;
    }
    WakeAt(static_cast<Uint32>(iLastCommsFrame) + TALK_MS + 1);
    if (iCommsFrame == 0 || iCommsFrame > LAST_TALK_IMAGE)
        iCommsFrame = FIRST_TALK_IMAGE;
}

static void DrawComms(int slot, int x, int y)
{
    drawSprite(CommsSurface[slot], screen, 0, 0, x, y, COMMS_SIZE, COMMS_SIZE);
}

void CommunicationMode()
{
    FillBlack(screen, MakeRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT));
    Uint32 now = GetTicks();
    StepStatic(now);
    if (bDoStatic)
        DrawComms(FIRST_STATIC_IMAGE + rand() % STATIC_FRAMES, PORTRAIT_X, PORTRAIT_Y);
    else
        DrawComms(PORTRAIT_IMAGE, PORTRAIT_X, PORTRAIT_Y);
    StepTalking(now);
    if (!bDoStatic)
        DrawComms(iCommsFrame, MOUTH_X, MOUTH_Y);
    drawText(screen, 1, "HUMAN, LEAVE AND WE WILL SPARE YOU.", 10, 120, 255, 255, 255);
    drawText(screen, 1, "WE ONLY WANT YOUR PLANET.", 10, 135, 255, 255, 255);
    SDL_Flip(screen);

    Press press;
    while (NextPress(&press)) {
        if (press.key == SDLK_x || press.button == BUTTON_X)
            PlayMode = MODE_GAME;
    }
}
