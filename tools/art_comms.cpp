// The alien transmission: the portrait, its three talking frames and the
// spare picture of the aliens' home world.
//
// The talking frames are drawn at 40 px right of and 69 px below the
// portrait's corner, so only their top-left 56x27 pixels lie over it: the
// mouth sits in that corner of the portrait, and each frame is the portrait
// itself, drawn with the mouth open by a different amount, cut to a patch
// around the mouth. Everything outside the patch stays black (transparent).
#include "tools/art.h"

#include "assets/image_slots.h"

#include <cmath>

static const float MOUTH_X = 62.0f, MOUTH_Y = 80.0f;

static float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Diffuse light on a bulging surface with its normal at (nx, ny), lit from
// the upper left.
static float Light(float nx, float ny)
{
    float nz = std::sqrt(std::fmax(0.0f, 1.0f - nx * nx - ny * ny));
    return Clamp01(-0.55f * nx - 0.45f * ny + 0.70f * nz);
}

// Picks a palette colour from a dark-to-light ramp, spreading each step
// over a 4x4 ordered pattern so the shading stays smooth.
static Colour Ramp(const int* ramp, int count, float t, int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    float position = Clamp01(t) * (count - 1);
    int k = static_cast<int>(position);
    if (k + 1 < count && position - k > (bayer[y & 3][x & 3] + 0.5f) / 16.0f)
        k++;
    return Db(ramp[k]);
}

static bool InEllipse(float x, float y, float cx, float cy, float rx, float ry, float* nx, float* ny)
{
    *nx = (x - cx) / rx;
    *ny = (y - cy) / ry;
    return *nx * *nx + *ny * *ny <= 1.0f;
}

// The portrait with the mouth open by `open` pixels (0 closed).
static Canvas Face(float open)
{
    static const int skin[] = {DB_VALHALLA, DB_VERDIGRIS, DB_DELL, DB_ELF_GREEN, DB_CHRISTI, DB_ATLANTIS};
    static const int armour[] = {DB_VALHALLA, DB_DEEP_KOAMARU, DB_CLAIRVOYANT, DB_ROYAL_BLUE};
    Canvas canvas(COMMS_SIZE, COMMS_SIZE);
    for (int y = 0; y < COMMS_SIZE; y++)
        for (int x = 0; x < COMMS_SIZE; x++) {
            // The comms screen behind: deep blue, darker towards the bottom,
            // with scan lines.
            float t = 1.0f - y / 120.0f;
            Colour back = Mix(Db(DB_VALHALLA), Db(DB_DEEP_KOAMARU), t * 0.9f);
            if (y % 2)
                back = Scale(back, 0.8f);
            canvas.Set(x, y, back);
            float px = x + 0.5f, py = y + 0.5f, nx, ny;
            // Shoulders in armour, then the neck, then the head.
            if (InEllipse(px, py, 60, 104, 46, 20, &nx, &ny)) {
                float l = Light(nx * 0.9f, ny * 0.9f);
                canvas.Set(x, y, Ramp(armour, 4, l * 1.1f, x, y));
                if (std::fabs(py - (104 - 20 * std::sqrt(std::fmax(0.0f, 1 - nx * nx))) - 3) < 1.0f)
                    canvas.Set(x, y, Db(DB_GOLDEN_FIZZ));  // a gold trim along the collar
            }
            if (InEllipse(px, py, 61, 86, 13, 14, &nx, &ny) && py > 80)
                canvas.Set(x, y, Ramp(skin, 6, Light(nx, 0.2f) * 0.75f, x, y));
            bool cranium = InEllipse(px, py, 58, 40, 30, 32, &nx, &ny);
            float jx, jy;
            bool jaw = InEllipse(px, py, 61, 68, 19, 20, &jx, &jy);
            if (cranium || jaw) {
                float l = cranium ? Light(nx, ny) : Light(jx, jy * 0.8f);
                if (cranium && jaw)
                    l = std::fmax(l, Light(jx * 0.8f, jy * 0.6f));
                // Ridges run back over the skull.
                float ridge = std::fabs(std::sin((px - 58) * 0.32f + (py - 40) * 0.05f));
                if (py < 36 && ridge < 0.12f)
                    l *= 0.85f;
                l = l * 1.08f + (Noise(px * 0.3f, py * 0.3f, 11) - 0.5f) * 0.1f;
                canvas.Set(x, y, Ramp(skin, 6, l, x, y));
            }
        }
    // Eyes: large, slanted, black with a red glow and a white glint.
    for (int side = -1; side <= 1; side += 2) {
        float ex = 60 + side * 13.0f, ey = 55;
        for (int y = 44; y < 66; y++)
            for (int x = static_cast<int>(ex - 12); x < ex + 12; x++) {
                float dx = x + 0.5f - ex, dy = y + 0.5f - ey;
                float rx = dx * 0.94f - dy * 0.34f * side, ry = dx * 0.34f * side + dy * 0.94f;  // slant outwards
                float d = (rx / 10.0f) * (rx / 10.0f) + (ry / 4.6f) * (ry / 4.6f);
                if (d <= 1.0f)
                    canvas.Set(x, y, Db(d < 0.25f ? DB_BRIGHT_RED : d < 0.5f ? DB_LOULOU : DB_VALHALLA));
                else if (d <= 1.45f && ry < 0)
                    canvas.Set(x, y, Db(DB_VERDIGRIS));  // the brow's shadow
            }
        canvas.Set(static_cast<int>(ex) - 3, static_cast<int>(ey) - 2, Db(DB_WHITE));
        canvas.Set(static_cast<int>(ex) - 2, static_cast<int>(ey) - 2, Db(DB_LIGHT_STEEL));
    }
    // Nostril slits.
    for (int y = 66; y < 70; y++) {
        canvas.Set(59, y, Db(DB_VERDIGRIS));
        canvas.Set(64, y, Db(DB_VERDIGRIS));
    }
    // The mouth: lips, and when open a dark inside with a row of teeth.
    for (int y = 70; y < 92; y++)
        for (int x = 44; x < 82; x++) {
            float dx = (x + 0.5f - MOUTH_X) / 10.0f;
            if (std::fabs(dx) > 1.0f)
                continue;
            float curve = 1.5f * dx * dx;  // the corners turn down
            float top = MOUTH_Y - open * 0.5f * (1 - dx * dx) + curve;
            float bottom = MOUTH_Y + open * (1 - dx * dx) + curve;
            float py = y + 0.5f;
            if (py >= top - 1.2f && py < top)
                canvas.Set(x, y, Db(DB_DELL));  // upper lip
            else if (py >= top && py <= bottom + 0.5f && open > 0.5f)
                canvas.Set(x, y, Db(py < top + 1.5f && std::fabs(dx) < 0.75f ? DB_LIGHT_STEEL
                                    : py > bottom - 1.2f && open > 2.5f ? DB_MANDY : DB_LOULOU));
            else if (py >= top && py <= top + 1.0f)
                canvas.Set(x, y, Db(DB_VALHALLA));  // closed: one dark line
            else if (py > bottom + 0.5f && py < bottom + 2.0f)
                canvas.Set(x, y, Db(DB_CHRISTI));  // lower lip catches the light
        }
    // The screen's bezel.
    for (int k = 0; k < COMMS_SIZE; k++) {
        canvas.Set(k, 0, Db(DB_DIM_GREY));
        canvas.Set(0, k, Db(DB_DIM_GREY));
        canvas.Set(k, COMMS_SIZE - 1, Db(DB_OPAL));
        canvas.Set(COMMS_SIZE - 1, k, Db(DB_OPAL));
    }
    return canvas;
}

RgbaImage DrawPortrait()
{
    return Finish(Face(0.0f), 0.6f);
}

RgbaImage DrawTalkingFrame(int frame)
{
    static const float OPEN[3] = {2.0f, 5.0f, 3.5f};
    RgbaImage face = Finish(Face(OPEN[frame % 3]), 0.6f);
    RgbaImage patch;
    patch.width = COMMS_SIZE;
    patch.height = COMMS_SIZE;
    patch.rgba.assign(COMMS_SIZE * COMMS_SIZE * 4, 0);
    for (int y = 0; y < COMMS_SIZE - MOUTH_OFFSET_Y; y++)
        for (int x = 0; x < COMMS_SIZE - MOUTH_OFFSET_X; x++) {
            float dx = (MOUTH_OFFSET_X + x + 0.5f - MOUTH_X) / 14.0f;
            float dy = (MOUTH_OFFSET_Y + y + 0.5f - (MOUTH_Y + 2)) / 9.0f;
            if (dx * dx + dy * dy > 1.0f)
                continue;
            for (int k = 0; k < 4; k++)
                patch.rgba[(y * COMMS_SIZE + x) * 4 + k] =
                    face.rgba[((MOUTH_OFFSET_Y + y) * COMMS_SIZE + MOUTH_OFFSET_X + x) * 4 + k];
        }
    return patch;
}

RgbaImage DrawHomeworld()
{
    Canvas canvas(COMMS_SIZE, COMMS_SIZE);
    for (int y = 0; y < COMMS_SIZE; y++)
        for (int x = 0; x < COMMS_SIZE; x++)
            canvas.Set(x, y, Db(DB_BLACK));
    DrawStars(canvas, 40, 17, 0.8f);
    PlanetLook look{{DB_VALHALLA, DB_LOULOU, DB_CLAIRVOYANT, DB_MANDY, DB_PLUM, DB_PANCHO}, 23, 0.0f, DB_PLUM};
    DrawPlanet(canvas, 52, 54, 34, look);
    return Finish(canvas, 0.5f);
}
