// playtest: plays the real game headless with scripted players of rising
// skill, over many seeds, and prints how far each of them gets, wave by wave,
// so that a level's difficulty curve can be read before anyone plays it.
//
//   playtest [--level FILE] [--seeds N] [--first-seed S] [--players LIST]
//            [--rounds R] [--runs]
//
// FILE is a level file (data/l1.dat by default) or its text source (*.txt,
// compiled with the levelc that sits next to this program). LIST is a comma
// separated choice of idle, newcomer, steady and expert (all by default).
// A run starts a new game from the main menu and ends at game over, after R
// rounds (1 by default: the transmission has been seen), or when no wave has
// fallen for three minutes of play. --runs prints one line per run as well.
//
// The game runs through the test harness: SDL's dummy drivers, a driven
// clock (17 ms a frame, so every pass is one game frame), the program's
// globals reset between runs, and the players' buttons pushed as real key
// events. The players:
//   idle      touches nothing.
//   newcomer  holds fire and sweeps from one end of the formation to the other.
//   steady    sweeps the same way but dodges the shots it notices: those in
//             the lower part of the screen near its ship, a quarter of a
//             second late, overlooking one thin shot in five and one aimed
//             shot in twenty. It raises the shield when a hit is coming and
//             launches missiles at what is above it.
//   expert    sees every shot, aimed shot and turned-back laser on the screen
//             after a reaction time of 0.2 s and plans its moves a second
//             ahead to stay clear of them; it picks its targets, leads them,
//             collects power-ups, steers its missiles onto armoured ships and
//             keeps the shield for emergencies.
#include "assets/draw.h"
#include "assets/image_slots.h"
#include "game/explosions.h"
#include "game/formation.h"
#include "game/level.h"
#include "game/player.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "tests/support/harness.h"
#include "tests/support/pilot.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

enum PlayerKind { IDLE, NEWCOMER, STEADY, EXPERT, PLAYER_KINDS };
const char* const PLAYER_NAMES[PLAYER_KINDS] = {"idle", "newcomer", "steady", "expert"};

enum { FRAME_MS = 17, ROUND_WAVES = 14, START_TICK = 20000 };
enum { STALL_FRAMES = 3 * 60 * 1000 / FRAME_MS };

// The ship's box, and the x range its movement rules allow.
enum { SHIP_W = PLAYER_SHIP_SIZE, SHIP_H = PLAYER_SHIP_SIZE, SHIP_X_MIN = -6, SHIP_X_MAX = 300 };
enum { X_SPAN = SHIP_X_MAX - SHIP_X_MIN + 1 };

// ---------------------------------------------------------------------------
// The buttons a player holds, pushed to the game as key events on change.

enum Button { B_LEFT, B_RIGHT, B_FIRE, B_MISSILE, B_SHIELD, B_STEER_LEFT, B_STEER_RIGHT, BUTTONS };
const SDLKey BUTTON_KEY[BUTTONS] = {SDLK_LEFT, SDLK_RIGHT, SDLK_z, SDLK_x, SDLK_SPACE, SDLK_d, SDLK_f};

struct Held {
    bool down[BUTTONS] = {};
};

void Send(const Held& want, Held& held)
{
    for (int b = 0; b < BUTTONS; b++) {
        if (want.down[b] == held.down[b])
            continue;
        if (want.down[b])
            PressKey(BUTTON_KEY[b]);
        else
            ReleaseKey(BUTTON_KEY[b]);
        held.down[b] = want.down[b];
    }
}

// ---------------------------------------------------------------------------
// What threatens the ship: every enemy shot, aimed shot and laser turned back
// down, predicted frame by frame with the game's own rules. hit[f][x] is set
// when a ship standing at x when frame f begins would be hit in frame f.

enum { HORIZON_MAX = 64 };

struct Threats {
    ShotRecord shots[ENEMY_SHOTS];
    CParticle particles[PARTICLES];
    ShotRecord lasers[PLAYER_LASERS];
};

Threats Snapshot()
{
    Threats t;
    std::copy(EnemyFire, EnemyFire + ENEMY_SHOTS, t.shots);
    std::copy(Particle, Particle + PARTICLES, t.particles);
    std::copy(PlayerLaser, PlayerLaser + PLAYER_LASERS, t.lasers);
    return t;
}

struct DangerMap {
    int frames = 0;
    bool hit[HORIZON_MAX + 1][X_SPAN];       // exact boxes
    bool close[HORIZON_MAX + 1][X_SPAN];     // boxes widened by a margin

    void Clear(int horizon)
    {
        frames = horizon;
        std::memset(hit, 0, sizeof hit);
        std::memset(close, 0, sizeof close);
    }
    // A box at (x, y, w, h) in frame f: every ship x whose box would overlap it.
    void Mark(int f, int x, int y, int w, int h)
    {
        if (f < 1 || f > frames || y + h - 1 < SHIP_ROW || y > SHIP_ROW + SHIP_H - 1)
            return;
        const int margin = 3;
        for (int sx = x - SHIP_W + 1 - margin; sx <= x + w - 1 + margin; sx++) {
            if (sx < SHIP_X_MIN || sx > SHIP_X_MAX)
                continue;
            close[f][sx - SHIP_X_MIN] = true;
            if (sx >= x - SHIP_W + 1 && sx <= x + w - 1)
                hit[f][sx - SHIP_X_MIN] = true;
        }
    }
};

// Where the game removes a falling shot and a laser, and where a volley starts.
enum { SHOT_BOTTOM = 234, LASER_TOP = 0, LASER_BOTTOM = 229, LASER_ROW = 210 };

// How a player sees the shots: late by some frames, only below some row and
// near its ship, and now and then not at all.
struct Eyes {
    int lateFrames;
    int fromY;       // shots above this row go unnoticed
    int reach;       // and those further than this from the ship's centre
    int missLines;   // the share of the thin shots and lasers never noticed
    int missBlobs;   // the share of the aimed shots (8 x 8 sprites) never noticed
};

// Whether a shot is noticed: where it is in the snapshot, and a fixed draw
// per shot (its record and its own unchanging numbers) for the misses.
bool Notices(const Eyes& eyes, unsigned salt, int x, int y, unsigned identity, int missPercent)
{
    if (y < eyes.fromY || std::abs(x - (Player.iX + SHIP_W / 2)) > eyes.reach)
        return false;
    unsigned h = (identity ^ salt) * 2654435761u;
    h ^= h >> 15;
    return static_cast<int>(h % 100) >= missPercent;
}

// Frame `skip` + 1 of the prediction is the next frame; a player who sees the
// world late predicts the frames it missed and marks only those after them.
void MarkThreats(DangerMap& map, const Threats& t, int skip, const Eyes& eyes, unsigned salt)
{
    int last = skip + map.frames;
    for (int k = 0; k < ENEMY_SHOTS; k++) {
        const ShotRecord& shot = t.shots[k];
        if (!shot.bActive || !Notices(eyes, salt, shot.iX, shot.iY, k * 1009u + shot.iX, eyes.missLines))
            continue;
        // Each frame the shot falls, is tested, and goes once past the bottom.
        for (int f = 1; f <= last && shot.iY + shot.iDY * (f - 1) <= SHOT_BOTTOM; f++)
            map.Mark(f - skip, shot.iX, shot.iY + shot.iDY * f, SHOT_WIDTH, SHOT_HEIGHT);
    }
    for (int k = 0; k < PARTICLES; k++) {
        const CParticle& original = t.particles[k];
        unsigned identity = 50000u + k * 1009u + original.iTargetX * 7u + original.iDX2 * 13u + original.iDY2;
        if (!original.bActive || !Notices(eyes, salt, original.iX, original.iY, identity, eyes.missBlobs))
            continue;
        CParticle p = original;
        for (int f = 1; f <= last && p.bActive; f++) {
            p.UpdatePosition();
            p.UpdatePosition();
            map.Mark(f - skip, p.iX, p.iY, ENEMY_SHOT_SIZE, ENEMY_SHOT_SIZE);
        }
    }
    for (int k = 0; k < PLAYER_LASERS; k++) {
        const ShotRecord& laser = t.lasers[k];
        if (!laser.bActive || laser.iDY <= 0 ||
            !Notices(eyes, salt, laser.iX, laser.iY, 90000u + k * 1009u, eyes.missLines))
            continue;
        // A turned-back laser is tested where it is, then moves.
        int x = laser.iX, y = laser.iY;
        for (int f = 1; f <= last; f++) {
            map.Mark(f - skip, x, y, SHOT_WIDTH, SHOT_HEIGHT);
            x += laser.iDX;
            y += laser.iDY;
            if (y <= LASER_TOP || y > LASER_BOTTOM || x <= 0 || x > 318)
                break;
        }
    }
}

// The frames the ship is still shielded for, counting from the next.
int ShieldedFrames()
{
    if (!bShield)
        return 0;
    Uint32 now = GetTicks();
    Uint32 end = lShield + static_cast<Uint32>(iShieldLength);
    return end > now ? static_cast<int>((end - now) / FRAME_MS) : 0;
}

bool ShieldCanRise()
{
    return !bShield && GetTicks() + FRAME_MS > lShield + static_cast<Uint32>(iShieldRechargeDelay);
}

// The plan: the cheapest way through the danger map, by dynamic programming
// over (frame, x). A move that ends in a hit is forbidden, one that passes
// close to a shot costs extra, and every frame costs the distance from
// `goal`. Returns the first move (-1, 0, +1) and how many frames the best
// path survives (the horizon when it survives them all).
struct Plan {
    int move;
    int survives;
};

Plan PlanMoves(const DangerMap& map, int goal)
{
    static int cost[HORIZON_MAX + 1][X_SPAN];
    static signed char first[HORIZON_MAX + 1][X_SPAN];
    const int UNREACHED = INT_MAX / 2;
    for (int f = 0; f <= map.frames; f++)
        std::fill(cost[f], cost[f] + X_SPAN, UNREACHED);
    int shielded = ShieldedFrames();
    int start = Player.iX;
    cost[0][start - SHIP_X_MIN] = 0;
    first[0][start - SHIP_X_MIN] = 0;
    int reachedFrame = 0;
    for (int f = 0; f < map.frames; f++) {
        bool any = false;
        for (int i = 0; i < X_SPAN; i++) {
            if (cost[f][i] >= UNREACHED)
                continue;
            int x = i + SHIP_X_MIN;
            // Frame f + 1 tests the ship where it stands now, then it moves.
            bool safe = f + 1 <= shielded || !map.hit[f + 1][i];
            if (!safe)
                continue;
            int risk = (f + 1 > shielded && map.close[f + 1][i]) ? 40 : 0;
            for (int move = -1; move <= 1; move++) {
                int nx = ShipXAfterMove(x, move);
                if (nx < SHIP_X_MIN || nx > SHIP_X_MAX)
                    continue;
                int ni = nx - SHIP_X_MIN;
                int c = cost[f][i] + risk + std::abs(nx - goal) + (move != 0);
                if (c < cost[f + 1][ni]) {
                    cost[f + 1][ni] = c;
                    first[f + 1][ni] = static_cast<signed char>(f == 0 ? move : first[f][i]);
                    any = true;
                }
            }
        }
        if (!any)
            break;
        reachedFrame = f + 1;
    }
    int best = -1;
    for (int i = 0; i < X_SPAN; i++)
        if (cost[reachedFrame][i] < UNREACHED && (best < 0 || cost[reachedFrame][i] < cost[reachedFrame][best]))
            best = i;
    if (reachedFrame == 0 || best < 0)
        return Plan{0, 0};
    return Plan{first[reachedFrame][best], reachedFrame};
}

// ---------------------------------------------------------------------------
// What the players look at.

struct EnemyView {
    int index;
    int x, y, w, h;  // where it is now
    int vx;          // its step along x this frame
};

std::vector<EnemyView> VisibleEnemies()
{
    std::vector<EnemyView> list;
    int count = WaveEnemyCount();
    for (int i = 0; i < count; i++) {
        const CEnemySprite& e = Enemy[i];
        if (!e.bActive)
            continue;
        int vx = e.iMode == 1 ? (e.iTargetX > e.iX) - (e.iTargetX < e.iX)
                              : (e.iDiveTargetX > e.iDiveX) - (e.iDiveTargetX < e.iDiveX);
        list.push_back(EnemyView{i, e.CurrentX(), e.CurrentY(), e.iWidth, e.iHeight, vx});
    }
    return list;
}

// The left and right ends of a sweep under the formation.
void FormationSpan(const std::vector<EnemyView>& enemies, int* left, int* right)
{
    int lo = 400, hi = -400;
    for (const EnemyView& e : enemies) {
        lo = std::min(lo, e.x + e.w / 2 - SHIP_W / 2);
        hi = std::max(hi, e.x + e.w / 2 - SHIP_W / 2);
    }
    if (hi - lo < 40) {
        int mid = (lo + hi) / 2;
        lo = mid - 20;
        hi = mid + 20;
    }
    *left = std::max(lo, 0);
    *right = std::min(hi, 294);
}

struct Brain {
    PlayerKind kind;
    int sweep = 1;          // the sweep's direction
    int target = -1;        // the expert's chosen enemy
    int missileTarget = -1;
    unsigned salt = 0;          // the run's own draw of which shots go unnoticed
    std::vector<Threats> seen;  // the last snapshots, oldest first
};

// Looks at the shots as they were `eyes.lateFrames` ago and marks what it
// noticed of them.
void Look(Brain& brain, const Eyes& eyes, DangerMap& map, int horizon)
{
    brain.seen.push_back(Snapshot());
    if (static_cast<int>(brain.seen.size()) > eyes.lateFrames + 1)
        brain.seen.erase(brain.seen.begin());
    map.Clear(horizon);
    MarkThreats(map, brain.seen.front(), static_cast<int>(brain.seen.size()) - 1, eyes, brain.salt);
}

// Sweeping: on to the end of the formation, then back.
int SweepGoal(Brain& brain, const std::vector<EnemyView>& enemies)
{
    int left, right;
    FormationSpan(enemies, &left, &right);
    if (Player.iX <= left + 2)
        brain.sweep = 1;
    else if (Player.iX >= right - 2)
        brain.sweep = -1;
    return brain.sweep > 0 ? right : left;
}

void MoveTowards(Held& want, int goal)
{
    want.down[B_LEFT] = goal < Player.iX - 1;
    want.down[B_RIGHT] = goal > Player.iX + 1;
}

void ApplyMove(Held& want, int move)
{
    want.down[B_LEFT] = move < 0;
    want.down[B_RIGHT] = move > 0;
}

// Where the ship should stand so that a laser fired now meets the enemy.
int LeadX(const EnemyView& e)
{
    int speed = Player.bDoubleLaser || Player.bSpreadLaser ? 3 : 4;
    int flight = std::max(0, (LASER_ROW - (e.y + e.h)) / speed);
    return e.x + e.w / 2 + e.vx * flight - SHIP_W / 2;
}

bool Armoured(int index)
{
    return Enemy[index].iType == 7;
}

// The expert's goal: a power-up it can still catch, else its target enemy.
int ExpertGoal(Brain& brain, const std::vector<EnemyView>& enemies)
{
    for (const PowerUpRecord& p : PowerUp) {
        // It falls a pixel a frame and reaches the ship's row in framesLeft.
        int framesLeft = SHIP_ROW - POWERUP_SIZE + 1 - p.iY;
        int goal = p.iX + POWERUP_SIZE / 2 - SHIP_W / 2;
        if (p.bActive && framesLeft > 0 && std::abs(goal - Player.iX) <= framesLeft * Player.iSpeed + 8)
            return goal;
    }
    bool targetAlive = false;
    for (const EnemyView& e : enemies)
        targetAlive |= e.index == brain.target;
    if (!targetAlive)
        brain.target = -1;
    double bestCost = 1e9;
    int bestGoal = Player.iX, bestIndex = -1;
    for (const EnemyView& e : enemies) {
        int goal = LeadX(e);
        double cost = std::abs(goal - Player.iX) / double(Player.iSpeed) + 8.0 * (Enemy[e.index].iHealth + 1);
        if (Armoured(e.index))
            cost += Player.bMissiles ? 0 : 400;  // lasers come back off its plates
        if (e.index == brain.target)
            cost *= 0.7;
        if (cost < bestCost) {
            bestCost = cost;
            bestGoal = goal;
            bestIndex = e.index;
        }
    }
    brain.target = bestIndex;
    return bestGoal;
}

// Missiles for the sturdy ships: launched under one, steered onto it.
void ExpertMissile(Brain& brain, Held& want, const std::vector<EnemyView>& enemies)
{
    if (!PlayerMissile.bActive) {
        brain.missileTarget = -1;
        if (!Player.bMissiles)
            return;
        for (const EnemyView& e : enemies) {
            if (Enemy[e.index].iHealth < 6 && !Armoured(e.index))
                continue;
            int flight = std::max(0, (SHIP_ROW - MISSILE_HEIGHT - (e.y + e.h)) / 3);
            int meet = e.x + e.w / 2 + e.vx * flight;
            if (std::abs(meet - (Player.iX + SHIP_W / 2)) < 30) {
                want.down[B_MISSILE] = true;
                brain.missileTarget = e.index;
                return;
            }
        }
        return;
    }
    for (const EnemyView& e : enemies) {
        if (e.index != brain.missileTarget)
            continue;
        int flight = std::max(0, (PlayerMissile.iY - (e.y + e.h)) / 3);
        int meet = e.x + e.w / 2 + e.vx * flight;
        int centre = PlayerMissile.iX + MISSILE_WIDTH / 2;
        want.down[B_STEER_LEFT] = meet < centre - 1;
        want.down[B_STEER_RIGHT] = meet > centre + 1;
    }
}

Held Decide(Brain& brain)
{
    Held want;
    if (brain.kind == IDLE || bDied || !Player.bActive)
        return want;
    std::vector<EnemyView> enemies = VisibleEnemies();
    want.down[B_FIRE] = true;
    if (enemies.empty())
        return want;
    static DangerMap map;
    if (brain.kind == NEWCOMER) {
        MoveTowards(want, SweepGoal(brain, enemies));
        return want;
    }
    if (brain.kind == STEADY) {
        // It watches the lower part of the screen around its ship, reacts
        // about a quarter of a second late, and overlooks one thin shot in
        // five and one aimed shot in twenty.
        const Eyes eyes{15, 110, 100, 20, 5};
        Look(brain, eyes, map, 24);
        Plan plan = PlanMoves(map, SweepGoal(brain, enemies));
        ApplyMove(want, plan.move);
        if (plan.survives < 4 && bShieldReady)
            want.down[B_SHIELD] = true;
        if (Player.bMissiles && !PlayerMissile.bActive)
            for (const EnemyView& e : enemies)
                if (std::abs(e.x + e.w / 2 - (Player.iX + SHIP_W / 2)) < SHIP_W / 2)
                    want.down[B_MISSILE] = true;
        return want;
    }
    // It sees every shot on the screen, a reaction time (0.2 s) after it appears.
    const Eyes eyes{12, INT_MIN, INT_MAX / 2, 0, 0};
    Look(brain, eyes, map, HORIZON_MAX);
    Plan plan = PlanMoves(map, ExpertGoal(brain, enemies));
    ApplyMove(want, plan.move);
    if (plan.survives < 4 && ShieldCanRise())
        want.down[B_SHIELD] = true;
    ExpertMissile(brain, want, enemies);
    return want;
}

// ---------------------------------------------------------------------------
// Runs and their record.

struct WaveRecordOfRun {
    bool reached = false;
    bool cleared = false;
    int frames = 0;
    int livesLost = 0;
};

// What took a life: the kinds of shot, in the order the frame tests them.
enum Cause { BY_SHOT, BY_AIMED_SHOT, BY_LASER, BY_NEW_SHOT, CAUSES };
const char* const CAUSE_NAMES[CAUSES] = {"straight shots", "aimed shots", "turned-back lasers",
                                         "shots fired point-blank"};

// Which of the shots that were in flight before the frame met the ship, at
// `shipX`, in it; none of them when the shot was fired in that same frame.
Cause WhatHit(const Threats& before, int shipX)
{
    SDL_Rect ship = MakeRect(shipX, SHIP_ROW, SHIP_W, SHIP_H);
    for (const ShotRecord& shot : before.shots)
        if (shot.bActive && Overlaps(MakeRect(shot.iX, shot.iY + shot.iDY, SHOT_WIDTH, SHOT_HEIGHT), ship))
            return BY_SHOT;
    for (CParticle p : before.particles) {
        if (!p.bActive)
            continue;
        p.UpdatePosition();
        p.UpdatePosition();
        if (Overlaps(MakeRect(p.iX, p.iY, ENEMY_SHOT_SIZE, ENEMY_SHOT_SIZE), ship))
            return BY_AIMED_SHOT;
    }
    for (const ShotRecord& laser : before.lasers)
        if (laser.bActive && laser.iDY > 0 && Overlaps(MakeRect(laser.iX, laser.iY, SHOT_WIDTH, SHOT_HEIGHT), ship))
            return BY_LASER;
    return BY_NEW_SHOT;
}

struct Run {
    unsigned seed = 0;
    int lostTo[CAUSES] = {};
    Sint32 score = 0;
    int wavesCleared = 0;   // in all rounds
    int roundsCleared = 0;
    bool stalled = false;
    WaveRecordOfRun wave[ROUND_WAVES];  // the first round
};

void Frame()
{
    AdvanceClock(FRAME_MS);
    Pass();
}

Run PlayOne(PlayerKind kind, unsigned seed, int rounds)
{
    ResetProgramState();
    DriveClock(START_TICK);
    srandom(seed);
    PlayMode = MODE_MENU;
    TapKey(SDLK_z);  // "New Game"
    Frame();
    Run run;
    run.seed = seed;
    Brain brain;
    brain.kind = kind;
    brain.salt = seed * 2246822519u + 374761393u;
    Held held;
    int round = 1, wave = iCurrentWave, lives = iLives, sinceClear = 0;
    run.wave[wave].reached = PlayMode == MODE_GAME;
    while (PlayMode == MODE_GAME) {
        Send(Decide(brain), held);
        Threats before = Snapshot();
        int shipX = Player.iX;
        Frame();
        sinceClear++;
        if (round == 1)
            run.wave[wave].frames++;
        if (iLives < lives) {
            run.lostTo[WhatHit(before, shipX)]++;
            if (round == 1)
                run.wave[wave].livesLost += lives - iLives;
        }
        lives = iLives;
        if (PlayMode == MODE_TRANSMISSION) {
            if (round == 1)
                run.wave[wave].cleared = true;
            run.wavesCleared++;
            run.roundsCleared++;
            sinceClear = 0;
            if (++round > rounds)
                break;
            // Fly on: the first frame back sets up the next round's first wave.
            Send(Held(), held);
            TapKey(SDLK_x);
            Frame();
            Frame();
            wave = iCurrentWave;
            continue;
        }
        if (PlayMode == MODE_GAME && iCurrentWave != wave) {
            if (round == 1)
                run.wave[wave].cleared = true;
            run.wavesCleared++;
            sinceClear = 0;
            wave = iCurrentWave;
            if (round == 1)
                run.wave[wave].reached = true;
        }
        if (sinceClear > STALL_FRAMES) {
            run.stalled = true;
            break;
        }
    }
    Send(Held(), held);
    run.score = lScore;
    return run;
}

// ---------------------------------------------------------------------------
// The report.

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    double at = p * (values.size() - 1);
    size_t low = static_cast<size_t>(at);
    size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - low);
}

void Report(PlayerKind kind, const std::vector<Run>& runs, bool eachRun)
{
    int n = static_cast<int>(runs.size());
    std::vector<double> scores, cleared;
    int rounds = 0, stalled = 0;
    for (const Run& run : runs) {
        scores.push_back(run.score);
        int firstRound = 0;
        for (const WaveRecordOfRun& w : run.wave)
            firstRound += w.cleared;
        cleared.push_back(firstRound);
        rounds += run.roundsCleared > 0;
        stalled += run.stalled;
    }
    double meanCleared = 0;
    for (double c : cleared)
        meanCleared += c / n;
    std::printf("\n%s: %d runs; waves of the first round cleared: mean %.1f, median %.0f; round cleared in %d%%",
                PLAYER_NAMES[kind], n, meanCleared, Percentile(cleared, 0.5), 100 * rounds / n);
    if (stalled)
        std::printf("; %d stalled", stalled);
    std::printf("\n  wave  reached  cleared  time to clear  lives lost\n");
    for (int w = 0; w < ROUND_WAVES; w++) {
        int reached = 0, clear = 0, lost = 0;
        double seconds = 0;
        for (const Run& run : runs) {
            const WaveRecordOfRun& r = run.wave[w];
            reached += r.reached;
            lost += r.livesLost;
            if (r.cleared) {
                clear++;
                seconds += r.frames * FRAME_MS / 1000.0;
            }
        }
        if (!reached)
            continue;  // no run got this far
        std::printf("  %4d  %6d%%  %6d%%", w, 100 * reached / n, 100 * clear / n);
        if (clear)
            std::printf("  %10.1f s", seconds / clear);
        else
            std::printf("  %12s", "-");
        std::printf("  %10.2f\n", double(lost) / reached);
    }
    double mean = 0;
    for (double s : scores)
        mean += s / n;
    std::printf("  score: min %.0f, 25%% %.0f, median %.0f, 75%% %.0f, max %.0f, mean %.0f\n", Percentile(scores, 0),
                Percentile(scores, 0.25), Percentile(scores, 0.5), Percentile(scores, 0.75), Percentile(scores, 1),
                mean);
    int lostTo[CAUSES] = {};
    for (const Run& run : runs)
        for (int c = 0; c < CAUSES; c++)
            lostTo[c] += run.lostTo[c];
    std::printf("  lives lost to:");
    for (int c = 0; c < CAUSES; c++)
        std::printf("%s %s %d", c ? "," : "", CAUSE_NAMES[c], lostTo[c]);
    std::printf("\n");
    if (!eachRun)
        return;
    for (const Run& run : runs) {
        std::printf("    seed %u: score %d, waves cleared %d, rounds %d%s, lives lost by wave:", run.seed, run.score,
                    run.wavesCleared, run.roundsCleared, run.stalled ? ", stalled" : "");
        for (const WaveRecordOfRun& w : run.wave)
            if (w.reached)
                std::printf(" %d", w.livesLost);
        std::printf("\n");
    }
}

// A level source is compiled by the levelc next to this program.
std::string LevelFile(const std::string& path)
{
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".txt") != 0)
        return path;
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        Fatal(1, "/proc/self/exe", "cannot find the levelc next to this program");
    self[length] = 0;
    std::string folder(self);
    folder.resize(folder.rfind('/'));
    std::string out = ScratchFolder() + "level.dat";
    std::string command = "'" + folder + "/levelc' '" + path + "' '" + out + "'";
    if (std::system(command.c_str()) != 0)
        Fatal(1, path.c_str(), "the level source does not compile");
    return out;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: playtest [--level FILE] [--seeds N] [--first-seed S] [--players LIST] [--rounds R] "
                 "[--runs]\n  LIST: idle,newcomer,steady,expert\n");
    return 2;
}

bool ParseCount(const char* text, int* value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < 1 || v > 100000)
        return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string level = ZX_DATA_DIR "/l1.dat";
    int seeds = 20, firstSeed = 1, rounds = 1;
    bool eachRun = false;
    std::vector<PlayerKind> players = {IDLE, NEWCOMER, STEADY, EXPERT};
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--runs") {
            eachRun = true;
        } else if (arg == "--level" && hasValue) {
            level = argv[++i];
        } else if (arg == "--seeds" && hasValue) {
            if (!ParseCount(argv[++i], &seeds))
                return Usage();
        } else if (arg == "--first-seed" && hasValue) {
            if (!ParseCount(argv[++i], &firstSeed))
                return Usage();
        } else if (arg == "--rounds" && hasValue) {
            if (!ParseCount(argv[++i], &rounds))
                return Usage();
        } else if (arg == "--players" && hasValue) {
            players.clear();
            std::string list = argv[++i] + std::string(",");
            for (size_t start = 0, comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
                std::string name = list.substr(start, comma - start);
                int k = 0;
                while (k < PLAYER_KINDS && name != PLAYER_NAMES[k])
                    k++;
                if (k == PLAYER_KINDS)
                    return Usage();
                players.push_back(static_cast<PlayerKind>(k));
            }
        } else {
            return Usage();
        }
    }
    std::string levelFile = LevelFile(level);
    StartGame(static_cast<unsigned>(firstSeed));
    LoadLevel(levelFile.c_str());
    std::printf("Level %s, seeds %d..%d, a run ends at game over or after %d round%s.\n", level.c_str(), firstSeed,
                firstSeed + seeds - 1, rounds, rounds == 1 ? "" : "s");
    for (PlayerKind kind : players) {
        std::vector<Run> runs;
        for (int s = 0; s < seeds; s++)
            runs.push_back(PlayOne(kind, static_cast<unsigned>(firstSeed + s), rounds));
        Report(kind, runs, eachRun);
        std::fflush(stdout);
    }
    StopGame();
    return 0;
}
