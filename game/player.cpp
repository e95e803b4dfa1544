// The player's ship, its lasers and missile, the shield and the score.
#include "game/player.h"

#include <cstdlib>

#include "assets/draw.h"
#include "assets/images.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/level.h"
#include "game/powerups.h"
#include "game/shots.h"
#include "shell/controls.h"
#include "shell/globals.h"
#include "shell/platform.h"
#include "sound/sound.h"

CPlayerSprite Player;
MissileRecord PlayerMissile;
ShotRecord PlayerLaser[PLAYER_LASERS];
Sint32 lScore = 0;
Uint32 lFire = 0;
int iPlayerFireDelay = START_FIRE_DELAY;
bool bShield = false;
bool bShieldReady = true;
Uint32 lShield = 0;
int iShieldLength = START_SHIELD_LENGTH;
int iShieldRechargeDelay = START_SHIELD_RECHARGE;

// Fixed places on the ship and the playfield, whatever the images' sizes.
enum { GUN_LEFT = 5, GUN_CENTRE = 12, GUN_RIGHT = 19, MISSILE_OFFSET = 4, SHOT_START_Y = 210 };
enum { SHIP_START_X = 135, SHIP_START_SPEED = 3, SHIP_RIGHT_LIMIT = 294 };
enum { MISSILE_RIGHT_LIMIT = 304, MISSILE_FRAME_MS = 20, MISSILE_STEP = 3, MISSILE_DAMAGE = 7 };
enum { LASER_BOTTOM = 229, LASER_RIGHT = 318 };
enum { SINGLE_SLOTS = 3, DOUBLE_SLOTS = 8, SPREAD_SHOTS = 3 };
enum { HIT_POINTS = 5, KILL_POINTS = 100, REFLECTING_TYPE = 7 };

int IntersectRect(SDL_Rect* result, const SDL_Rect* a, const SDL_Rect* b)
{
    int leftA = a->x, rightA = a->x + a->w - 1, topA = a->y, bottomA = a->y + a->h - 1;
    int leftB = b->x, rightB = b->x + b->w - 1, topB = b->y, bottomB = b->y + b->h - 1;
    result->x = 0;
    result->y = 0;
    result->w = 0;
    result->h = 0;
    if (rightB < leftA || leftB > rightA || bottomB < topA || topB > bottomA)
        return 0;
    int left = leftA > leftB ? leftA : leftB;
    int top = topA > topB ? topA : topB;
    int right = rightA < rightB ? rightA : rightB;
    int bottom = bottomA < bottomB ? bottomA : bottomB;
    result->x = static_cast<Sint16>(left);
    result->y = static_cast<Sint16>(top);
    result->w = static_cast<Uint16>(right - left + 1);
    result->h = static_cast<Uint16>(bottom - top + 1);
    return 1;
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect overlap;
    IntersectRect(&overlap, &a, &b);
    return overlap.w != 0 || overlap.h != 0;
}

SDL_Rect ShipBox()
{
    return MakeRect(Player.iX, Player.iY, ShipsSurface[PLAYER_SHIP_IMAGE]->w, ShipsSurface[PLAYER_SHIP_IMAGE]->h);
}

void DestroyShip()
{
    Player.bActive = false;
    LoseLife();
    PlaySound(SOUND_EXPLOSION, Player.iX + GUN_CENTRE);
}

// iImage is left as it is: nothing ever changes the ship's picture.
void CPlayerSprite::Init()
{
    iX = SHIP_START_X;
    iY = SHIP_ROW;
    iSpeed = SHIP_START_SPEED;
    bActive = true;
    bMissiles = false;
    bDoubleLaser = false;
    bSpreadLaser = false;
    iSpeedLevel = 0;
    iShieldLevel = 0;
    iFireRateLevel = 0;
    iMissiles = 0;
    bLeftGun = false;
}

// The edge test comes before the step, so the ship may stop a little past it.
void CPlayerSprite::IncX()
{
    if (iX <= SHIP_RIGHT_LIMIT)
        iX += iSpeed;
}

void CPlayerSprite::DecX()
{
    if (iX > 0)
        iX -= iSpeed;
}

void ResetPlayerGlobals()
{
    PlayerMissile = MissileRecord{};
    for (ShotRecord& laser : PlayerLaser)
        laser = ShotRecord{};
    lScore = 0;
    lFire = 0;
    iPlayerFireDelay = START_FIRE_DELAY;
    bShield = false;
    bShieldReady = true;
    lShield = 0;
    iShieldLength = START_SHIELD_LENGTH;
    iShieldRechargeDelay = START_SHIELD_RECHARGE;
}

void PlayerInit()
{
    Player.Init();
    lFire = 0;
    lFrame = 0;
    iPlayerFireDelay = START_FIRE_DELAY;
    iShieldLength = START_SHIELD_LENGTH;
    iShieldRechargeDelay = START_SHIELD_RECHARGE;
    lShield = GetTicks() - START_SHIELD_RECHARGE;  // the shield can go up at once
    WeaponsInit();
}

void WeaponsInit()
{
    for (ShotRecord& laser : PlayerLaser) {
        laser.iX = Player.iX + GUN_CENTRE;
        laser.iY = SHOT_START_Y;
        laser.iDX = 0;
        laser.iDY = -4;
        laser.bActive = false;
    }
    for (ShotRecord& shot : EnemyFire)
        shot.bActive = false;
    PlayerMissile.bActive = false;
}

static void LaunchLaser(ShotRecord& laser, int gun, int dx, int dy)
{
    laser.iX = Player.iX + gun;
    laser.iY = SHOT_START_Y;
    laser.iDX = dx;
    laser.iDY = dy;
    laser.bActive = true;
}

static int FreeLaserSlots()
{
    int count = 0;
    for (const ShotRecord& laser : PlayerLaser)
        count += laser.bActive ? 0 : 1;
    return count;
}

// Single shots alternate between the guns, the right one first after a reset.
static void FireSingle()
{
    for (int i = 0; i < SINGLE_SLOTS; i++) {
        if (PlayerLaser[i].bActive)
            continue;
        LaunchLaser(PlayerLaser[i], Player.bLeftGun ? GUN_LEFT : GUN_RIGHT, 0, -4);
        Player.bLeftGun = !Player.bLeftGun;
        PlaySound(SOUND_LASER, Player.iX + GUN_CENTRE);
        return;
    }
}

// With only one slot free the left shot goes out alone, without a sound.
static void FireDouble()
{
    int placed = 0;
    for (int i = 0; i < DOUBLE_SLOTS; i++) {
        if (PlayerLaser[i].bActive)
            continue;
        if (placed == 0) {
            LaunchLaser(PlayerLaser[i], GUN_LEFT, 0, -3);
            placed = 1;
            continue;
        }
        LaunchLaser(PlayerLaser[i], GUN_RIGHT, 0, -3);
        PlaySound(SOUND_LASER, Player.iX + GUN_CENTRE);
        return;
    }
}

static void FireSpread()
{
    static const int GUNS[SPREAD_SHOTS] = {GUN_LEFT, GUN_CENTRE, GUN_RIGHT};
    static const int STEPS[SPREAD_SHOTS] = {-1, 0, 1};
    int placed = 0;
    for (int i = 0; i < PLAYER_LASERS && placed < SPREAD_SHOTS; i++) {
        if (PlayerLaser[i].bActive)
            continue;
        LaunchLaser(PlayerLaser[i], GUNS[placed], STEPS[placed], -3);
        placed++;
    }
    PlaySound(SOUND_LASER, Player.iX + GUN_CENTRE);
}

// The delay restarts even when no slot was free, except for a spread volley
// that lacks room for all three shots: it waits and goes out once there is.
void FirePlayerLaser()
{
    Uint32 now = GetTicks();
    if (now <= lFire + iPlayerFireDelay)
        return;
    if (Player.bSpreadLaser && FreeLaserSlots() < SPREAD_SHOTS)
        return;
    lFire = now;
    if (Player.bSpreadLaser)
        FireSpread();
    else if (Player.bDoubleLaser)
        FireDouble();
    else
        FireSingle();
}

void FirePlayerMissile()
{
    if (PlayerMissile.bActive || Player.iMissiles <= 0)
        return;
    PlayerMissile.iX = Player.iX + MISSILE_OFFSET;
    PlayerMissile.iY = Player.iY - MISSILE_HEIGHT;
    PlayerMissile.iFrame = 0;
    PlayerMissile.bActive = true;
    Player.iMissiles--;
    if (Player.iMissiles == 0)
        Player.bMissiles = false;
}

// Steers whether or not a missile is in flight.
void SteerMissile(bool left, bool right)
{
    if (left) {
        PlayerMissile.iX--;
        if (PlayerMissile.iX < 0)
            PlayerMissile.iX = 0;
    }
    if (right) {
        PlayerMissile.iX++;
        if (PlayerMissile.iX > MISSILE_RIGHT_LIMIT)
            PlayerMissile.iX = MISSILE_RIGHT_LIMIT;
    }
}

static SDL_Rect EnemyBox(const CEnemySprite& enemy)
{
    return MakeRect(enemy.CurrentX(), enemy.CurrentY(), enemy.iWidth, enemy.iHeight);
}

// The first living enemy of the wave that the box touches, or -1.
static int FirstEnemyHit(const SDL_Rect& box)
{
    int count = WaveEnemyCount();
    for (int k = 0; k < count; k++) {
        if (Enemy[k].bActive && Overlaps(box, EnemyBox(Enemy[k])))
            return k;
    }
    return -1;
}

// The power-up is drawn for while the enemy still stands.
static void KillEnemy(int k)
{
    CEnemySprite& enemy = Enemy[k];
    DropPowerUp(k);
    enemy.bActive = false;
    NewExplosion(enemy.CurrentX(), enemy.CurrentY(), enemy.iWidth);
    PlaySound(SOUND_EXPLOSION, enemy.CurrentX() + enemy.iWidth / 2);
    lScore += KILL_POINTS;
}

// A laser that hits an enemy is turned back by some of the heaviest ships,
// otherwise it wears the enemy down and at last destroys it.
static void LaserHitsEnemy(ShotRecord& laser, int k)
{
    CEnemySprite& enemy = Enemy[k];
    if (enemy.iType == REFLECTING_TYPE && rand() % 2 == 1) {
        PlaySound(SOUND_REFLECT, laser.iX);
        laser.iDY = -laser.iDY;
        return;
    }
    laser.bActive = false;
    if (enemy.iHealth > 0) {
        enemy.iHealth--;
        lScore += HIT_POINTS;
        return;
    }
    KillEnemy(k);
}

// Only a laser turned back by an enemy can come down onto the ship.
static void UpdateLaser(ShotRecord& laser)
{
    if (Player.bActive && Overlaps(MakeRect(laser.iX, laser.iY, SHOT_WIDTH, SHOT_HEIGHT), ShipBox())) {
        laser.bActive = false;
        if (!bShield)
            DestroyShip();
        return;
    }
    laser.iY += laser.iDY;
    laser.iX += laser.iDX;
    int k = FirstEnemyHit(MakeRect(laser.iX, laser.iY, SHOT_WIDTH, SHOT_HEIGHT));
    if (k >= 0)
        LaserHitsEnemy(laser, k);
    if (!laser.bActive)
        return;
    if (laser.iY <= 0 || laser.iY > LASER_BOTTOM || laser.iX <= 0 || laser.iX > LASER_RIGHT)
        laser.bActive = false;
    else
        FillRect(screen, laser.iX, laser.iY, SHOT_WIDTH, SHOT_HEIGHT, 255, 0, 0);
}

// The missile is drawn before it moves, so its picture trails its box by a step.
static void UpdateMissile(Uint32 now)
{
    MissileRecord& missile = PlayerMissile;
    drawSprite(EffectsSurface[missile.iImage + missile.iFrame], screen, 0, 0, missile.iX, missile.iY, MISSILE_WIDTH,
               MISSILE_HEIGHT);
    if (now > missile.lLastFrame + MISSILE_FRAME_MS) {
        missile.lLastFrame = now;
        missile.iFrame = (missile.iFrame + 1) % MISSILE_FRAMES;
    }
    missile.iY -= MISSILE_STEP;
    if (missile.iY < 0)
        missile.bActive = false;
    int k = FirstEnemyHit(MakeRect(missile.iX, missile.iY, MISSILE_WIDTH, MISSILE_HEIGHT));
    if (k < 0)
        return;
    CEnemySprite& enemy = Enemy[k];
    NewExplosion(enemy.CurrentX(), enemy.CurrentY(), MISSILE_WIDTH);
    PlaySound(SOUND_EXPLOSION, enemy.CurrentX() + enemy.iWidth / 2);
    if (enemy.iHealth >= MISSILE_DAMAGE) {
        enemy.iHealth -= MISSILE_DAMAGE;
        lScore += HIT_POINTS;
    } else {
        KillEnemy(k);
    }
    missile.bActive = false;
}

void DrawPlayerWeapons()
{
    for (ShotRecord& laser : PlayerLaser) {
        if (laser.bActive)
            UpdateLaser(laser);
    }
    if (PlayerMissile.bActive)
        UpdateMissile(GetTicks());
}

// The recharge runs from the moment the shield was raised, not from its drop;
// it comes before the raise, so a held button raises it in the frame it recharges.
void ShieldStep(Uint32 now)
{
    if (bShield && now > lShield + iShieldLength)
        bShield = false;
    if (!bShieldReady && !bShield && now > lShield + iShieldRechargeDelay) {
        bShieldReady = true;
        PlayCentred(wavshield_ready);
    }
    if (bPad && !bShield && now > lShield + iShieldRechargeDelay) {
        PlayCentred(wavshield_done);
        bShield = true;
        lShield = now;
        bShieldReady = false;
    }
}
