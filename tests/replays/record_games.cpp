// Plays the test suite's recorded games through the real game and records
// them exactly as --record does: the harness drives the clock and sends the
// key presses, and a small pilot decides them from what it sees of the game.
// Each recording is checked by playing it back before it is kept.
//
//   record_games FOLDER [NAME...]   writes FOLDER/NAME.zxr (all four by default)
//
// The pilot only presses keys; nothing of the game is touched, so the
// recordings are games a player could have played.
#include "game/explosions.h"
#include "game/formation.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "assets/images.h"
#include "scores/highscores.h"
#include "screens/highscore_screens.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "shell/replay.h"
#include "tests/support/harness.h"
#include "tests/support/pilot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum { FRAME_MS = 17, HORIZON = 60, LOWEST_X = -12, HIGHEST_X = 304,
       XS = HIGHEST_X - LOWEST_X + 1, FAR = 1 << 28 };

// ---- keys held down, sent as presses and releases when they change

bool held[SDLK_LAST];

void Hold(SDLKey key, bool down)
{
    if (held[key] == down)
        return;
    held[key] = down;
    if (down)
        PressKey(key);
    else
        ReleaseKey(key);
}

void LetGoOfEverything()
{
    for (int key = 0; key < SDLK_LAST; key++)
        Hold(static_cast<SDLKey>(key), false);
}

// One pass of the mode loop, a frame's time after the last.
void Step(int passes = 1)
{
    for (int i = 0; i < passes; i++) {
        AdvanceClock(FRAME_MS);
        Pass();
    }
}

void Tap(SDLKey key, int passesAfter = 3)
{
    Hold(key, true);
    Step();
    Hold(key, false);
    Step(passesAfter);
}

// ---- what the pilot sees coming

int ShipWidth() { return ShipsSurface[0]->w; }
int ShipHeight() { return ShipsSurface[0]->h; }

// unsafe[t][x]: a ship standing at x when the shots have moved t times is hit.
bool unsafe[HORIZON + 1][XS];

void MarkBox(int t, int x, int y, int w, int h)
{
    if (y + h <= SHIP_ROW || y >= SHIP_ROW + ShipHeight())
        return;
    // A pixel to spare on either side.
    for (int shipX = x - ShipWidth() - 1; shipX <= x + w + 1; shipX++)
        if (shipX >= LOWEST_X && shipX <= HIGHEST_X)
            unsafe[t][shipX - LOWEST_X] = true;
}

void MapThreats()
{
    std::memset(unsafe, 0, sizeof unsafe);
    for (const ShotRecord& shot : EnemyFire) {
        if (!shot.bActive)
            continue;
        for (int t = 1; t <= HORIZON && shot.iY + shot.iDY * (t - 1) <= 234; t++)
            MarkBox(t, shot.iX, shot.iY + shot.iDY * t, SHOT_WIDTH, SHOT_HEIGHT);
    }
    for (const CParticle& live : Particle) {
        if (!live.bActive)
            continue;
        CParticle p = live;
        const SDL_Surface* image = EffectsSurface[p.iImage];
        for (int t = 1; t <= HORIZON && p.bActive; t++) {
            p.UpdatePosition();
            p.UpdatePosition();
            MarkBox(t, p.iX, p.iY, image->w, image->h);
        }
    }
    // Lasers turned back by the armoured ships come down again.
    for (const ShotRecord& laser : PlayerLaser) {
        if (!laser.bActive || laser.iDY <= 0)
            continue;
        for (int t = 1; t <= HORIZON; t++)
            MarkBox(t, laser.iX + laser.iDX * (t - 1), laser.iY + laser.iDY * (t - 1), SHOT_WIDTH, SHOT_HEIGHT);
    }
}

// The move (-1, 0, 1) that keeps the ship out of every shot over the
// horizon and brings it nearest to `goal`; false when every move is hit.
bool ChooseMove(int goal, int* best)
{
    static int cost[HORIZON + 1][XS];
    for (int k = HORIZON - 1; k >= 1; k--) {
        for (int i = 0; i < XS; i++) {
            int x = LOWEST_X + i;
            // Every frame away from the goal costs: the ship goes now, not later.
            int value = FAR;
            if (!unsafe[k + 1][i]) {
                int rest = k == HORIZON - 1 ? 0 : FAR;
                for (int move = -1; move <= 1 && k < HORIZON - 1; move++) {
                    int next = ShipXAfterMove(x, move) - LOWEST_X;
                    if (next >= 0 && next < XS && cost[k + 1][next] < rest)
                        rest = cost[k + 1][next];
                }
                if (rest < FAR)
                    value = rest + std::abs(x - goal);
            }
            cost[k][i] = value;
        }
    }
    int bestValue = FAR;
    for (int move : {0, -1, 1}) {
        int next = ShipXAfterMove(Player.iX, move) - LOWEST_X;
        if (next >= 0 && next < XS && cost[1][next] < bestValue) {
            bestValue = cost[1][next];
            *best = move;
        }
    }
    return bestValue < FAR;
}

// ---- what the pilot aims at

// Where an enemy will be after `frames` frames of its path (dives ignored).
int FutureCentre(const CEnemySprite& enemy, int frames)
{
    if (enemy.iMode != 1)
        return enemy.CurrentX() + enemy.iWidth / 2;
    CEnemySprite e = enemy;
    for (int f = 0; f < frames; f++) {
        if (e.iX != e.iTargetX || e.iY != e.iTargetY) {
            e.iX += e.iX < e.iTargetX ? 1 : e.iX > e.iTargetX ? -1 : 0;
            e.iY += e.iY < e.iTargetY ? 1 : e.iY > e.iTargetY ? -1 : 0;
        } else {
            e.iPathStep = (e.iPathStep + 1) % 8;
            e.iTargetX = e.iX + VECTOR_X[e.iPath * 8 + e.iPathStep];
            e.iTargetY = e.iY + VECTOR_Y[e.iPath * 8 + e.iPathStep];
        }
    }
    return e.iX + e.iWidth / 2;
}

int LaserFrames(const CEnemySprite& enemy)
{
    int speed = Player.bDoubleLaser || Player.bSpreadLaser ? 3 : 4;
    return (210 - enemy.CurrentY() - enemy.iHeight / 2) / speed;
}

// The armoured ships turn lasers back: the pilot leaves them for last.
int Target(bool* armoured)
{
    int best = -1;
    int bestCost = FAR;
    for (int k = 0; k < WaveEnemyCount(); k++) {
        const CEnemySprite& e = Enemy[k];
        if (!e.bActive)
            continue;
        int cost = std::abs(FutureCentre(e, LaserFrames(e)) - (Player.iX + ShipWidth() / 2)) + e.iHealth * 4 +
                   (e.iType == 7 ? 400 : 0);
        if (cost < bestCost) {
            bestCost = cost;
            best = k;
        }
    }
    *armoured = best >= 0 && Enemy[best].iType == 7;
    return best;
}

// A falling power-up the ship can still reach, or -1.
int ReachablePowerUp()
{
    for (int kind = 0; kind < POWERUP_KINDS; kind++) {
        const PowerUpRecord& p = PowerUp[kind];
        if (!p.bActive)
            continue;
        int framesLeft = SHIP_ROW - (p.iY + 16);
        int distance = std::abs(p.iX + 8 - (Player.iX + ShipWidth() / 2));
        if (framesLeft > 0 && distance / Player.iSpeed < framesLeft)
            return kind;
    }
    return -1;
}

struct Pilot {
    bool bDodge = true;      // false: the pilot stops caring about shots
    bool bShield = true;     // raises the shield when nothing else helps
    bool bPowerUps = true;   // goes for falling power-ups
    bool bMissiles = true;   // fires missiles at armoured ships
    int iMissileHealth = 7;  // ... and at any ship this healthy
    bool bSteering = false;  // a missile in flight is steered
};

// One game frame's worth of decisions, sent as key changes.
void Fly(const Pilot& pilot)
{
    if (bDied || !Player.bActive) {
        LetGoOfEverything();
        return;
    }
    bool armoured = false;
    int target = Target(&armoured);
    int goal = Player.iX;
    if (target >= 0)
        goal = FutureCentre(Enemy[target], LaserFrames(Enemy[target])) - ShipWidth() / 2;
    int powerUp = pilot.bPowerUps ? ReachablePowerUp() : -1;
    if (powerUp >= 0)
        goal = PowerUp[powerUp].iX + 8 - ShipWidth() / 2;

    int move = 0;
    bool trapped = false;
    if (pilot.bDodge) {
        MapThreats();
        trapped = !ChooseMove(goal, &move) || unsafe[1][Player.iX - LOWEST_X];
    } else {
        move = goal < Player.iX - 2 ? -1 : goal > Player.iX + 2 ? 1 : 0;
    }
    Hold(SDLK_LEFT, move < 0);
    Hold(SDLK_RIGHT, move > 0);
    Hold(SDLK_z, true);
    Hold(SDLK_SPACE, pilot.bShield && trapped && bShieldReady && !::bShield);

    bool launch = pilot.bMissiles && Player.bMissiles && !PlayerMissile.bActive && target >= 0 &&
                  std::abs(goal - Player.iX) < 6 && (armoured || Enemy[target].iHealth >= pilot.iMissileHealth);
    Hold(SDLK_x, launch && !held[SDLK_x]);
    int steering = 0;
    if (pilot.bSteering && PlayerMissile.bActive && target >= 0) {
        int aim = FutureCentre(Enemy[target], (PlayerMissile.iY - Enemy[target].CurrentY()) / 3) -
                  (PlayerMissile.iX + 8);
        steering = aim < -1 ? -1 : aim > 1 ? 1 : 0;
    }
    Hold(SDLK_d, steering < 0);
    Hold(SDLK_f, steering > 0);
}

// ---- the games

std::string sFolder;

struct Session {
    std::string path;
    Session(const char* name, unsigned menuWait) : path(sFolder + name + ".zxr")
    {
        std::memset(held, 0, sizeof held);
        StartGame(1);
        ResetProgramState();
        StartRecording(path.c_str());
        SkipSplash();
        Step(static_cast<int>(menuWait));
        Tap(SDLK_z, 0);
    }
    ~Session()
    {
        StopRecording();
        StopGame();
    }
};

bool Fail(const char* name, const char* why)
{
    std::fprintf(stderr, "%s: %s\n", name, why);
    return false;
}

// The alien has its say; then on into the next round.
void SitThroughTheTransmission()
{
    LetGoOfEverything();
    Step(150);
    Tap(SDLK_x, 0);
}

// Until the game leaves mode 1 by itself or `until` says so; a cleared round
// goes on through the transmission unless `stopAtTransmission`.
template <class Until>
void PlayUntil(const Pilot& pilot, int maxFrames, Until until, bool stopAtTransmission = false)
{
    for (int f = 0; f < maxFrames && !until(); f++) {
        if (PlayMode == MODE_TRANSMISSION && !stopAtTransmission)
            SitThroughTheTransmission();
        if (PlayMode != MODE_GAME)
            break;
        Fly(pilot);
        Step();
    }
}

bool LeaveForMenu()
{
    LetGoOfEverything();
    Tap(SDLK_ESCAPE, 0);
    return PlayMode == MODE_MENU;
}

// The whole round: fourteen waves, the transmission, and on into the next.
bool ClearTheRound(const char* name, unsigned menuWait)
{
    Session session(name, menuWait);
    Pilot pilot;
    pilot.bSteering = true;
    PlayUntil(pilot, 200000, [] { return false; }, true);
    if (PlayMode != MODE_TRANSMISSION)
        return Fail(name, "the pilot did not clear the round");
    SitThroughTheTransmission();
    PlayUntil(pilot, 1500, [] { return iCurrentWave >= 2; });
    if (PlayMode != MODE_GAME || iLives == 0)
        return Fail(name, "the next round did not go on");
    return LeaveForMenu();
}

// Good enough for the table, then every life lost and the initials typed,
// with one taken back.
bool LoseEveryLife(const char* name, unsigned menuWait)
{
    Session session(name, menuWait);
    Pilot pilot;
    Sint32 enough = HighScores[HIGH_SCORES - 1].lPoints + 200;
    PlayUntil(pilot, 60000, [&] { return lScore > enough; });
    if (lScore <= enough)
        return Fail(name, "the score never reached the table");
    Pilot careless;
    careless.bDodge = careless.bShield = careless.bPowerUps = careless.bMissiles = false;
    PlayUntil(careless, 60000, [] { return false; });
    if (PlayMode != MODE_GAME_OVER)
        return Fail(name, "the game did not end");
    LetGoOfEverything();
    Step(60);
    Tap(SDLK_RETURN);
    if (PlayMode != MODE_INITIALS)
        return Fail(name, "no initials entry");
    for (SDLKey key : {SDLK_RIGHT, SDLK_z, SDLK_DOWN, SDLK_z, SDLK_x, SDLK_LEFT, SDLK_z, SDLK_UP, SDLK_UP, SDLK_z})
        Tap(key, 20);
    if (PlayMode != MODE_HIGH_SCORES)
        return Fail(name, "the initials did not reach the table");
    Step(240);  // the table rises into place
    Tap(SDLK_RETURN, 0);
    return PlayMode == MODE_MENU;
}

// Plays on until each of the six power-ups has been taken at least once.
bool TakeEveryPowerUp(const char* name, unsigned menuWait)
{
    Session session(name, menuWait);
    Pilot pilot;
    bool taken[POWERUP_KINDS] = {};
    auto all = [&] {
        taken[POWERUP_FIRE_RATE] |= Player.iFireRateLevel > 0;
        taken[POWERUP_SHIELD] |= Player.iShieldLevel > 0;
        taken[POWERUP_SPREAD] |= Player.bSpreadLaser;
        taken[POWERUP_MISSILES] |= Player.iMissiles > 0 || PlayerMissile.bActive;
        taken[POWERUP_DOUBLE] |= Player.bDoubleLaser;
        taken[POWERUP_SPEED] |= Player.iSpeedLevel > 0;
        for (bool kind : taken)
            if (!kind)
                return false;
        return true;
    };
    PlayUntil(pilot, 200000, all);
    if (!all())
        return Fail(name, "some power-up was never taken");
    PlayUntil(pilot, 180, [] { return false; });
    if (PlayMode != MODE_GAME)
        return Fail(name, "the game ended too soon");
    return LeaveForMenu();
}

// Pause (and a pause refused right after the resume), missiles steered both
// ways, the shield, a screenshot.
bool UseEveryControl(const char* name, unsigned menuWait)
{
    Session session(name, menuWait);
    Pilot pilot;
    pilot.bMissiles = false;
    PlayUntil(pilot, 400, [] { return false; });
    LetGoOfEverything();
    Tap(SDLK_p, 60);
    if (PlayMode != MODE_PAUSE)
        return Fail(name, "no pause");
    Tap(SDLK_p, 5);
    Tap(SDLK_p, 5);  // within 500 ms of the resume: refused
    if (PlayMode != MODE_GAME)
        return Fail(name, "the refused pause paused");
    PlayUntil(pilot, 40000, [] { return Player.bMissiles; });
    if (!Player.bMissiles)
        return Fail(name, "no missiles to fire");
    pilot.bMissiles = true;
    pilot.iMissileHealth = 0;
    pilot.bSteering = true;
    PlayUntil(pilot, 20000, [] { return !Player.bMissiles; });
    PlayUntil(pilot, 200, [] { return !PlayerMissile.bActive; });
    // The shield, as soon as it is ready.
    pilot.bShield = false;
    PlayUntil(pilot, 1000, [] { return bShieldReady; });
    LetGoOfEverything();
    Tap(SDLK_SPACE, 30);
    if (!bShield)
        return Fail(name, "no shield");
    // Both shoulder triggers: a picture of the screen.
    Hold(SDLK_d, true);
    Hold(SDLK_f, true);
    Step();
    LetGoOfEverything();
    Step(30);
    Tap(SDLK_p, 40);
    Tap(SDLK_p, 10);
    PlayUntil(pilot, 300, [] { return false; });
    if (PlayMode != MODE_GAME)
        return Fail(name, "the game ended too soon");
    return LeaveForMenu();
}

// Checks the new recording by playing it back in a fresh session.
bool Verified(const std::string& path)
{
    StartGame(1);
    ResetProgramState();
    bool loaded = LoadRecording(path.c_str());
    char line[300] = "not loaded";
    bool ok = false;
    if (loaded) {
        StartPlayback(true);
        while (IsPlayingBack())
            Pass();
        ok = PlaybackVerdict(line, sizeof line);
    }
    StopGame();
    std::printf("%s: %s\n", path.c_str(), line);
    return ok;
}

// Each game waits its own while in the menu, and longer at each attempt:
// the clock at New Game is the game's seed.
struct Game {
    const char* name;
    bool (*play)(const char* name, unsigned menuWait);
    unsigned menuWait;
};

const Game GAMES[] = {
    {"round", ClearTheRound, 20},
    {"initials", LoseEveryLife, 23},
    {"powerups", TakeEveryPowerUp, 26},
    {"controls", UseEveryControl, 29},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [NAME...]\n", argv[0]);
        return 2;
    }
    sFolder = std::string(argv[1]) + "/";
    int failures = 0;
    for (const Game& game : GAMES) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; i++)
            wanted |= std::strcmp(argv[i], game.name) == 0;
        if (!wanted)
            continue;
        // The pilot is not perfect: another seed is another game.
        bool made = false;
        for (unsigned attempt = 0; attempt < 8 && !made; attempt++)
            made = game.play(game.name, game.menuWait + 7 * attempt) && Verified(sFolder + game.name + ".zxr");
        if (!made) {
            std::fprintf(stderr, "%s: no recording made\n", game.name);
            failures++;
        }
    }
    return failures == 0 ? 0 : 1;
}
