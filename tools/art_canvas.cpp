/*
 * Supplies the drawing primitives behind every generated picture: colour arithmetic, a canvas that
 * blends colour and coverage, palette reduction, deterministic random numbers and value noise,
 * text pixel map loading, and SDL_ttf text. Shapes, pastes and text all blend into the Canvas
 * arrays, and Finish then turns covered pixels into the nearest of the 32 palette colours, with
 * optional ordered dither. Pixel maps need a palette from LoadPixelMapPalette first. OpenArtFont
 * must run before any text call, because it stores the font path; fonts are then opened lazily per
 * size and weight and cached until CloseArtFont.
 */
#include "tools/art.h"

#include <SDL/SDL_ttf.h>

#include <cmath>
#include <fstream>
#include <sstream>

Colour Hex(uint32_t rgb)
{
    // Unpacks 0xRRGGBB into channels; for example 0x102030 gives r 16, g 32, b 48.
    return Colour{static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF),
                  static_cast<float>(rgb & 0xFF)};
}

Colour Mix(Colour a, Colour b, float t)
{
    // Linear interpolation with no clamping, so t outside 0..1 extrapolates; t 0.25 between 0 and
    // 200 gives 50.
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float k)
{
    return Colour{c.r * k, c.g * k, c.b * k};
}

// Every pixel starts black with coverage 0, that is, fully transparent.
Canvas::Canvas(int w, int h) : width(w), height(h), colour(w * h, Colour{0, 0, 0}), cover(w * h, 0.0f) {}

void Canvas::Set(int x, int y, Colour c, float a)
{
    // Writes outside the canvas are dropped, so shapes may run off any edge.
    if (!Inside(x, y))
        return;
    colour[y * width + x] = c;
    cover[y * width + x] = a;
}

void Canvas::Blend(int x, int y, Colour c, float a)
{
    // Returning on a <= 0 also keeps total above zero below, so the division never meets a zero.
    if (!Inside(x, y) || a <= 0.0f)
        return;
    // Clamping keeps `under` from going negative.
    if (a > 1.0f)
        a = 1.0f;
    int i = y * width + x;
    // Compositing "over": the old colour keeps the share its coverage leaves uncovered. With old
    // cover 1 and a 0.5, under is 0.5 and total 1, so the colours average. With old cover 0, under
    // is 0 and the pixel takes c at coverage a exactly.
    float under = cover[i] * (1.0f - a);
    float total = a + under;
    colour[i] = Colour{(c.r * a + colour[i].r * under) / total, (c.g * a + colour[i].g * under) / total,
                       (c.b * a + colour[i].b * under) / total};
    cover[i] = total;
}

void Canvas::Clear(int x, int y)
{
    // Uses Set rather than Blend, so it replaces the pixel instead of painting over it.
    Set(x, y, Colour{0, 0, 0}, 0.0f);
}

void Canvas::FillRect(int x, int y, int w, int h, Colour c, float a)
{
    for (int py = y; py < y + h; py++)
        for (int px = x; px < x + w; px++)
            Blend(px, py, c, a);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c, float a)
{
    // Scans the bounding box widened by one pixel and tests each pixel's centre against the
    // normalised ellipse equation.
    for (int py = static_cast<int>(cy - ry - 1); py <= static_cast<int>(cy + ry + 1); py++)
        for (int px = static_cast<int>(cx - rx - 1); px <= static_cast<int>(cx + rx + 1); px++) {
            float dx = (px + 0.5f - cx) / rx, dy = (py + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                Blend(px, py, c, a);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, Colour c, float a)
{
    // Bresenham's line: dy is kept negative and err tracks the step error. Both endpoints are
    // drawn, and each step moves x, y or both.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        Blend(x0, y0, c, a);
        if (x0 == x1 && y0 == y1)
            break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Paste(const Canvas& other, int x, int y)
{
    // Only pixels with some coverage are blended, at their own coverage, so transparent parts of
    // `other` leave this canvas untouched.
    for (int py = 0; py < other.height; py++)
        for (int px = 0; px < other.width; px++)
            if (other.CoverAt(px, py) > 0.0f)
                Blend(x + px, y + py, other.At(px, py), other.CoverAt(px, py));
}

// ---------------------------------------------------------------------------

Colour Db(int index)
{
    static const uint32_t colours[DB_COUNT] = {
        0x000000, 0x222034, 0x45283c, 0x663931, 0x8f563b, 0xdf7126, 0xd9a066, 0xeec39a,
        0xfbf236, 0x99e550, 0x6abe30, 0x37946e, 0x4b692f, 0x524b24, 0x323c39, 0x3f3f74,
        0x306082, 0x5b6ee1, 0x639bff, 0x5fcde4, 0xcbdbfc, 0xffffff, 0x9badb7, 0x847e87,
        0x696a6a, 0x595652, 0x76428a, 0xac3232, 0xd95763, 0xd77bba, 0x8f974a, 0x8a6f30};
    // An index outside 0..DB_COUNT-1 falls back to entry 0.
    return Hex(colours[index >= 0 && index < DB_COUNT ? index : 0]);
}

// Distance weighted the way the eye weighs the channels.
static float Distance(Colour a, Colour b)
{
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Squared distance, weighted 0.3/0.59/0.11; the square root is skipped because the value is
    // only compared.
    return 0.3f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
}

static int Nearest(Colour c, const std::vector<int>& allowed)
{
    // `allowed` must not be empty. The strict < below means a tie keeps the earlier entry.
    int best = allowed[0];
    float bestDistance = Distance(c, Db(best));
    for (int index : allowed) {
        float d = Distance(c, Db(index));
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

RgbaImage Finish(const Canvas& canvas, float dither, const std::vector<int>& allowed)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<int> choice = allowed;
    if (choice.empty())
        for (int k = 0; k < DB_COUNT; k++)
            choice.push_back(k);
    RgbaImage image;
    image.width = canvas.width;
    image.height = canvas.height;
    image.rgba.assign(static_cast<size_t>(canvas.width) * canvas.height * 4, 0);
    for (int y = 0; y < canvas.height; y++)
        for (int x = 0; x < canvas.width; x++) {
            // Pixels with coverage under 0.5 keep the all-zero RGBA set by assign, so they stay
            // transparent.
            if (canvas.CoverAt(x, y) < 0.5f)
                continue;
            // The same offset goes on all three channels. With dither 1, threshold 0 gives (0 -
            // 0.47) * 48 = -22.56 and threshold 15 gives (0.9375 - 0.47) * 48 = 22.44; dither 0
            // gives no shift.
            float offset = (bayer[y & 3][x & 3] / 16.0f - 0.47f) * dither * 48.0f;
            Colour c = canvas.At(x, y);
            Colour jittered{c.r + offset, c.g + offset, c.b + offset};
            Colour out = Db(Nearest(jittered, choice));
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * canvas.width + x) * 4];
            // Palette channels are whole numbers, so the truncating casts are exact.
            p[0] = static_cast<uint8_t>(out.r);
            p[1] = static_cast<uint8_t>(out.g);
            p[2] = static_cast<uint8_t>(out.b);
            p[3] = 255;
        }
    return image;
}

void Outline(Canvas& canvas, Colour c)
{
    // Neighbours are read from a copy, so outline pixels set during this pass do not count as
    // covered and the outline stays one pixel thick.
    Canvas before = canvas;
    for (int y = 0; y < canvas.height; y++)
        for (int x = 0; x < canvas.width; x++) {
            if (before.CoverAt(x, y) >= 0.5f)
                continue;
            static const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; k++) {
                int nx = x + dx[k], ny = y + dy[k];
                if (before.Inside(nx, ny) && before.CoverAt(nx, ny) >= 0.5f) {
                    canvas.Set(x, y, c, 1.0f);
                    break;
                }
            }
        }
}

// ---------------------------------------------------------------------------

uint32_t Random::Next()
{
    // Xorshift with shifts 13, 17 and 5 over the 32-bit state.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Random::Unit()
{
    // The top 24 bits divided by 2^24 fit a float exactly, so the result is in [0, 1) and never
    // reaches 1.
    return (Next() >> 8) / 16777216.0f;
}

float Random::Range(float lo, float hi)
{
    return lo + (hi - lo) * Unit();
}

static float Lattice(int x, int y, uint32_t seed)
{
    // Hashes the lattice corner with wrapping unsigned multiplies; the low 16 bits over 65535 give
    // a value in 0..1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float y, uint32_t seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Smoothstep 3t²-2t³ flattens the slope at lattice points, so the cells join without creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Bilinear blend of the four corner values, first along x, then between rows along y.
    float top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * fx;
    float bottom = Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0, weight = 0.5f, total = 0;
    for (int k = 0; k < octaves; k++) {
        // Each octave uses seed + k, so the layers differ; with 3 octaves the weights are 0.5,
        // 0.25 and 0.125, and dividing by their sum 0.875 keeps the result in 0..1.
        sum += Noise(x, y, seed + k) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

// ---------------------------------------------------------------------------

bool LoadPixelMapPalette(const std::string& path, PixelMapPalette* palette, std::string* why)
{
    std::ifstream in(path);
    if (!in) {
        *why = path + ": cannot open the palette";
        return false;
    }
    // Defaults: no character is known, and each one shades to itself.
    for (int k = 0; k < 128; k++) {
        palette->known[k] = false;
        palette->shade[k] = static_cast<char>(k);
    }
    // '.' is marked known but given no colour; LoadPixelMap leaves it transparent.
    palette->known[static_cast<int>('.')] = true;  // transparent
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::istringstream words(line);
        std::string first, second;
        if (!(words >> first) || first[0] == '#')
            continue;
        if (first == "shade") {
            while (words >> second) {
                if (second.size() != 3 || second[1] != '>') {
                    *why = path + ":" + std::to_string(number) + ": a shade pair is written a>b";
                    return false;
                }
                // Masking with 127 keeps characters above 127 inside the tables.
                palette->shade[second[0] & 127] = second[2];
            }
            continue;
        }
        unsigned rgb = 0;
        // A colour line is one character, then '#' with six hex digits; any trailing name is
        // ignored.
        if (first.size() != 1 || !(words >> second) || second.size() != 7 || second[0] != '#' ||
            std::sscanf(second.c_str() + 1, "%x", &rgb) != 1) {
            *why = path + ":" + std::to_string(number) + ": expected \"<char> #rrggbb <name>\"";
            return false;
        }
        palette->colour[first[0] & 127] = Hex(rgb);
        palette->known[first[0] & 127] = true;
    }
    return true;
}

bool LoadPixelMap(const std::string& path, const PixelMapPalette& palette, Canvas* canvas, std::string* why)
{
    std::ifstream in(path);
    if (!in) {
        *why = path + ": cannot open the pixel map";
        return false;
    }
    int width = 0, height = 0;
    bool mirror = false;
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Trailing carriage returns and spaces are trimmed, so CRLF files and padded rows compare
        // by their real length.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Any number of size lines may appear; the last one read wins.
        if (line.compare(0, 5, "size ") == 0)
            std::sscanf(line.c_str() + 5, "%d %d", &width, &height);
        else if (line == "mirror")
            mirror = true;
        else
            rows.push_back(line);
    }
    // Mirrored rows hold half the width, rounded up: width 7 needs 4 characters, and the fourth is
    // the unmirrored middle column.
    size_t rowLength = mirror ? static_cast<size_t>((width + 1) / 2) : static_cast<size_t>(width);
    if (width <= 0 || height <= 0 || rows.size() != static_cast<size_t>(height)) {
        *why = path + ": needs \"size W H\" and exactly H rows (has " + std::to_string(rows.size()) + ")";
        return false;
    }
    *canvas = Canvas(width, height);
    for (int y = 0; y < height; y++) {
        if (rows[y].size() != rowLength) {
            *why = path + ": row " + std::to_string(y) + " has " + std::to_string(rows[y].size()) +
                   " characters, not " + std::to_string(rowLength);
            return false;
        }
        for (int x = 0; x < width; x++) {
            // Mirrored columns read back from the right: with width 7, x 4 reads character 2 and x
            // 6 reads character 0, and each then goes through the shade table.
            bool shaded = mirror && static_cast<size_t>(x) >= rowLength;
            char c = shaded ? rows[y][width - 1 - x] : rows[y][x];
            if (shaded)
                c = palette.shade[c & 127];
            // The check follows shading, so every shade target must also be named in the palette.
            if (!palette.known[c & 127]) {
                *why = path + ": row " + std::to_string(y) + " uses '" + std::string(1, c) +
                       "', which the palette does not name";
                return false;
            }
            if (c != '.')
                canvas->Set(x, y, palette.colour[c & 127]);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

static TTF_Font* artFonts[64];
// Stored so that FontAt can open further sizes later.
static std::string artFontPath;

bool OpenArtFont(const std::string& path)
{
    // SDL_ttf is initialised only when it is not running yet.
    if (!TTF_WasInit() && TTF_Init() != 0)
        return false;
    artFontPath = path;
    // Opens the font once at size 12 only to prove the file loads, then closes it.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe)
        return false;
    TTF_CloseFont(probe);
    return true;
}

void CloseArtFont()
{
    for (TTF_Font*& font : artFonts)
        if (font) {
            TTF_CloseFont(font);
            font = nullptr;
        }
    // The cached fonts are closed before TTF_Quit shuts the library down.
    TTF_Quit();
}

static TTF_Font* FontAt(int size, bool bold)
{
    // Two slots per size, the odd one bold; size 12 bold uses slot 25.
    int slot = (size & 31) * 2 + (bold ? 1 : 0);
    if (!artFonts[slot]) {
        artFonts[slot] = TTF_OpenFont(artFontPath.c_str(), size);
        if (artFonts[slot] && bold)
            TTF_SetFontStyle(artFonts[slot], TTF_STYLE_BOLD);
    }
    return artFonts[slot];
}

int ArtTextWidth(const std::string& text, int size, bool bold)
{
    int w = 0, h = 0;
    TTF_Font* font = FontAt(size, bold);
    if (font)
        TTF_SizeText(font, text.c_str(), &w, &h);
    return w;
}

int DrawArtText(Canvas& canvas, const std::string& text, int x, int y, int size, Colour c, bool bold)
{
    TTF_Font* font = FontAt(size, bold);
    if (!font || text.empty())
        return 0;
    // Rendered in white so that only the glyph alpha matters; the colour comes from c when
    // blending.
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* glyphs = TTF_RenderText_Blended(font, text.c_str(), white);
    if (!glyphs)
        return 0;
    // The surface is locked before its pixels are read directly.
    SDL_LockSurface(glyphs);
    for (int py = 0; py < glyphs->h; py++) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) +
                                                             py * glyphs->pitch);
        for (int px = 0; px < glyphs->w; px++) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[px], glyphs->format, &r, &g, &b, &a);
            canvas.Blend(x + px, y + py, c, a / 255.0f);
        }
    }
    SDL_UnlockSurface(glyphs);
    // The width is read before the surface is freed.
    int width = glyphs->w;
    SDL_FreeSurface(glyphs);
    return width;
}
