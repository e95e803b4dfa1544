/*
 * Tests the title menu through whole passes with queued input: a cursor over entries 1 to 4, New
 * Game, High Scores, Controls and Quit, chosen with z or button X, along with Escape, the volume
 * controls, the rippling title and the marker beside the chosen entry. Choosing New Game is
 * checked against what a previous game left behind, and the ripple is checked pixel by pixel
 * against the menu picture.
 */
#include "screens/menu.h"

#include <SDL/SDL_mixer.h>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/backdrop.h"
#include "game/explosions.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "screens/highscore_screens.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/modeloop.h"
#include "shell/platform.h"
#include "sound/sound.h"
#include "tests/screens/screen_checks.h"
#include "tests/support/harness.h"
#include "assets/lcb.h"

#include <cstring>

namespace {

class MenuTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        PlayMode = MODE_MENU;
        iOption = 1;
    }
};

// One move from entry from to entry to, by key when key is 0 or more, otherwise by button.
struct CursorCase {
    const char* name;
    int from;
    int key;     // an SDLKey or -1
    int button;  // or -1
    int to;
};

const CursorCase CURSOR_CASES[] = {
    {"up from New Game wraps to Quit", 1, SDLK_UP, -1, 4},
    {"button up from New Game wraps to Quit", 1, -1, BUTTON_UP, 4},
    {"down from Quit wraps to New Game", 4, SDLK_DOWN, -1, 1},
    {"button down from Quit wraps to New Game", 4, -1, BUTTON_DOWN, 1},
    {"up from Controls", 3, SDLK_UP, -1, 2},
    {"down from High Scores", 2, -1, BUTTON_DOWN, 3},
};

TEST_F(MenuTest, CursorMovesAndWrapsWithOneSoundPerMove)
{
    for (const CursorCase& c : CURSOR_CASES) {
        SCOPED_TRACE(c.name);
        iOption = c.from;
        int sounds = EffectsPlayedBy([&] {
            if (c.key >= 0)
                PressKeyAndPass(static_cast<SDLKey>(c.key));
            else
                PressButtonAndPass(c.button);
        });
        EXPECT_EQ(iOption, c.to);
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(PlayMode, MODE_MENU);
    }
}

TEST_F(MenuTest, TwoQueuedMovesBothTakeEffectInOnePass)
{
    iOption = 1;
    int sounds = EffectsPlayedBy([] {
        // Both moves are queued before one pass and each is handled: 1 goes to 3 with a sound for
        // each step.
        TapKey(SDLK_DOWN);
        TapButton(BUTTON_DOWN);
        Pass();
    });
    EXPECT_EQ(iOption, 3);
    EXPECT_EQ(sounds, 2);
}

TEST_F(MenuTest, OtherInputsNeitherMoveNorChoose)
{
    // The stick's diagonals, A, and the keys the other screens use.
    const int buttons[] = {1, 3, 5, 7, BUTTON_A, BUTTON_B, BUTTON_Y, BUTTON_START, BUTTON_SELECT, BUTTON_CLICK};
    const SDLKey keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_x, SDLK_RETURN, SDLK_p, SDLK_SPACE};
    iOption = 2;
    int sounds = EffectsPlayedBy([&] {
        for (int button : buttons)
            TapButton(button);
        for (SDLKey key : keys)
            TapKey(key);
        // Releasing z, X or down is not a press, so nothing moves or is chosen.
        ReleaseKey(SDLK_z);
        ReleaseButton(BUTTON_X);
        ReleaseKey(SDLK_DOWN);
        Pass();
    });
    EXPECT_EQ(iOption, 2);
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_FALSE(bQuit);
}

TEST_F(MenuTest, EscapeQuitsLikeTheQuitEntry)
{
    // Escape sets bQuit at once without choosing Quit and without leaving the menu mode.
    PressKeyAndPass(SDLK_ESCAPE);
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(PlayMode, MODE_MENU);

    bQuit = false;
    iOption = 4;
    PressKeyAndPass(SDLK_z);
    EXPECT_TRUE(bQuit);
    EXPECT_EQ(PlayMode, MODE_MENU);

    bQuit = false;
    PressButtonAndPass(BUTTON_X);
    EXPECT_TRUE(bQuit);
}

TEST_F(MenuTest, QuitEndsTheLoopAfterThePass)
{
    iOption = 4;
    PressKey(SDLK_z);
    RunModeLoop();  // returns only because the pass set bQuit
    EXPECT_TRUE(bQuit);
}

TEST_F(MenuTest, VolumeKeysStepByEightWithinLimits)
{
    iVolume = 64;
    // Each volume step is 8 and is applied to the music at once: 64 becomes 72.
    PressKeyAndPass(SDLK_EQUALS);
    EXPECT_EQ(iVolume, 72);
    EXPECT_EQ(Mix_VolumeMusic(-1), 72);
    PressButtonAndPass(BUTTON_VOLDOWN);
    PressKeyAndPass(SDLK_MINUS);
    EXPECT_EQ(iVolume, 56);
    // From 56, nine raises reach 128 and the tenth is held at the top; twenty lowerings from 128
    // stop at 0, and sound channel 0 follows.
    for (int i = 0; i < 10; i++)
        PressButton(BUTTON_VOLUP);
    Pass();
    EXPECT_EQ(iVolume, 128);
    for (int i = 0; i < 20; i++)
        PressKey(SDLK_MINUS);
    Pass();
    EXPECT_EQ(iVolume, 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    // Volume is global mixer state, so it is set back to 64 and applied for the tests that follow.
    iVolume = 64;
    ApplyVolume();
}

TEST_F(MenuTest, HighScoresOpensTheTableFromBelowTheScreen)
{
    iOption = 2;
    // A scroll left from an earlier visit is reset so the table again starts below the screen.
    iHighScoreScrollY = 150;
    PressKeyAndPass(SDLK_z);
    EXPECT_EQ(PlayMode, MODE_HIGH_SCORES);
    EXPECT_EQ(iHighScoreScrollY, 0);
    EXPECT_EQ(MenuPicture(), 3);
}

TEST_F(MenuTest, ControlsOpensTheControlsPicture)
{
    iOption = 3;
    PressButtonAndPass(BUTTON_X);
    EXPECT_EQ(PlayMode, MODE_CONTROLS);
    EXPECT_EQ(MenuPicture(), 1);
}

TEST_F(MenuTest, AChoiceDoesNotStopLaterPressesInTheSamePass)
{
    iOption = 3;
    // Choosing Controls does not drop the later up press in the same pass, which still moves the
    // cursor from 3 to 2.
    PressKey(SDLK_z);
    PressKey(SDLK_UP);
    Pass();
    EXPECT_EQ(PlayMode, MODE_CONTROLS);
    EXPECT_EQ(iOption, 2);
}

TEST_F(MenuTest, ChoosingAnOutOfRangeEntryDoesNothing)
{
    // Entry 7 is outside 1 to 4, so choosing it changes nothing; iOption is put back afterwards.
    iOption = 7;
    PressKeyAndPass(SDLK_z);
    EXPECT_EQ(PlayMode, MODE_MENU);
    EXPECT_FALSE(bQuit);
    EXPECT_EQ(MenuPicture(), 0);
    iOption = 1;
}

int ActiveEnemies()
{
    int count = 0;
    for (const CEnemySprite& enemy : Enemy)
        count += enemy.bActive ? 1 : 0;
    return count;
}

TEST_F(MenuTest, NewGameResetsWhateverTheLastGameLeft)
{
    // A game that ended badly, deep in the round, with everything powered up.
    lScore = 123456;
    iLives = 0;
    bDied = true;
    lLastDied = 99999;
    iCurrentWave = 11;
    iBackgroundMode = BACKDROP_LEAVING;
    iBackgroundScroll = 77;
    // Held-input flags and every power-up are left set to show New Game clears them.
    bLeft = bA = bX = bPad = bVolUp = true;
    Player.bSpreadLaser = Player.bDoubleLaser = Player.bMissiles = true;
    Player.iSpeedLevel = Player.iShieldLevel = Player.iFireRateLevel = 3;
    Player.bActive = false;
    PlayerLaser[0].bActive = true;
    PlayerMissile.bActive = true;
    PowerUp[2].bActive = true;
    Explode[5].bActive = true;
    Particle[3].bActive = true;
    // An all-zero starfield lets the check below tell that the stars were placed again.
    for (SDL_Rect& star : starfield)
        star = SDL_Rect{0, 0, 0, 0};
    Mix_HaltMusic();

    iOption = 1;
    PressKeyAndPass(SDLK_z);

    EXPECT_EQ(PlayMode, MODE_GAME);
    EXPECT_EQ(lScore, 0);
    EXPECT_EQ(iLives, 3);
    EXPECT_FALSE(bDied);
    EXPECT_EQ(lLastDied, 0u);
    EXPECT_EQ(iCurrentWave, 0);
    EXPECT_EQ(iBackgroundMode, BACKDROP_STANDING);
    EXPECT_EQ(iBackgroundScroll, 0);
    EXPECT_FALSE(bLeft || bA || bX || bPad || bVolUp);
    EXPECT_FALSE(Player.bSpreadLaser || Player.bDoubleLaser || Player.bMissiles);
    EXPECT_TRUE(Player.bActive);
    EXPECT_FALSE(PlayerLaser[0].bActive);
    EXPECT_FALSE(PlayerMissile.bActive);
    EXPECT_FALSE(PowerUp[2].bActive);
    EXPECT_FALSE(Explode[5].bActive);
    EXPECT_FALSE(Particle[3].bActive);
    // The first wave's enemies, and no more, are active.
    EXPECT_EQ(ActiveEnemies(), Waves[0].iEnemyCount);
    bool starsPlaced = false;
    for (const SDL_Rect& star : starfield)
        starsPlaced = starsPlaced || star.w != 0 || star.x != 0 || star.y != 0;
    EXPECT_TRUE(starsPlaced);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(MenuTest, NewGameStartsTheInGameTrackNotTheTitle)
{
    Mix_Music* title = music;
    music = nullptr;  // a title track started by mistake would now be silence
    iOption = 1;
    PressButtonAndPass(BUTTON_X);
    // Restored so later tests have the title track.
    music = title;
    EXPECT_EQ(PlayMode, MODE_GAME);
    EXPECT_TRUE(Mix_PlayingMusic());
}

// The title seen through the ripple: row k of the picture shifted sideways by
// WAVE_OFFSET[p + k], then column l shifted down by WAVE_OFFSET[p + l].
TEST_F(MenuTest, TitleRipplesRowsSidewaysAndColumnsUpAndDown)
{
    SkipSplash();
    ASSERT_EQ(PlayMode, MODE_MENU);
    for (int phase : {0, 5, 17}) {
        SCOPED_TRACE(phase);
        // Setting the last step time to now keeps the phase fixed during the pass, so the pixels
        // can be checked against phase.
        iWaveOffset = phase;
        lLastWave = GetTicks();  // no phase step during this pass
        Pass();
        int mismatches = 0;
        SDL_LockSurface(menu);
        // For column l, dy comes from the entry at phase + l and output row y takes picture row y
        // − dy; that row is shifted by dx from its own entry at phase + k, so the pixel comes from
        // column l − dx, and rows the shift takes outside 0 to 79 must be black. The surface is
        // locked while its pixels are read.
        for (int l = 3; l < 317; l++) {
            int dy = WAVE_OFFSET[(phase + l) % 24];
            for (int y = 0; y < 80; y++) {
                int k = y - dy;
                Uint16 expected = 0;
                if (k >= 0 && k < 80) {
                    int dx = WAVE_OFFSET[(phase + k) % 24];
                    const Uint8* row = static_cast<const Uint8*>(menu->pixels) + k * menu->pitch;
                    expected = reinterpret_cast<const Uint16*>(row)[l - dx];
                }
                mismatches += PixelAt(l, y) != expected ? 1 : 0;
            }
        }
        SDL_UnlockSurface(menu);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(MenuTest, RipplePhaseStepsAtMostEveryTwentyOneMilliseconds)
{
    // After 20 ms nothing changes; at 21 ms one step is taken and the step time becomes now, and
    // the next step wraps 23 to 0.
    iWaveOffset = 22;
    lLastWave = GetTicks();
    AdvanceClock(20);
    Pass();
    EXPECT_EQ(iWaveOffset, 22);
    AdvanceClock(1);
    Pass();
    EXPECT_EQ(iWaveOffset, 23);
    EXPECT_EQ(lLastWave, GetTicks());
    AdvanceClock(100);  // a long gap still gives one step
    Pass();
    EXPECT_EQ(iWaveOffset, 0);
}

TEST_F(MenuTest, MarkerStandsBesideTheChosenEntry)
{
    for (int entry = 1; entry <= 4; entry++) {
        SCOPED_TRACE(entry);
        iOption = entry;
        Pass();
        // The marker for entry n is a 16-by-20 box at x 100, y 110 + 22 × (n − 1), so 110 for New
        // Game and 176 for Quit, and only the chosen one is drawn.
        for (int other = 1; other <= 4; other++)
            EXPECT_EQ(RegionIsDrawn(100, 110 + 22 * (other - 1), 16, 20), other == entry);
    }
}

}  // namespace

namespace {

// The menu's title ripple draws into the backdrop surface; the first wave
// of a game loads its backdrop afresh, so none of the title reaches the sky.
TEST_F(MenuTest, TheTitleRippleNeverReachesTheGamesBackdrop)
{
    RunFor(200);  // the ripple draws the title into `background` every pass
    // NewGame must load the first wave's backdrop, picture 4 of the asset file, over whatever the
    // ripple drew.
    NewGame();
    SDL_Surface* splash = LoadImage("data/zentarix4.lcb", 4);
    ASSERT_EQ(background->w, splash->w);
    ASSERT_EQ(background->h, splash->h);
    // Compares the whole 320-by-240 image at two bytes a pixel, 153,600 bytes, in one block.
    EXPECT_EQ(std::memcmp(background->pixels, splash->pixels, 320 * 240 * 2), 0);
    FreeImage(splash);
}

}  // namespace
