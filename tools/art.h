// The art generator's drawing kit: a canvas of colours with coverage, the
// palette every picture is reduced to, text pixel maps, and the procedural
// pictures of the game's archives.
#ifndef ZX_TOOLS_ART_H
#define ZX_TOOLS_ART_H

#include "tools/png_io.h"

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    float r, g, b;  // 0..255
};

Colour Hex(uint32_t rgb);
Colour Mix(Colour a, Colour b, float t);  // t = 0 gives a, 1 gives b
Colour Scale(Colour c, float k);

// A picture being drawn: colour and coverage (0 transparent .. 1 opaque).
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Colour> colour;
    std::vector<float> cover;

    Canvas() = default;
    Canvas(int w, int h);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour At(int x, int y) const { return colour[y * width + x]; }
    float CoverAt(int x, int y) const { return cover[y * width + x]; }
    void Set(int x, int y, Colour c, float a = 1.0f);
    void Blend(int x, int y, Colour c, float a);  // paints over what is there
    void Clear(int x, int y);
    void FillRect(int x, int y, int w, int h, Colour c, float a = 1.0f);
    void FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a = 1.0f);
    void Line(int x0, int y0, int x1, int y1, Colour c, float a = 1.0f);
    void Paste(const Canvas& other, int x, int y);  // covered pixels of other win
};

// ---------------------------------------------------------------------------
// The palette: DawnBringer's 32 colours, by their DB32 index.

enum {
    DB_BLACK, DB_VALHALLA, DB_LOULOU, DB_OILED_CEDAR, DB_ROPE, DB_TAHITI_GOLD, DB_TWINE, DB_PANCHO,
    DB_GOLDEN_FIZZ, DB_ATLANTIS, DB_CHRISTI, DB_ELF_GREEN, DB_DELL, DB_VERDIGRIS, DB_OPAL, DB_DEEP_KOAMARU,
    DB_VENICE_BLUE, DB_ROYAL_BLUE, DB_CORNFLOWER, DB_VIKING, DB_LIGHT_STEEL, DB_WHITE, DB_HEATHER,
    DB_TOPAZ, DB_DIM_GREY, DB_SMOKEY_ASH, DB_CLAIRVOYANT, DB_BRIGHT_RED, DB_MANDY, DB_PLUM, DB_RAIN_FOREST,
    DB_STINGER, DB_COUNT
};
Colour Db(int index);

// Reduces a canvas to the palette: coverage below one half becomes
// transparent, every other pixel the nearest palette colour. `dither` (0..1)
// spreads gradients over a 4x4 ordered pattern; `allowed` limits the choice
// (empty: all 32).
RgbaImage Finish(const Canvas& canvas, float dither, const std::vector<int>& allowed = {});

// The sprite outline rule: every transparent pixel next to a covered one
// (4-neighbours) becomes `c`.
void Outline(Canvas& canvas, Colour c);

// Small deterministic random numbers, so every build draws the same pictures.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t Next();
    float Unit();                      // 0 <= x < 1
    float Range(float lo, float hi);   // lo <= x < hi
};

// Smooth value noise in 0..1 at (x, y), repeating nowhere useful.
float Noise(float x, float y, uint32_t seed);
// Several octaves of Noise, each half the size and weight of the last.
float Fractal(float x, float y, uint32_t seed, int octaves);

// ---------------------------------------------------------------------------
// Text pixel maps: content/art/palette.txt names one character per palette
// colour; a map file holds "size W H", optionally "mirror" (rows give the
// left half, the right half is their mirror image, drawn in the palette's
// shade colours so the light falls from the left) and the rows.

struct PixelMapPalette {
    Colour colour[128];
    bool known[128];
    char shade[128];  // what a colour becomes on the mirrored, shaded side
};

bool LoadPixelMapPalette(const std::string& path, PixelMapPalette* palette, std::string* why);
bool LoadPixelMap(const std::string& path, const PixelMapPalette& palette, Canvas* canvas, std::string* why);

// ---------------------------------------------------------------------------
// Text through SDL_ttf.

bool OpenArtFont(const std::string& path);
void CloseArtFont();
// Draws `text` with its top-left corner at (x, y), `size` points, blended by
// the glyphs' coverage. Returns the width drawn.
int DrawArtText(Canvas& canvas, const std::string& text, int x, int y, int size, Colour c, bool bold = false);
int ArtTextWidth(const std::string& text, int size, bool bold = false);

// ---------------------------------------------------------------------------
// Procedural pictures, finished to the palette. `frame` counts from 0
// within the generator's slots.

RgbaImage DrawExplosion(int frame);
RgbaImage DrawShieldBubble(bool upgraded);
RgbaImage DrawStatic(int frame);
RgbaImage DrawPortrait();
RgbaImage DrawTalkingFrame(int frame);
RgbaImage DrawHomeworld();  // the spare 96x96 picture

RgbaImage DrawTitle();
RgbaImage DrawControlsPage();
RgbaImage DrawNewHighScore();
RgbaImage DrawHighScoreTable();
RgbaImage DrawSplash();
// Backdrop n of the level file (0 fills the unused slot before the first).
RgbaImage DrawBackdrop(int number);

// Shared by the pictures: a lit sphere with surface noise, and stars.
struct PlanetLook {
    std::vector<int> ramp;  // palette entries from the night side to the lit side
    uint32_t seed;
    float bands;            // 0 for continents, above 0 for a banded gas giant
    int atmosphere;         // palette entry of the rim glow, -1 for none
};
void DrawPlanet(Canvas& canvas, float cx, float cy, float radius, const PlanetLook& look);
void DrawStars(Canvas& canvas, int count, uint32_t seed, float brightness);

#endif
