// The game in progress: one frame at most every 17 ms. Each frame moves the
// waves on, redraws the whole scene from the stars up, reads the controls and
// applies them, and flips the screen.
#include "game/gameframe.h"

#include "assets/draw.h"
#include "assets/images.h"
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/formation.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "screens/pause.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "sound/sound.h"

#include <SDL/SDL_mixer.h>

Uint32 lFrame = 0;
Uint32 lLastPause = 0;

enum { FRAME_GAP = 16, LAST_WAVE = 13, RESPAWN_DELAY = 2000, PAUSE_REFUSAL = 500 };
enum { SHIELD_ROW = 208 };

// A held control of the game and the flag it sets while held. The volume
// flags stay set on release until their step has been taken.
struct GameControl {
    int button;
    SDLKey key;
    bool* flag;
    bool clearedOnRelease;
};

static const GameControl GAME_CONTROLS[] = {
    {BUTTON_LEFT, SDLK_LEFT, &bLeft, true},
    {BUTTON_RIGHT, SDLK_RIGHT, &bRight, true},
    {BUTTON_A, SDLK_z, &bA, true},
    {BUTTON_X, SDLK_x, &bX, true},
    {BUTTON_L, SDLK_d, &bLeftTrigger, true},
    {BUTTON_R, SDLK_f, &bRightTrigger, true},
    {BUTTON_CLICK, SDLK_SPACE, &bPad, true},
    {BUTTON_VOLUP, SDLK_EQUALS, &bVolUp, false},
    {BUTTON_VOLDOWN, SDLK_MINUS, &bVolDown, false},
};

void ResetGameFrameGlobals()
{
    lFrame = 0;
    lLastPause = 0;
}

static bool AnyEnemyAlive()
{
    for (const CEnemySprite& enemy : Enemy)
        if (enemy.bActive)
            return true;
    return false;
}

// The wave is over when no ship is left: set up the next one, or after the
// fourteenth hand over to the transmission. False when the game has left.
static bool AdvanceWaves()
{
    if (AnyEnemyAlive())
        return true;
    iCurrentWave++;
    if (iCurrentWave > LAST_WAVE) {
        InitParticles();
        InitPowerUps();
        InitControls();
        iCurrentWave = 0;
        iBackgroundMode = BACKDROP_STANDING;
        iBackgroundScroll = 0;
        PlayMode = MODE_TRANSMISSION;
        return false;
    }
    BackdropWaveChange(Waves[iCurrentWave].iWaveType, Waves[iCurrentWave - 1].iWaveType);
    InitWave();
    return true;
}

static void DrawIcon(int image, int y)
{
    drawSprite(EffectsSurface[image], screen, 0, 0, 5, y, ICON_SIZE, ICON_SIZE);
}

// The upgrade's icon and one green pip per level after it.
static void DrawLevelIcon(int image, int y, int level)
{
    if (level <= 0)
        return;
    DrawIcon(image, y);
    for (int j = 0; j < level; j++)
        FillRect(screen, 18 + 2 * j, y, 1, ICON_SIZE, 0, 255, 0);
}

static void DrawHud()
{
    drawText(screen, 1, "SCORE ", 5, 5, 255, 255, 0);
    drawTextInt(screen, 1, lScore, 55, 5, 255, 255, 0);
    drawText(screen, 1, "LIVES ", 250, 5, 255, 255, 255);
    drawTextInt(screen, 1, iLives, 290, 5, 255, 255, 255);
    if (!bShieldReady)
        DrawIcon(ICON_SHIELD_NOT_READY, 20);
    else
        DrawIcon(Player.iShieldLevel > 0 ? ICON_SHIELD_UPGRADED : ICON_SHIELD_READY, 20);
    if (Player.bMissiles)
        DrawIcon(ICON_MISSILES, 33);
    DrawLevelIcon(ICON_SPEED, 46, Player.iSpeedLevel);
    DrawLevelIcon(ICON_FIRE_RATE, 59, Player.iFireRateLevel);
}

// The ship, or while it is destroyed the wait for its return: after 2000 ms
// it comes back shielded, or with no lives left the game is over.
static void DrawShipOrRespawn(Uint32 now)
{
    if (!bDied) {
        drawSprite(ShipsSurface[Player.iImage], screen, 0, 0, Player.iX, SHIP_ROW,
                   ShipsSurface[PLAYER_SHIP_IMAGE]->w, ShipsSurface[PLAYER_SHIP_IMAGE]->h);
        return;
    }
    if (now <= lLastDied + RESPAWN_DELAY)
        return;
    bDied = false;
    if (iLives > 0) {
        PlayerInit();
        bShield = true;
        bShieldReady = false;
        lShield = now;
    } else {
        PlayMode = MODE_GAME_OVER;
    }
}

static void DrawShieldBubble()
{
    if (!bShield)
        return;
    int image = Player.iShieldLevel > 0 ? UPGRADED_SHIELD_IMAGE : SHIELD_IMAGE;
    drawSprite(EffectsSurface[image], screen, 0, 0, Player.iX - 4, SHIELD_ROW, SHIELD_SIZE, SHIELD_SIZE);
}

static void LeaveForMenu()
{
    PlayMode = MODE_MENU;
    StartMusic(music);
}

// A pause asked for within 500 ms of the last resume is ignored.
static void Pause(Uint32 now)
{
    if (now <= lLastPause + PAUSE_REFUSAL)
        return;
    Mix_HaltMusic();
    PlayMode = MODE_PAUSE;
    InitControls();
    bPauseShow = true;
    lLastPauseFlash = 0;
}

static void SetControl(int key, int button, bool down)
{
    for (const GameControl& control : GAME_CONTROLS) {
        if (control.key != key && control.button != button)
            continue;
        if (down || control.clearedOnRelease)
            *control.flag = down;
        return;
    }
}

static void OnPress(int key, int button, Uint32 now)
{
    if (key == SDLK_ESCAPE || button == BUTTON_START)
        LeaveForMenu();
    else if (key == SDLK_p || button == BUTTON_SELECT)
        Pause(now);
    else
        SetControl(key, button, true);
}

static void OnRelease(int key, int button)
{
    if (key == SDLK_ESCAPE || button == BUTTON_START)
        bStart = false;
    else
        SetControl(key, button, false);
}

static void ReadInput(Uint32 now)
{
    SDL_Event event;
    while (NextEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN: OnPress(event.key.keysym.sym, -1, now); break;
        case SDL_KEYUP: OnRelease(event.key.keysym.sym, -1); break;
        case SDL_JOYBUTTONDOWN: OnPress(-1, event.jbutton.button, now); break;
        case SDL_JOYBUTTONUP: OnRelease(-1, event.jbutton.button); break;
        default: break;
        }
    }
}

// Movement, fire, steering, volume and the shield: only for a living ship.
static void ApplyControls(Uint32 now)
{
    if (bDied)
        return;
    if (bLeft)
        Player.DecX();
    if (bRight)
        Player.IncX();
    if (bA)
        FirePlayerLaser();
    if (bX && Player.bMissiles)
        FirePlayerMissile();
    SteerMissile(bLeftTrigger, bRightTrigger);
    if (bVolUp)
        VolumeUp();
    if (bVolDown)
        VolumeDown();
    ShieldStep(now);
}

// Both shoulder triggers held: one picture of the frame as drawn so far.
static void TakeScreenshot()
{
    if (!bLeftTrigger || !bRightTrigger)
        return;
    bLeftTrigger = false;
    bRightTrigger = false;
    // A game played back takes no pictures: the player's screen.bmp stays.
    if (!IsPlayingBack())
        ScreenDump(screen);
}

bool GameFrameDue(Uint32 now)
{
    return now > lFrame + FRAME_GAP;
}

void GameMode()
{
    Uint32 now = GetTicks();
    bool due = GameFrameDue(now);
    if (due)
        lFrame = now;
    WakeAt(lFrame + FRAME_GAP + 1);
    if (!due)
        return;
    if (!AdvanceWaves())
        return;

    DrawScenery(Waves[iCurrentWave].iWaveType);

    DrawExplosions();
    UpdateWave();
    DrawEnemyWeapons();
    DrawParticles();
    UpdateParticles();
    DrawWave();

    DrawShipOrRespawn(now);
    UpdatePowerUps();
    DrawPowerUps();
    DrawPlayerWeapons();
    DrawShieldBubble();
    DrawHud();

    ReadInput(now);
    ApplyControls(now);
    TakeScreenshot();
    SDL_Flip(screen);
}
