// The procedural effects: the explosion's forty frames, the two shield
// bubbles and the transmission's static.
#include "tools/art.h"

#include "assets/image_slots.h"

#include <cmath>

static float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The 4x4 ordered threshold at a pixel, 0..1: smoke thins out through it.
static float Threshold(int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

// ---------------------------------------------------------------------------
// Explosion: 40 frames of 32x24 at 50 ms. A white flash, a fireball that
// swells and cools from white through yellow and orange to red, then smoke
// that drifts up and thins away, with sparks thrown out over the first second.

enum { BLOBS = 9, SPARKS = 14 };

struct Blob {
    float dx, dy, radius, seed;
};

struct Spark {
    float angle, speed;
    int life;
};

static void MakeExplosionParts(Blob* blobs, Spark* sparks)
{
    Random random(7);
    for (int k = 0; k < BLOBS; k++) {
        float angle = random.Range(0, 6.2832f), distance = k == 0 ? 0 : random.Range(2.5f, 6.0f);
        blobs[k] = Blob{std::cos(angle) * distance * 1.25f, std::sin(angle) * distance * 0.8f,
                        k == 0 ? 8.0f : random.Range(4.5f, 6.5f), random.Range(0, 100)};
    }
    for (int k = 0; k < SPARKS; k++)
        sparks[k] = Spark{random.Range(0, 6.2832f), random.Range(0.55f, 1.0f), 12 + static_cast<int>(random.Next() % 12)};
}

RgbaImage DrawExplosion(int frame)
{
    Blob blobs[BLOBS];
    Spark sparks[SPARKS];
    MakeExplosionParts(blobs, sparks);
    Canvas canvas(EXPLOSION_WIDTH, EXPLOSION_HEIGHT);
    const float cx = 15.5f, cy = 12.5f, f = static_cast<float>(frame);
    // The fireball swells within four frames, then grows slowly while it
    // cools; the smoke comes up through it and thins away over the last second.
    float grow = frame < 4 ? 0.55f + 0.15f * f : 1.0f + (f - 4) * 0.01f;
    float heat = frame <= 3 ? 1.7f : 1.7f * std::exp(-(f - 3) / 9.0f);
    float smoke = Clamp01((f - 6) / 6.0f) * Clamp01((41 - f) / 19.0f);
    float rise = f > 8 ? (f - 8) * 0.14f : 0.0f;
    for (int y = 0; y < EXPLOSION_HEIGHT; y++)
        for (int x = 0; x < EXPLOSION_WIDTH; x++) {
            float fire = 0, puff = 0, lit = 0;
            for (const Blob& blob : blobs) {
                float bx = cx + blob.dx * grow, by = cy + blob.dy * grow;
                float wobble = (Noise(x * 0.45f + blob.seed, y * 0.45f + f * 0.15f, 3) - 0.5f) * 0.5f;
                float d = std::hypot(x + 0.5f - bx, y + 0.5f - by) / (blob.radius * grow);
                fire = std::fmax(fire, 1.0f - d + wobble);
                float sx = cx + blob.dx * (0.8f + f * 0.012f), sy = cy + blob.dy * 0.8f - rise;
                float sr = blob.radius * (0.9f + f * 0.012f);
                float sd = std::hypot(x + 0.5f - sx, y + 0.5f - sy) / sr;
                float p = 1.0f - sd + wobble * 0.8f;
                if (p > puff) {
                    puff = p;
                    lit = ((sx - (x + 0.5f)) + (sy - (y + 0.5f))) / sr;  // towards the upper left
                }
            }
            float t = fire * heat;
            int colour = -1;
            if (frame <= 1 && fire > 0.05f)
                colour = fire > 0.4f ? DB_WHITE : DB_GOLDEN_FIZZ;
            else if (t > 1.15f)
                colour = DB_WHITE;
            else if (t > 0.85f)
                colour = DB_GOLDEN_FIZZ;
            else if (t > 0.58f)
                colour = DB_TAHITI_GOLD;
            else if (t > 0.38f)
                colour = DB_BRIGHT_RED;
            else if (t > 0.26f && fire > 0.35f)
                colour = DB_OILED_CEDAR;
            if (colour < 0 && puff > 0 && puff * 2.2f * smoke > Threshold(x, y)) {
                float shade = lit * 0.8f + (puff - 0.4f);
                colour = shade > 0.7f ? DB_TOPAZ : shade > 0.25f ? DB_DIM_GREY : shade > -0.25f ? DB_SMOKEY_ASH
                                                                                                 : DB_OPAL;
                if (frame < 16 && puff > 0.5f)
                    colour = DB_LOULOU;  // the smoke next to the fire still glows dark red
            }
            if (colour >= 0)
                canvas.Set(x, y, Db(colour));
        }
    // Sparks fly out, slow down and cool; each leaves a short trail.
    for (const Spark& spark : sparks) {
        if (frame < 1 || frame > spark.life)
            continue;
        float distance = spark.speed * f * (1.0f - f / 50.0f) * 1.3f;
        float dx = std::cos(spark.angle), dy = std::sin(spark.angle) * 0.75f;
        int colour = frame < 5 ? DB_WHITE : frame < 10 ? DB_GOLDEN_FIZZ : frame < spark.life - 3 ? DB_TAHITI_GOLD
                                                                                                 : DB_BRIGHT_RED;
        int hx = static_cast<int>(cx + dx * (distance + 4)), hy = static_cast<int>(cy + dy * (distance + 4));
        int tx = static_cast<int>(cx + dx * (distance + 2.5f)), ty = static_cast<int>(cy + dy * (distance + 2.5f));
        canvas.Set(tx, ty, Db(colour == DB_WHITE ? DB_GOLDEN_FIZZ : DB_BRIGHT_RED));
        canvas.Set(hx, hy, Db(colour));
    }
    // The first frame: a white-hot star with four short rays.
    if (frame == 0)
        for (int k = -9; k <= 9; k++) {
            canvas.Set(static_cast<int>(cx + k), static_cast<int>(cy), Db(std::abs(k) < 6 ? DB_WHITE : DB_GOLDEN_FIZZ));
            canvas.Set(static_cast<int>(cx), static_cast<int>(cy + k * 0.7f), Db(std::abs(k) < 6 ? DB_WHITE : DB_GOLDEN_FIZZ));
        }
    return Finish(canvas, 0.0f);
}

// ---------------------------------------------------------------------------
// Shield bubble, 32x32, drawn at alpha 96: a bright rim lit from the upper
// left, a thin glow inside it, and a curved highlight. The inside stays
// clear so the ship shows through.

RgbaImage DrawShieldBubble(bool upgraded)
{
    Canvas canvas(SHIELD_SIZE, SHIELD_SIZE);
    const float c = 15.5f;
    int rim = upgraded ? DB_GOLDEN_FIZZ : DB_VIKING, outer = upgraded ? DB_TAHITI_GOLD : DB_CORNFLOWER;
    int glow = upgraded ? DB_VIKING : DB_VENICE_BLUE, shine = DB_WHITE;
    for (int y = 0; y < SHIELD_SIZE; y++)
        for (int x = 0; x < SHIELD_SIZE; x++) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::hypot(dx, dy);
            float toLight = -(dx + dy) / (d + 0.001f) / 1.4142f;  // 1 at the upper left
            int colour = -1;
            if (d > 16.0f)
                continue;
            if (d > 15.0f)
                colour = outer;
            else if (d > 13.8f)
                colour = toLight > 0.3f ? shine : rim;
            else if (d > 12.0f && (toLight > -0.2f || ((x + y) & 1)))
                colour = glow;
            else if (upgraded && d > 9.6f && d < 10.8f && ((x + y) & 1) == 0)
                colour = DB_GOLDEN_FIZZ;  // a second, dotted ring inside
            if (d > 8.5f && d < 10.5f && toLight > 0.82f)
                colour = shine;  // the highlight arc
            if (colour >= 0)
                canvas.Set(x, y, Db(colour));
        }
    return Finish(canvas, 0.0f);
}

// ---------------------------------------------------------------------------
// Static, 96x96: the transmission breaking up. Snow in greys with a green
// cast, dark scan lines, and a few torn bright bands.

RgbaImage DrawStatic(int frame)
{
    Canvas canvas(COMMS_SIZE, COMMS_SIZE);
    Random random(101 + frame * 31);
    std::vector<float> bandShift(COMMS_SIZE, 0.0f);
    for (int band = 0; band < 4; band++) {
        int top = static_cast<int>(random.Next() % 90), height = 2 + static_cast<int>(random.Next() % 6);
        float lift = random.Range(0.15f, 0.4f);
        for (int y = top; y < top + height && y < COMMS_SIZE; y++)
            bandShift[y] = lift;
    }
    for (int y = 0; y < COMMS_SIZE; y++)
        for (int x = 0; x < COMMS_SIZE; x++) {
            float v = random.Unit() * 0.75f + bandShift[y] + (Noise(x * 0.08f, y * 0.5f + frame * 9, 5) - 0.5f) * 0.3f;
            if (y % 3 == 2)
                v *= 0.45f;
            Colour grey = Mix(Db(DB_VALHALLA), Db(DB_LIGHT_STEEL), Clamp01(v));
            canvas.Set(x, y, Mix(grey, Db(DB_ELF_GREEN), 0.15f));
        }
    for (int k = 0; k < COMMS_SIZE; k++) {  // the screen's bezel, as around the portrait
        canvas.Set(k, 0, Db(DB_DIM_GREY));
        canvas.Set(0, k, Db(DB_DIM_GREY));
        canvas.Set(k, 95, Db(DB_OPAL));
        canvas.Set(95, k, Db(DB_OPAL));
    }
    return Finish(canvas, 0.0f);
}
