// The game frame run through the real mode loop on SDL's dummy drivers: its
// pacing, the wave progression, death and respawn, the shield, the controls,
// pause, Start and the screenshot.
#include "game/gameframe.h"

#include "assets/images.h"
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "screens/menu.h"
#include "screens/pause.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/sound.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>
#include <unistd.h>

namespace {

// 16-bit pixel values compared directly with what PixelAt reads from the screen.
const Uint16 MAGENTA = 0xF81F;
const Uint16 GREEN = 0x07E0;
const Uint16 BAR_RED = 0xC000;  // (196, 0, 0)

// Fourteen waves of one harmless ship each (it never fires), then empty
// records; a test changes what it needs before NewGame or later.
class Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGame(1);
        // What the program starts with; earlier tests may have left others.
        bShield = false;
        bShieldReady = true;
        lLastPause = 0;
        iVolume = 64;
        lLastBGScroll = 0;
        // Every record is emptied first so only waves 0 to 13 hold ships.
        for (WaveRecord& wave : Waves)
            wave = WaveRecord{};
        for (int w = 0; w < 14; w++) {
            // Waves cycle through 1, 2 and 3 ships (wave 1 has two), placed 30 px apart from x 40
            // on row 30, so the second ship starts at 70.
            Waves[w].iEnemyCount = 1 + w % 3;
            for (int j = 0; j < Waves[w].iEnemyCount; j++)
                Waves[w].entries[j] = WaveEntry{40 + 30 * j, 30, 0, 2, 0, 0, 10};
        }
    }
    void TearDown() override { StopGame(); }

    // NewGame and its first frame, which runs at once.
    void Begin()
    {
        NewGame();
        // The first Pass runs a frame straight away, which the assertion checks by the frame stamp
        // equalling the current tick.
        Pass();
        ASSERT_EQ(lFrame, GetTicks());
    }

    static void Frame()
    {
        // 17 ms is the frame period, so each call runs exactly one frame.
        AdvanceClock(17);
        Pass();
    }

    static void ClearWave()
    {
        for (CEnemySprite& e : Enemy)
            e.bActive = false;
    }

    static int ActiveEnemies()
    {
        int n = 0;
        for (const CEnemySprite& e : Enemy)
            n += e.bActive;
        return n;
    }

    static void Fill(SDL_Surface* s, Uint16 colour) { SDL_FillRect(s, nullptr, colour); }

    // A pixel of the ship's picture, filled magenta, when it is drawn.
    static bool ShipShown() { return PixelAt(Player.iX + 2, 218) == MAGENTA; }

    static bool ChunkPlaying(Mix_Chunk* chunk)
    {
        // Mix_AllocateChannels(-1) only reports the channel count; each playing channel's chunk is
        // compared with the one sought.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ch++)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(Game, TwoCallsWithin16MsDoNothingAndThe17thMsRunsAFrame)
{
    Begin();
    Uint32 start = GetTicks();
    int enemyX = Enemy[0].iX;
    PressKey(SDLK_LEFT);
    // 8 + 8 = 16 ms is one short of the 17 ms period, so neither pass runs a frame, reads input or
    // moves anything.
    AdvanceClock(8);
    Pass();
    AdvanceClock(8);
    Pass();
    EXPECT_EQ(lFrame, start);
    EXPECT_FALSE(bLeft) << "no input is read between frames";
    EXPECT_EQ(Player.iX, 135);
    EXPECT_EQ(Enemy[0].iX, enemyX);
    AdvanceClock(1);
    // At 17 ms the frame runs: input is read, the ship moves 3 px left from 135 and the enemy 1 px
    // along its path.
    Pass();
    EXPECT_EQ(lFrame, start + 17);
    EXPECT_TRUE(bLeft);
    EXPECT_EQ(Player.iX, 132);
    EXPECT_EQ(Enemy[0].iX, enemyX + 1);
}

TEST_F(Game, AClearedWaveIsFollowedByTheNextInTheSameFrame)
{
    Begin();
    ASSERT_EQ(ActiveEnemies(), 1);
    ClearWave();
    // An empty wave is replaced in the same frame: wave 1's two ships are set up and then moved
    // once, so the second goes from 70 to 71.
    Frame();
    EXPECT_EQ(iCurrentWave, 1);
    EXPECT_EQ(ActiveEnemies(), 2);
    EXPECT_EQ(Enemy[1].iX, 71) << "set up, then moved in the same frame";
    // Wave 1 still has ships, so the next frame stays on it.
    Frame();
    EXPECT_EQ(iCurrentWave, 1);
}

TEST_F(Game, FourteenthWaveHandsOverToTheTransmissionWithoutDrawing)
{
    Begin();
    // Jumping to wave 12 and clearing it brings up wave 13, the last of the fourteen.
    iCurrentWave = 12;
    ClearWave();
    Frame();
    ASSERT_EQ(iCurrentWave, 13);
    ASSERT_EQ(PlayMode, MODE_GAME);

    ClearWave();
    // Controls, a particle, a power-up and the backdrop are dirtied and the screen is filled, so
    // the hand-over can be seen resetting each of them and drawing nothing.
    bLeft = bA = bPad = true;
    Particle[3].bActive = true;
    PowerUp[2].bActive = true;
    iBackgroundMode = BACKDROP_NONE;
    iBackgroundScroll = 239;
    Fill(screen, MAGENTA);
    Uint32 untouched = ScreenHash();
    Frame();
    EXPECT_EQ(PlayMode, MODE_TRANSMISSION);
    EXPECT_EQ(iCurrentWave, 0);
    EXPECT_EQ(iBackgroundMode, BACKDROP_STANDING);
    EXPECT_EQ(iBackgroundScroll, 0);
    EXPECT_FALSE(bLeft || bA || bPad);
    EXPECT_FALSE(Particle[3].bActive);
    EXPECT_FALSE(PowerUp[2].bActive);
    EXPECT_EQ(ScreenHash(), untouched);

    // The player answers the transmission; the next round starts at index 1.
    TapKey(SDLK_x);
    Frame();
    ASSERT_EQ(PlayMode, MODE_GAME);
    Frame();
    EXPECT_EQ(iCurrentWave, 1);
    EXPECT_EQ(ActiveEnemies(), 2);
}

TEST_F(Game, AnEmptyLevelPassesOneWavePerFrame)
{
    for (WaveRecord& wave : Waves)
        wave = WaveRecord{};
    Begin();  // the first frame already finds wave 0 empty
    EXPECT_EQ(iCurrentWave, 1);
    // The count includes Begin's frame; while the game lasts each frame moves one wave on, so the
    // wave index equals the count, and the fourteenth frame passes the last wave.
    int frames = 1;
    while (PlayMode == MODE_GAME && frames < 100) {
        Frame();
        frames++;
        if (PlayMode == MODE_GAME) {
            EXPECT_EQ(iCurrentWave, frames);
        }
    }
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(PlayMode, MODE_TRANSMISSION);
}

TEST_F(Game, BackdropTakesItsTransitionAsTheWavesChange)
{
    // Waves 1 and 2 are of type 2 and wave 3 of the default type, so the backdrop leaves after
    // wave 0, holds for wave 2 and arrives for wave 3.
    Waves[1].iWaveType = 2;
    Waves[2].iWaveType = 2;
    Begin();
    ClearWave();
    Frame();
    EXPECT_EQ(iBackgroundMode, BACKDROP_LEAVING);
    EXPECT_EQ(iBackgroundScroll, 1) << "the first scroll step is taken in the same frame";
    ClearWave();
    Frame();
    EXPECT_EQ(iBackgroundMode, BACKDROP_LEAVING) << "open space after open space changes nothing";
    ClearWave();
    Frame();
    EXPECT_EQ(iBackgroundMode, BACKDROP_ARRIVING);
    EXPECT_EQ(iBackgroundScroll, -239) << "no step yet: the last one was 34 ms ago";
}

TEST_F(Game, ShipAndItsShieldAreDrawnOnTheirRows)
{
    Begin();
    // The ship's image is filled magenta and the shield's white, so a magenta pixel on row 218 can
    // only be the uncovered ship; row 215 lies above it.
    Fill(ShipsSurface[PLAYER_SHIP_IMAGE], MAGENTA);
    Fill(EffectsSurface[SHIELD_IMAGE], 0xFFFF);
    Frame();
    EXPECT_TRUE(ShipShown());
    EXPECT_NE(PixelAt(Player.iX + 2, 215), MAGENTA);
    bShield = true;
    lShield = GetTicks();
    Frame();
    EXPECT_FALSE(ShipShown()) << "the bubble is drawn over the ship";
}

TEST_F(Game, HudIconsPipsAndHealthBars)
{
    Begin();
    Fill(EffectsSurface[ICON_SHIELD_NOT_READY], 0x001F);
    Fill(EffectsSurface[ICON_SHIELD_READY], 0x0010);
    Fill(EffectsSurface[ICON_MISSILES], 0x8000);
    // Speed level 3 must give three pips at x 18, 20 and 22 on row 50 and none at 24; fire-rate
    // level 1 gives one pip at x 18 on row 59.
    Player.iSpeedLevel = 3;
    Player.iFireRateLevel = 1;
    Player.bMissiles = true;
    bShieldReady = true;
    Frame();
    EXPECT_EQ(PixelAt(6, 21), 0x0010);
    EXPECT_EQ(PixelAt(6, 34), 0x8000);
    for (int j = 0; j < 3; j++)
        EXPECT_EQ(PixelAt(18 + 2 * j, 50), GREEN) << "speed pip " << j;
    EXPECT_NE(PixelAt(24, 50), GREEN);
    EXPECT_EQ(PixelAt(18, 59), GREEN);
    EXPECT_EQ(PixelAt(18, 70), GREEN);
    EXPECT_NE(PixelAt(20, 59), GREEN);

    // Health 10: a bar 5 wide, centred 3 rows above the ship.
    const CEnemySprite& e = Enemy[0];
    // The bar starts 2 left of the ship's centre, so its 5 pixels run from centre - 2 to centre +
    // 2.
    int left = e.iX + e.iWidth / 2 - 2;
    for (int x = left; x < left + 5; x++)
        EXPECT_EQ(PixelAt(x, e.iY - 3), BAR_RED) << x;
    EXPECT_NE(PixelAt(left + 5, e.iY - 3), BAR_RED);

    // Once the flag drops, the shield icon switches to the not-ready image.
    bShieldReady = false;
    Frame();
    EXPECT_EQ(PixelAt(6, 21), 0x001F);
}

TEST_F(Game, LosingTheLastLifeEndsTheGameAfter2000ms)
{
    Begin();
    iLives = 1;
    Fill(ShipsSurface[PLAYER_SHIP_IMAGE], MAGENTA);
    Frame();
    ASSERT_TRUE(ShipShown());
    DestroyShip();
    Uint32 died = GetTicks();
    EXPECT_EQ(iLives, 0);
    // Frames every 17 ms up to 1984 ms after the hit: the ship stays away.
    for (Uint32 t = died + 1984 - 17 * 115; t <= died + 1984; t += 17) {
        DriveClock(t);
        Pass();
        ASSERT_EQ(lFrame, t);
        ASSERT_FALSE(ShipShown()) << t - died;
        ASSERT_TRUE(bDied);
        ASSERT_EQ(PlayMode, MODE_GAME);
    }
    // Past 2000 ms with no lives left the death ends and the game is over.
    DriveClock(died + 2001);
    Pass();
    EXPECT_FALSE(bDied);
    EXPECT_EQ(PlayMode, MODE_GAME_OVER);
}

TEST_F(Game, ADestroyedShipComesBackShieldedWithoutItsPowerUps)
{
    Begin();
    Fill(ShipsSurface[PLAYER_SHIP_IMAGE], MAGENTA);
    Fill(EffectsSurface[SHIELD_IMAGE], 0xFFFF);
    Fill(EffectsSurface[ICON_SHIELD_NOT_READY], 0x001F);
    Player.iX = 200;
    Player.bMissiles = true;
    Player.iSpeedLevel = 2;
    // A 5000 ms shield length is set so that the respawn shield's own 3000 ms can be told apart
    // from it.
    iShieldLength = 5000;
    Frame();
    DestroyShip();
    Uint32 died = GetTicks();
    // At exactly 2000 ms the ship is still away; it comes back only on the next frame, at 2017 ms.
    DriveClock(died + 2000);
    Pass();
    EXPECT_TRUE(bDied);
    DriveClock(died + 2017);
    Pass();
    // The ship returns to x 135 without missiles or speed, shielded from this tick, with the
    // shield not ready.
    Uint32 back = died + 2017;
    EXPECT_FALSE(bDied);
    EXPECT_EQ(PlayMode, MODE_GAME);
    EXPECT_EQ(iLives, 2);
    EXPECT_EQ(Player.iX, 135);
    EXPECT_FALSE(Player.bMissiles);
    EXPECT_EQ(Player.iSpeedLevel, 0);
    EXPECT_TRUE(bShield);
    EXPECT_FALSE(bShieldReady);
    EXPECT_EQ(lShield, back);
    EXPECT_EQ(lFrame, 0u) << "the reset makes the next frame due at once";
    Pass();
    EXPECT_EQ(lFrame, back);
    EXPECT_EQ(PixelAt(6, 21), 0x001F) << "the shield is not ready";
    EXPECT_FALSE(ShipShown()) << "the bubble is over the ship";

    // The shield holds at 3000 ms and is gone at 3017; the ship still looks covered in that frame
    // and shows in the next.
    DriveClock(back + 3000);
    Pass();
    EXPECT_TRUE(bShield) << "3000 ms, the reset length";
    DriveClock(back + 3017);
    Pass();
    EXPECT_FALSE(bShield);
    EXPECT_FALSE(ShipShown()) << "the bubble is drawn before the shield step drops it";
    Frame();
    EXPECT_TRUE(ShipShown());
    // The shield becomes ready only once more than 10000 ms have passed since the respawn.
    DriveClock(back + 10000);
    Pass();
    EXPECT_FALSE(bShieldReady);
    DriveClock(back + 10017);
    Pass();
    EXPECT_TRUE(bShieldReady);
}

TEST_F(Game, HoldingTheShieldButtonThroughACycle)
{
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the dummy audio device is open";
    Begin();
    Uint32 start = GetTicks();
    PressKey(SDLK_SPACE);
    Frame();
    ASSERT_TRUE(bShield);
    Uint32 raised = start + 17;
    EXPECT_EQ(lShield, raised);
    EXPECT_TRUE(ChunkPlaying(wavshield_done));

    bool droppedOnTime = false;
    // Frames continue while the next one still falls within 10000 ms of raising; across them the
    // shield is up exactly up to 3000 ms and never ready.
    while (GetTicks() + 17 <= raised + 10000) {
        Frame();
        Uint32 now = GetTicks();
        ASSERT_EQ(bShield, now <= raised + 3000) << now - raised;
        ASSERT_FALSE(bShieldReady);
        droppedOnTime |= !bShield;
    }
    EXPECT_TRUE(droppedOnTime);
    // Halting every channel first means any sounds found afterwards were started by the next
    // frame.
    Mix_HaltChannel(-1);
    Frame();  // more than 10000 ms after raising: ready, then raised again
    EXPECT_TRUE(bShield);
    EXPECT_FALSE(bShieldReady);
    EXPECT_EQ(lShield, GetTicks());
    EXPECT_TRUE(ChunkPlaying(wavshield_ready));
    EXPECT_TRUE(ChunkPlaying(wavshield_done));
}

TEST_F(Game, PauseIsRefusedWithin500msOfTheLastResume)
{
    Begin();
    PressKey(SDLK_LEFT);
    TapKey(SDLK_p);
    Frame();
    EXPECT_EQ(PlayMode, MODE_PAUSE);
    EXPECT_FALSE(bLeft) << "pausing clears the flags";
    EXPECT_TRUE(bPauseShow);
    EXPECT_EQ(lLastPauseFlash, 0u);
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    AdvanceClock(100);
    TapKey(SDLK_p);
    Pass();  // the pause screen resumes
    ASSERT_EQ(PlayMode, MODE_GAME);
    Uint32 resumed = GetTicks();
    EXPECT_EQ(lLastPause, resumed);
    // 483 ms and 500 ms are both refused on frames that do run; the frame at 517 ms pauses, so the
    // refusal covers 500 ms inclusive.
    for (Uint32 after : {483u, 500u}) {
        DriveClock(resumed + after);
        TapButton(BUTTON_SELECT);
        Pass();
        EXPECT_EQ(lFrame, resumed + after);
        EXPECT_EQ(PlayMode, MODE_GAME) << after << " ms after the resume";
    }
    DriveClock(resumed + 517);
    TapButton(BUTTON_SELECT);
    Pass();
    EXPECT_EQ(PlayMode, MODE_PAUSE);
}

TEST_F(Game, StartLeavesForTheMenuWithTheTitleMusicAndKeepsTheGame)
{
    Begin();
    lScore = 1234;
    Mix_HaltMusic();
    // bStart is set beforehand; the tapped button's release must clear it while score and wave
    // stay as they were.
    bStart = true;
    TapButton(BUTTON_START);
    Frame();
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(bStart) << "released with the button";
    EXPECT_EQ(lScore, 1234);
    EXPECT_EQ(iCurrentWave, 0);
}

TEST_F(Game, EscapeLeavesToo)
{
    Begin();
    TapKey(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(PlayMode, MODE_MENU);
}

TEST_F(Game, HeldControlsSetTheirFlagsUntilReleased)
{
    // Each control's key and joystick button, and the flag both of them must set.
    const struct Control {
        SDLKey key;
        int button;
        bool* flag;
    } controls[] = {
        {SDLK_LEFT, BUTTON_LEFT, &bLeft},      {SDLK_RIGHT, BUTTON_RIGHT, &bRight},
        {SDLK_z, BUTTON_A, &bA},               {SDLK_x, BUTTON_X, &bX},
        {SDLK_d, BUTTON_L, &bLeftTrigger},     {SDLK_f, BUTTON_R, &bRightTrigger},
        {SDLK_SPACE, BUTTON_CLICK, &bPad},
    };
    Begin();
    for (const Control& c : controls) {
        SCOPED_TRACE(c.button);
        // Each control is pressed and released by key, then by button, one frame apart, and its
        // flag must follow the press.
        PressKey(c.key);
        Frame();
        EXPECT_TRUE(*c.flag);
        ReleaseKey(c.key);
        Frame();
        EXPECT_FALSE(*c.flag);
        PressButton(c.button);
        Frame();
        EXPECT_TRUE(*c.flag);
        ReleaseButton(c.button);
        Frame();
        EXPECT_FALSE(*c.flag);
    }
    // The stick's diagonals and the unused face buttons mean nothing.
    for (int button : {1, 3, 5, 7, 13, 14})
        PressButton(button);
    int x = Player.iX;
    Frame();
    EXPECT_EQ(Player.iX, x);
    EXPECT_FALSE(bLeft || bRight || bUp || bDown || bB || bY || bSelect || bStart);
}

TEST_F(Game, AVolumePressGivesOneStepHowLongSoEverHeld)
{
    Begin();
    iVolume = 64;
    // Holding the key raises the volume by one step of 8 on the first frame only and clears the
    // request.
    PressKey(SDLK_EQUALS);
    Frame();
    EXPECT_EQ(iVolume, 72);
    EXPECT_FALSE(bVolUp);
    Frame();
    Frame();
    EXPECT_EQ(iVolume, 72);
    ReleaseKey(SDLK_EQUALS);
    TapButton(BUTTON_VOLDOWN);  // press and release between two frames still counts
    Frame();
    EXPECT_EQ(iVolume, 64);
    TapButton(BUTTON_VOLUP);
    // An up tap and a down key in the same frame cancel, leaving 64.
    TapKey(SDLK_MINUS);
    Frame();
    EXPECT_EQ(iVolume, 64);
}

TEST_F(Game, LeftAndRightTogetherCancelOut)
{
    Begin();
    PressKey(SDLK_LEFT);
    PressKey(SDLK_RIGHT);
    for (int i = 0; i < 5; i++)
        Frame();
    EXPECT_EQ(Player.iX, 135);
}

TEST_F(Game, BothTriggersTakeOneScreenshotPerPress)
{
    Begin();
    PressKey(SDLK_d);
    PressKey(SDLK_f);
    Frame();
    // Both triggers together write screen.bmp at the screen's 320 by 240 and clear both flags; the
    // file is removed so each later check sees only new pictures.
    EXPECT_FALSE(bLeftTrigger || bRightTrigger);
    SDL_Surface* shot = SDL_LoadBMP("screen.bmp");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 240);
    SDL_FreeSurface(shot);
    ASSERT_EQ(unlink("screen.bmp"), 0);

    for (int i = 0; i < 5; i++)
        Frame();
    EXPECT_NE(access("screen.bmp", F_OK), 0) << "still held: no second picture";

    ReleaseKey(SDLK_d);
    ReleaseKey(SDLK_f);
    // A second picture comes only after both triggers are released and pressed again, here by
    // buttons.
    PressButton(BUTTON_L);
    Frame();
    EXPECT_NE(access("screen.bmp", F_OK), 0) << "one trigger is not enough";
    PressButton(BUTTON_R);
    Frame();
    EXPECT_EQ(access("screen.bmp", F_OK), 0);
}

TEST_F(Game, WhileDestroyedOnlyVolumeWaitsAndTheScreenshotStillWorks)
{
    Begin();
    Frame();
    Player.iX = 200;
    DestroyShip();
    Uint32 died = GetTicks();
    iVolume = 64;
    PressKey(SDLK_LEFT);
    PressKey(SDLK_z);
    PressKey(SDLK_SPACE);
    PressKey(SDLK_EQUALS);
    // While the ship is destroyed, movement, firing and the shield do nothing, and the volume
    // request is kept in bVolUp instead of applied.
    Frame();
    EXPECT_EQ(Player.iX, 200);
    for (const ShotRecord& laser : PlayerLaser)
        EXPECT_FALSE(laser.bActive);
    EXPECT_FALSE(bShield);
    EXPECT_EQ(iVolume, 64);
    EXPECT_TRUE(bVolUp);

    PressKey(SDLK_d);
    PressKey(SDLK_f);
    Frame();
    EXPECT_EQ(access("screen.bmp", F_OK), 0);

    DriveClock(died + 2001);
    Pass();  // back, and the held controls act in the same frame
    EXPECT_FALSE(bDied);
    // The held left, fire and volume keys act on the respawn frame: 3 px left, one step up to 72,
    // and a laser in slot 0.
    EXPECT_EQ(Player.iX, 132);
    EXPECT_EQ(iVolume, 72);
    EXPECT_FALSE(bVolUp);
    EXPECT_TRUE(PlayerLaser[0].bActive);
}
