// The full-screen pictures of zentarix4.lcb: the title, the controls page,
// the two high-score screens, the splash and the backdrops. Black (left
// uncovered) is transparent where the game keys it: the title's rows, the
// splash and every backdrop, so the stars show through.
#include "tools/art.h"

#include "assets/image_slots.h"

#include <cmath>

static float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

static float Smooth(float edge0, float edge1, float v)
{
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// The backdrops lie under the play, where the enemies' pure green shots,
// their pink aimed shots and the ship's red lasers fly: their broad areas keep
// to colours that none of those can hide in (dark navy, plum, indigo, steel
// blue, slate, olive and moss). The lighter accents each picture adds only
// draw thin lines and small lights, never a patch.
static const std::vector<int> BACKDROP = {DB_BLACK, DB_VALHALLA, DB_LOULOU, DB_DEEP_KOAMARU,
                                          DB_VENICE_BLUE, DB_OPAL, DB_VERDIGRIS, DB_DELL};

static std::vector<int> WithAccents(const std::vector<int>& accents)
{
    std::vector<int> colours = BACKDROP;
    colours.insert(colours.end(), accents.begin(), accents.end());
    return colours;
}

// Picks from a dark-to-light ramp at t (0..1), spreading the steps between
// neighbouring entries over a 4x4 ordered pattern so gradients stay smooth.
static int RampPick(const std::vector<int>& ramp, float t, int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    float position = Clamp01(t) * (ramp.size() - 1);
    int low = static_cast<int>(position);
    float fraction = position - low;
    if (low + 1 < static_cast<int>(ramp.size()) && fraction > (bayer[y & 3][x & 3] + 0.5f) / 16.0f)
        low++;
    return ramp[low];
}

void DrawStars(Canvas& canvas, int count, uint32_t seed, float brightness)
{
    Random random(seed);
    for (int k = 0; k < count; k++) {
        int x = static_cast<int>(random.Next() % canvas.width), y = static_cast<int>(random.Next() % canvas.height);
        float b = random.Range(0.3f, 1.0f) * brightness;
        int colour = b > 0.8f ? DB_WHITE : b > 0.55f ? DB_LIGHT_STEEL : b > 0.4f ? DB_HEATHER : DB_TOPAZ;
        canvas.Set(x, y, Db(colour));
        if (b > 0.93f) {  // the brightest get a small cross
            canvas.Set(x - 1, y, Db(DB_CORNFLOWER));
            canvas.Set(x + 1, y, Db(DB_CORNFLOWER));
            canvas.Set(x, y - 1, Db(DB_CORNFLOWER));
            canvas.Set(x, y + 1, Db(DB_CORNFLOWER));
        }
    }
}

void DrawPlanet(Canvas& canvas, float cx, float cy, float radius, const PlanetLook& look)
{
    for (int y = static_cast<int>(cy - radius - 3); y <= cy + radius + 3; y++)
        for (int x = static_cast<int>(cx - radius - 3); x <= cx + radius + 3; x++) {
            if (!canvas.Inside(x, y))
                continue;
            float nx = (x + 0.5f - cx) / radius, ny = (y + 0.5f - cy) / radius, d2 = nx * nx + ny * ny;
            if (d2 > 1.0f) {
                float d = std::sqrt(d2);
                if (look.atmosphere >= 0 && d < 1.0f + 2.5f / radius + 0.02f)
                    canvas.Blend(x, y, Db(look.atmosphere), 0.9f * (1.0f - (d - 1.0f) * radius / 3.0f));
                continue;
            }
            float nz = std::sqrt(1.0f - d2);
            float light = Clamp01(-0.62f * nx - 0.48f * ny + 0.62f * nz);
            float surface;
            if (look.bands > 0)
                surface = 0.5f + 0.5f * std::sin(ny * look.bands + Fractal(nx * 3, ny * 12, look.seed, 3) * 3.0f);
            else
                surface = Fractal(nx / (nz + 0.4f) * 2.2f + 10, ny / (nz + 0.4f) * 2.2f + 10, look.seed, 4);
            float t = light * (0.7f + 0.5f * surface);
            canvas.Set(x, y, Db(RampPick(look.ramp, t, x, y)));
        }
}

// A living world: oceans, land and cloud, lit from the upper left, with a
// thin blue glow of air on its lit edge. By day it shows its greens and
// white clouds; by night (the backdrops) it keeps to the backdrops' colours,
// a lit limb to the upper left and its cities' lights in the dark.
static void DrawWorld(Canvas& canvas, float cx, float cy, float radius, uint32_t seed, bool night)
{
    static const std::vector<int> dayOcean = {DB_BLACK, DB_VALHALLA, DB_DEEP_KOAMARU, DB_VENICE_BLUE, DB_ROYAL_BLUE};
    static const std::vector<int> dayLand = {DB_BLACK, DB_VALHALLA, DB_OPAL, DB_DELL, DB_ELF_GREEN, DB_RAIN_FOREST};
    static const std::vector<int> dayCloud = {DB_VALHALLA, DB_DEEP_KOAMARU, DB_TOPAZ, DB_HEATHER, DB_LIGHT_STEEL};
    static const std::vector<int> nightOcean = {DB_BLACK, DB_VALHALLA, DB_DEEP_KOAMARU, DB_VENICE_BLUE};
    static const std::vector<int> nightLand = {DB_BLACK, DB_VALHALLA, DB_OPAL, DB_VERDIGRIS, DB_DELL};
    static const std::vector<int> nightCloud = {DB_VALHALLA, DB_DEEP_KOAMARU, DB_VENICE_BLUE};
    Random lights(seed + 17);
    for (int y = static_cast<int>(cy - radius - 4); y <= cy + radius + 4; y++)
        for (int x = static_cast<int>(cx - radius - 4); x <= cx + radius + 4; x++) {
            if (!canvas.Inside(x, y))
                continue;
            float nx = (x + 0.5f - cx) / radius, ny = (y + 0.5f - cy) / radius, d2 = nx * nx + ny * ny;
            float lightSide = Clamp01(-0.62f * nx - 0.48f * ny + 0.3f);
            if (d2 > 1.0f) {
                // The air: a line of glow on the lit edge, one pixel at night.
                float gap = (std::sqrt(d2) - 1.0f) * radius;
                float width = night ? 1.0f : 3.0f;
                if (gap < width && lightSide > 0.1f && gap < width * lightSide + (night ? 1.0f : 0.0f))
                    canvas.Set(x, y, Db(gap < 1.0f && (!night || lightSide > 0.45f) ? DB_VIKING : DB_VENICE_BLUE));
                continue;
            }
            float nz = std::sqrt(1.0f - d2);
            float light = Clamp01(-0.62f * nx - 0.48f * ny + 0.62f * nz);
            // Features are laid out on the sphere, squeezed towards the rim.
            float u = nx / (nz + 0.35f) * 1.6f + 20, v = ny / (nz + 0.35f) * 1.6f + 20;
            float height = Fractal(u, v, seed, 5), air = Fractal(u * 1.7f + 7, v * 3.4f, seed + 9, 4);
            bool land = height > 0.53f, cloud = air > 0.6f;
            const std::vector<int>& ramp = cloud ? (night ? nightCloud : dayCloud)
                                           : land ? (night ? nightLand : dayLand)
                                                  : (night ? nightOcean : dayOcean);
            float t = light * 1.05f;
            if (d2 > 0.9f && light > 0.2f)
                t = std::fmax(t, 0.7f);  // the air glows along the lit rim
            int colour = RampPick(ramp, t, x, y);
            // Cities: a few warm points on the land in the dark.
            if (night && land && !cloud && light < 0.35f && Noise(u * 9, v * 9, seed + 5) > 0.6f &&
                lights.Next() % 7 == 0)
                colour = lights.Next() % 3 ? DB_TAHITI_GOLD : DB_GOLDEN_FIZZ;
            canvas.Set(x, y, Db(colour));
        }
}

// ---------------------------------------------------------------------------
// Title: "ZENTARIX" in slanted chrome letters over a laser streak, in the top
// 80 rows; everything else left black.

RgbaImage DrawTitle()
{
    Canvas mask(SCREEN_WIDTH, TITLE_ROWS);
    const char* name = "ZENTARIX";
    int size = 31;  // the font is opened at up to 31 points; the letters are then scaled up
    int textWidth = ArtTextWidth(name, size, true);
    Canvas small(textWidth + 4, 48);
    DrawArtText(small, name, 2, 0, size, Db(DB_WHITE), true);
    // Scale the lettering to 276 x ~52 and slant it forwards.
    const float scaleX = 276.0f / textWidth, scaleY = 1.45f, slant = 0.22f;
    int left = (SCREEN_WIDTH - 276) / 2 + 4, top = 10;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            float sy = (y - top) / scaleY;
            float sx = (x - left + (y - 40) * slant) / scaleX;
            int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
            if (small.Inside(ix, iy) && small.CoverAt(ix, iy) > 0.5f)
                mask.Set(x, y, Db(DB_WHITE));
        }
    int inkTop = 80, inkBottom = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            if (mask.CoverAt(x, y) > 0.5f) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    // The laser streak behind the letters' lower half.
    for (int x = 0; x < SCREEN_WIDTH; x++) {
        float fade = 1.0f - std::fabs(x - 160.0f) / 160.0f;
        int row = inkBottom - 8;
        canvas.Set(x, row, Db(fade > 0.55f ? DB_WHITE : fade > 0.3f ? DB_VIKING : DB_VENICE_BLUE));
        if (fade > 0.2f) {
            canvas.Set(x, row - 1, Db(fade > 0.6f ? DB_VIKING : DB_VENICE_BLUE));
            canvas.Set(x, row + 1, Db(fade > 0.6f ? DB_VIKING : DB_VENICE_BLUE));
        }
        if (fade > 0.5f) {
            canvas.Set(x, row - 2, Db(DB_VENICE_BLUE));
            canvas.Set(x, row + 2, Db(DB_VENICE_BLUE));
        }
    }
    // Drop shadow, down and right.
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            if (mask.Inside(x - 4, y - 4) && mask.CoverAt(x - 4, y - 4) > 0.5f)
                canvas.Set(x, y, Db(DB_LOULOU));
    // Chrome: sky-blue top, a bright horizon line, deep blue below, lit edges.
    float height = static_cast<float>(inkBottom - inkTop + 1);
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            if (mask.CoverAt(x, y) < 0.5f)
                continue;
            float t = (y - inkTop) / height;
            Colour c;
            if (t < 0.45f)
                c = Mix(Db(DB_WHITE), Db(DB_CORNFLOWER), t / 0.45f);
            else if (t < 0.52f)
                c = Db(DB_LIGHT_STEEL);
            else
                c = Mix(Db(DB_ROYAL_BLUE), Db(DB_DEEP_KOAMARU), (t - 0.52f) / 0.48f);
            bool edgeLit = !(mask.Inside(x - 1, y - 1) && mask.CoverAt(x - 1, y - 1) > 0.5f);
            bool edgeDark = !(mask.Inside(x + 1, y + 1) && mask.CoverAt(x + 1, y + 1) > 0.5f);
            if (edgeLit)
                c = Mix(c, Db(DB_WHITE), 0.7f);
            else if (edgeDark)
                c = Mix(c, Db(DB_VALHALLA), 0.6f);
            canvas.Set(x, y, c);
        }
    // A dark outline around letters and shadow, so the logo stands on any
    // backdrop, and a glint at the top of the first letter.
    Canvas letters = canvas;
    Outline(canvas, Db(DB_VALHALLA));
    for (int y = 80; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++)
            canvas.Clear(x, y);
    (void)letters;
    int gx = left + 12, gy = inkTop + 2;
    for (int k = -3; k <= 3; k++) {
        canvas.Set(gx + k, gy, Db(DB_WHITE));
        canvas.Set(gx, gy + k, Db(DB_WHITE));
    }
    return Finish(canvas, 0.55f);
}

// ---------------------------------------------------------------------------
// The framed panel used by the controls page and the high-score screens: a
// dark blue field that lightens towards the top, a nebula glow, stars, and a
// bevelled frame.

static void DrawPanelBackground(Canvas& canvas, uint32_t seed)
{
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            float glow = Fractal(x / 70.0f, y / 70.0f, seed, 4);
            float n = Smooth(0.45f, 0.8f, glow) * 0.6f;
            Colour base = Mix(Db(DB_BLACK), Db(DB_VALHALLA), 0.55f + 0.45f * (1.0f - y / 240.0f));
            canvas.Set(x, y, Mix(base, Db(DB_DEEP_KOAMARU), n));
        }
    DrawStars(canvas, 90, seed + 1, 0.7f);
    for (int x = 0; x < SCREEN_WIDTH; x++) {
        canvas.Set(x, 0, Db(DB_CORNFLOWER));
        canvas.Set(x, 1, Db(DB_VENICE_BLUE));
        canvas.Set(x, SCREEN_HEIGHT - 2, Db(DB_DEEP_KOAMARU));
        canvas.Set(x, SCREEN_HEIGHT - 1, Db(DB_VALHALLA));
    }
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        canvas.Set(0, y, Db(DB_CORNFLOWER));
        canvas.Set(1, y, Db(DB_VENICE_BLUE));
        canvas.Set(SCREEN_WIDTH - 2, y, Db(DB_DEEP_KOAMARU));
        canvas.Set(SCREEN_WIDTH - 1, y, Db(DB_VALHALLA));
    }
}

// A darker box with a thin lit edge, where text is drawn.
static void DrawInset(Canvas& canvas, int x, int y, int w, int h)
{
    canvas.FillRect(x, y, w, h, Db(DB_BLACK), 0.55f);
    for (int k = x; k < x + w; k++) {
        canvas.Set(k, y, Db(DB_DEEP_KOAMARU));
        canvas.Set(k, y + h - 1, Db(DB_VENICE_BLUE));
    }
    for (int k = y; k < y + h; k++) {
        canvas.Set(x, k, Db(DB_DEEP_KOAMARU));
        canvas.Set(x + w - 1, k, Db(DB_VENICE_BLUE));
    }
}

static void Shadowed(Canvas& canvas, const std::string& text, int x, int y, int size, Colour c, bool bold)
{
    DrawArtText(canvas, text, x + 1, y + 1, size, Db(DB_BLACK), bold);
    DrawArtText(canvas, text, x, y, size, c, bold);
}

RgbaImage DrawControlsPage()
{
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawPanelBackground(canvas, 41);
    const char* title = "CONTROLS";
    Shadowed(canvas, title, (SCREEN_WIDTH - ArtTextWidth(title, 20, true)) / 2, 8, 20, Db(DB_GOLDEN_FIZZ), true);
    DrawInset(canvas, 10, 38, 300, 152);
    struct Row {
        const char *action, *console, *keys;
    };
    static const Row rows[] = {
        {"Move / menu", "Stick", "Arrow keys"},
        {"Fire / choose", "A", "Z"},
        {"Missile / back", "X", "X"},
        {"Steer missile", "L / R", "D / F"},
        {"Screenshot", "L + R", "D + F"},
        {"Shield", "Press stick", "Space"},
        {"Pause", "Select", "P"},
        {"Menu / quit", "Start", "Escape"},
        {"Volume", "Vol + / -", "= / -"},
    };
    const int colAction = 20, colConsole = 140, colKeys = 226;
    Shadowed(canvas, "ACTION", colAction, 43, 11, Db(DB_VIKING), true);
    Shadowed(canvas, "CONSOLE", colConsole, 43, 11, Db(DB_VIKING), true);
    Shadowed(canvas, "KEYBOARD", colKeys, 43, 11, Db(DB_VIKING), true);
    for (int x = 16; x < 304; x++)
        canvas.Set(x, 59, Db(DB_VENICE_BLUE));
    int y = 63;
    for (const Row& row : rows) {
        Shadowed(canvas, row.action, colAction, y, 11, Db(DB_LIGHT_STEEL), false);
        Shadowed(canvas, row.console, colConsole, y, 11, Db(DB_GOLDEN_FIZZ), false);
        Shadowed(canvas, row.keys, colKeys, y, 11, Db(DB_ATLANTIS), false);
        y += 14;
    }
    // Below the table the game writes "PRESS X TO EXIT" at (100, 200).
    DrawInset(canvas, 90, 196, 140, 22);
    return Finish(canvas, 0.3f);
}

RgbaImage DrawNewHighScore()
{
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawPanelBackground(canvas, 57);
    // Laurels of stars on both sides of the title.
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < 5; k++) {
            int x = side ? 232 + k * 8 : 80 - k * 8, y = 16 + (k % 2) * 3;
            canvas.Set(x, y, Db(DB_GOLDEN_FIZZ));
            canvas.Set(x - 1, y, Db(DB_TAHITI_GOLD));
            canvas.Set(x + 1, y, Db(DB_TAHITI_GOLD));
            canvas.Set(x, y - 1, Db(DB_TAHITI_GOLD));
            canvas.Set(x, y + 1, Db(DB_TAHITI_GOLD));
        }
    DrawInset(canvas, 62, 56, 190, 128);  // behind the 9 x 4 character grid
    DrawInset(canvas, 110, 195, 100, 26); // behind the initials
    for (int x = 116; x < 204; x += 2)
        canvas.Set(x, 217, Db(DB_VENICE_BLUE));
    return Finish(canvas, 0.3f);
}

RgbaImage DrawHighScoreTable()
{
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    DrawPanelBackground(canvas, 73);
    // A planet low in the left corner and a moon at the right, both dim,
    // leaving the middle columns for the scrolling table.
    DrawWorld(canvas, 10, 250, 78, 5, false);
    PlanetLook moon{{DB_VALHALLA, DB_OPAL, DB_SMOKEY_ASH, DB_DIM_GREY}, 9, 0.0f, -1};
    DrawPlanet(canvas, 286, 58, 16, moon);
    DrawInset(canvas, 92, 30, 136, 204);
    return Finish(canvas, 0.3f);
}

// ---------------------------------------------------------------------------
// Splash and backdrops.

// A small moon of dark slate, lit from the left, with a thin bright limb.
static void DrawMoon(Canvas& canvas, float cx, float cy, float radius, uint32_t seed)
{
    PlanetLook moon{{DB_BLACK, DB_VALHALLA, DB_OPAL, DB_VERDIGRIS}, seed, 0.0f, -1};
    DrawPlanet(canvas, cx, cy, radius, moon);
    for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius + 1; y++)
        for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius + 1; x++) {
            float nx = (x + 0.5f - cx) / radius, ny = (y + 0.5f - cy) / radius;
            float d = std::sqrt(nx * nx + ny * ny);
            if (d <= 1.0f && d > 1.0f - 1.2f / radius && -0.62f * nx - 0.48f * ny > 0.45f)
                canvas.Set(x, y, Db(DB_DIM_GREY));
        }
}

RgbaImage DrawSplash()
{
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    // Zentarix itself rises over the bottom of the screen, its night side
    // towards us and its cities alight, with a small moon above; the sky
    // stays black for the stars.
    DrawWorld(canvas, 150, 430, 250, 3, true);
    DrawMoon(canvas, 262, 62, 20, 8);
    return Finish(canvas, 0.0f, WithAccents({DB_VIKING, DB_DIM_GREY, DB_TAHITI_GOLD, DB_GOLDEN_FIZZ}));
}

// Rough ground across the bottom: a ridge line from noise, shaded darker with
// depth, and its crest lit in `crest`, one pixel deep.
static void DrawGround(Canvas& canvas, float baseline, float roughness, uint32_t seed, const std::vector<int>& ramp,
                       int crest)
{
    for (int x = 0; x < SCREEN_WIDTH; x++) {
        float ridge = baseline - Fractal(x / 60.0f, 0.5f, seed, 5) * roughness;
        for (int y = static_cast<int>(ridge); y < SCREEN_HEIGHT; y++) {
            float depth = (y - ridge) / (SCREEN_HEIGHT - ridge + 1);
            float grain = Fractal(x / 18.0f, y / 9.0f, seed + 7, 3);
            float t = 0.75f - depth * 0.55f + (grain - 0.5f) * 0.5f;
            canvas.Set(x, y, Db(y == static_cast<int>(ridge) ? crest : RampPick(ramp, t, x, y)));
        }
    }
}

static void DrawCrater(Canvas& canvas, float cx, float cy, float r, int rim, int floor)
{
    for (int y = static_cast<int>(cy - r * 0.4f) - 1; y <= cy + r * 0.4f + 1; y++)
        for (int x = static_cast<int>(cx - r) - 1; x <= cx + r + 1; x++) {
            if (!canvas.Inside(x, y) || canvas.CoverAt(x, y) < 0.5f)
                continue;
            float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / (r * 0.4f), d = dx * dx + dy * dy;
            if (d < 0.7f)
                canvas.Set(x, y, Db(dy < 0 ? floor : rim));
            else if (d < 1.0f)
                canvas.Set(x, y, Db(dy < 0 ? rim : floor));
        }
}

// A space station's girder tower, bolted to the screen's side.
static void DrawTower(Canvas& canvas, int x, int w, int top, bool lightsLeft)
{
    for (int y = top; y < SCREEN_HEIGHT; y++)
        for (int k = 0; k < w; k++) {
            bool edge = k == 0 || k == w - 1;
            bool strut = ((y - top) % 24 == 0) || (std::abs((y - top) % 24 - k * 24 / w) < 1);
            int colour = edge ? (k == 0 ? DB_VENICE_BLUE : DB_VALHALLA) : strut ? DB_OPAL : -1;
            if (colour >= 0)
                canvas.Set(x + k, y, Db(colour));
        }
    for (int y = top + 10; y < SCREEN_HEIGHT; y += 24)
        canvas.Set(lightsLeft ? x + 1 : x + w - 2, y, Db(DB_BRIGHT_RED));
}

// A slab of hull plating with panel seams, a lit top edge and lit windows.
static void DrawHull(Canvas& canvas, int x, int y, int w, int h, uint32_t seed)
{
    Random random(seed);
    for (int py = y; py < y + h; py++)
        for (int px = x; px < x + w; px++) {
            int colour = DB_OPAL;
            if (py == y)
                colour = DB_DIM_GREY;
            else if ((px - x) % 20 == 0 || (py - y) % 12 == 0)
                colour = DB_VALHALLA;
            else if (py == y + 1 || (px - x) % 20 == 1)
                colour = DB_VENICE_BLUE;
            canvas.Set(px, py, Db(colour));
        }
    for (int k = 0; k < w * h / 160; k++) {
        int wx = x + 3 + static_cast<int>(random.Next() % (w - 6)), wy = y + 4 + static_cast<int>(random.Next() % (h - 6));
        canvas.Set(wx, wy, Db(random.Next() % 3 ? DB_STINGER : DB_VIKING));
        canvas.Set(wx + 1, wy, Db(DB_VALHALLA));
    }
}

// A broken piece of hull, torn along a noisy edge.
static void DrawWreck(Canvas& canvas, float cx, float cy, float rx, float ry, float angle, uint32_t seed)
{
    float ca = std::cos(angle), sa = std::sin(angle);
    for (int y = static_cast<int>(cy - rx - ry); y <= cy + rx + ry; y++)
        for (int x = static_cast<int>(cx - rx - ry); x <= cx + rx + ry; x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
            float torn = 0.75f + 0.45f * Fractal(u * 2 + 5, v * 2 + 5, seed, 3);
            if (std::fabs(u) > torn || std::fabs(v) > 1.0f)
                continue;
            int colour = v < -0.75f ? DB_VENICE_BLUE : v > 0.7f ? DB_VALHALLA : DB_OPAL;
            if (static_cast<int>((u + 2) * rx) % 14 == 0)
                colour = DB_VALHALLA;
            if (std::fabs(u) > torn - 0.08f)
                colour = DB_LOULOU;  // scorched where it tore
            int column = static_cast<int>((u + 2) * rx), row = static_cast<int>((v + 1) * ry);
            if (column % 7 == 3 && row % 4 == 1 && Noise(u * 9, v * 5, seed + 3) > 0.55f)
                colour = DB_STINGER;  // a few lit windows still
            canvas.Set(x, y, Db(colour));
        }
}

// Rings round a planet at (cx, cy): the far half (behind) or the near half.
static void DrawRing(Canvas& canvas, float cx, float cy, float rx, float ry, bool nearHalf)
{
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
            if (d <= 0.55f || d >= 1.0f || (y >= cy) != nearHalf)
                continue;
            int band = static_cast<int>(d * 30) % 4;
            if (band == 0)
                continue;
            canvas.Set(x, y, Db(band == 2 ? DB_VENICE_BLUE : x < cx && nearHalf ? DB_OPAL : DB_DEEP_KOAMARU));
        }
}

RgbaImage DrawBackdrop(int number)
{
    Canvas canvas(SCREEN_WIDTH, SCREEN_HEIGHT);
    std::vector<int> accents;
    switch (number) {
    case 1: {  // a grey moon's cratered plain, the home world rising behind it
        DrawGround(canvas, 205, 40, 31, {DB_BLACK, DB_VALHALLA, DB_OPAL, DB_VERDIGRIS}, DB_DIM_GREY);
        Random random(5);
        for (int k = 0; k < 9; k++)
            DrawCrater(canvas, random.Range(10, 310), random.Range(200, 236), random.Range(6, 16), DB_VERDIGRIS,
                       DB_VALHALLA);
        DrawWorld(canvas, 276, 48, 26, 4, true);
        accents = {DB_DIM_GREY, DB_VIKING, DB_TAHITI_GOLD, DB_GOLDEN_FIZZ};
        break;
    }
    case 2: {  // a space station: towers at both sides and a hull deck below
        DrawTower(canvas, 4, 22, 30, false);
        DrawTower(canvas, 294, 22, 60, true);
        DrawHull(canvas, 0, 214, SCREEN_WIDTH, 26, 12);
        DrawHull(canvas, 26, 170, 40, 44, 13);
        DrawHull(canvas, 250, 186, 44, 28, 14);
        for (int x = 66; x < 250; x++)  // a pipe along the deck
            canvas.Set(x, 209 + (x / 40) % 2, Db(DB_ROPE));
        accents = {DB_DIM_GREY, DB_ROPE, DB_STINGER, DB_VIKING, DB_BRIGHT_RED};
        break;
    }
    case 3: {  // a battle's wreckage drifting at the sides
        DrawWreck(canvas, 40, 190, 60, 16, -0.35f, 41);
        DrawWreck(canvas, 290, 120, 44, 12, 1.1f, 42);
        DrawWreck(canvas, 250, 226, 50, 10, 0.15f, 43);
        Random random(44);
        for (int k = 0; k < 14; k++) {
            float x = random.Unit() < 0.5f ? random.Range(0, 70) : random.Range(250, 320);
            DrawWreck(canvas, x, random.Range(20, 230), random.Range(2, 6), random.Range(1.5f, 3), random.Range(0, 3),
                      50 + k);
        }
        accents = {DB_STINGER};
        break;
    }
    case 4: {  // a ringed gas giant low at the right, in bands of indigo and plum
        PlanetLook giant{{DB_BLACK, DB_VALHALLA, DB_LOULOU, DB_DEEP_KOAMARU, DB_VENICE_BLUE}, 11, 9.0f,
                         DB_VENICE_BLUE};
        DrawRing(canvas, 250, 215, 150, 30, false);
        DrawPlanet(canvas, 250, 215, 80, giant);
        DrawRing(canvas, 250, 215, 150, 30, true);
        break;
    }
    case 5: {  // an ice world: a frozen plain with crystal spires
        DrawGround(canvas, 214, 24, 61, {DB_VALHALLA, DB_DEEP_KOAMARU, DB_VENICE_BLUE}, DB_TOPAZ);
        Random random(62);
        for (int k = 0; k < 11; k++) {
            float x = random.Unit() < 0.5f ? random.Range(0, 90) : random.Range(230, 320);
            float h = random.Range(20, 70), w = h * 0.18f, base = random.Range(215, 235);
            for (int y = static_cast<int>(base - h); y < base; y++) {
                float half = w * (y - (base - h)) / h;
                for (int px = static_cast<int>(x - half); px <= x + half; px++)
                    canvas.Set(px, y, Db(px < x ? DB_VENICE_BLUE : DB_DEEP_KOAMARU));
                // Frost glints down the lit edge of each spire's tip.
                canvas.Set(static_cast<int>(x - half), y, Db(y < base - h * 0.8f ? DB_VIKING : DB_VENICE_BLUE));
            }
        }
        accents = {DB_TOPAZ, DB_VIKING};
        break;
    }
    case 6: {  // a volcanic world: black rock split by glowing lava, a dying sun
        DrawGround(canvas, 208, 36, 71, {DB_BLACK, DB_VALHALLA, DB_LOULOU}, DB_LOULOU);
        for (int y = 170; y < SCREEN_HEIGHT; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                if (canvas.CoverAt(x, y) < 0.5f)
                    continue;
                float crack = std::fabs(Fractal(x / 40.0f, y / 14.0f, 72, 3) - 0.5f);
                float depth = (y - 170) / 70.0f;  // the cracks glow less towards the ship's row
                if (crack < 0.003f * (1.2f - depth))
                    canvas.Set(x, y, Db(DB_TAHITI_GOLD));
                else if (crack < 0.006f * (1.2f - depth))
                    canvas.Set(x, y, Db(DB_BRIGHT_RED));
                else if (crack < 0.035f)
                    canvas.Set(x, y, Db(DB_LOULOU));
            }
        PlanetLook sun{{DB_VALHALLA, DB_LOULOU}, 4, 0.0f, DB_BRIGHT_RED};
        DrawPlanet(canvas, 40, 40, 10, sun);
        accents = {DB_BRIGHT_RED, DB_TAHITI_GOLD};
        break;
    }
    default: {  // a faint nebula at both sides
        for (int y = 0; y < SCREEN_HEIGHT; y++)
            for (int x = 0; x < SCREEN_WIDTH; x++) {
                float side = std::fabs(x - 160.0f) / 160.0f;
                float cloud = Fractal(x / 50.0f, y / 50.0f, 91, 5) * side;
                if (cloud > 0.3f)
                    canvas.Set(x, y,
                               Db(RampPick({DB_VALHALLA, DB_LOULOU, DB_DEEP_KOAMARU}, (cloud - 0.3f) * 3.0f, x, y)));
            }
        break;
    }
    }
    return Finish(canvas, 0.0f, WithAccents(accents));
}
