#include "assets/draw.h"

#include "assets/blend.h"
#include "assets/blit.h"

#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

TTF_Font* font;
TTF_Font* font1;

// Rendered strings are kept so that a screen redrawing the same text every
// frame renders it once. A cached surface is the very one a fresh render
// would give, so what reaches the screen is the same.
enum { TEXT_CACHE_SIZE = 96, CACHED_TEXT_MAX = 48, SOLID_ENOUGH = 248 };

struct CachedText {
    Uint32 hash;  // of the text, face and colour: most entries differ in it
    SDL_Surface* surface;
    bool coded;  // run-length coded
    TTF_Font* face;
    Uint32 colour;
    Uint32 lastUse;
    char text[CACHED_TEXT_MAX];
};

static CachedText textCache[TEXT_CACHE_SIZE];
static Uint32 textUses;

static void ClearTextCache()
{
    for (CachedText& entry : textCache) {
        SDL_FreeSurface(entry.surface);
        entry = CachedText();
    }
}

// The font library reads the file while it renders, so the stream stays open
// until the face is closed.
static TTF_Font* OpenFace(const std::string& path, int pointSize)
{
    const char* why = "";
    FILE* stream = OpenDataFile(path.c_str(), &why);
    if (!stream)
        Fatal(1, path.c_str(), "%s", why);
    SDL_RWops* rw = SDL_RWFromFP(stream, 1);
    if (!rw) {
        std::fclose(stream);
        Fatal(1, path.c_str(), "cannot open the font");
    }
    // The face closes the stream when it is closed, or at once on failure.
    TTF_Font* face = TTF_OpenFontRW(rw, 1, pointSize);
    if (!face)
        Fatal(1, path.c_str(), "cannot open the font");
    return face;
}

void LoadFont(int pointSize)
{
    std::string path = DataPath("zentarix.ttf");
    font = OpenFace(path, pointSize);
    font1 = OpenFace(path, pointSize - 2);
}

void CloseFonts()
{
    ClearTextCache();
    TTF_CloseFont(font);
    TTF_CloseFont(font1);
    font = font1 = nullptr;
}

static SDL_Surface* RenderText(TTF_Font* face, const char* text, SDL_Color colour)
{
    return TTF_RenderText_Blended(face, text, colour);
}

// A text drawn again is run-length coded: its blits then skip the clear
// runs and copy the solid ones, where a plain blit weighs every pixel. Both
// draw the same pixels once the alphas that the plain blit already takes as
// solid (248 to 254: it keeps five bits of alpha) are made solid for the
// coded blit too, which keeps only 255 as solid. The coding takes memory
// from the heap, and a game frame takes none but the text renderer's: the
// game's own texts (the head-up display) stay plain.
static void CodeForRedrawing(SDL_Surface* rendered)
{
    SDL_LockSurface(rendered);
    Uint32 alphaMask = rendered->format->Amask;
    Uint8 shift = rendered->format->Ashift;
    for (int y = 0; y < rendered->h; y++) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(rendered->pixels) + y * rendered->pitch);
        for (int x = 0; x < rendered->w; x++) {
            if ((row[x] & alphaMask) >> shift >= SOLID_ENOUGH)
                row[x] |= alphaMask;
        }
    }
    SDL_UnlockSurface(rendered);
    SDL_SetAlpha(rendered, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
}

// The rendered surface for this text, from the cache when it is there; an
// entry not used for longest makes room for a new one.
static Uint32 TextHash(TTF_Font* face, const char* text, Uint32 colour)
{
    Uint32 hash = 2166136261u ^ colour ^ static_cast<Uint32>(reinterpret_cast<uintptr_t>(face));
    for (const char* c = text; *c; c++)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return hash;
}

static CachedText* OldestEntry()
{
    CachedText* oldest = &textCache[0];
    for (CachedText& entry : textCache) {
        if (entry.lastUse < oldest->lastUse)
            oldest = &entry;
    }
    return oldest;
}

static SDL_Surface* CachedRender(TTF_Font* face, const char* text, SDL_Color colour)
{
    Uint32 key = static_cast<Uint32>(colour.r) << 16 | static_cast<Uint32>(colour.g) << 8 | colour.b;
    Uint32 hash = TextHash(face, text, key);
    for (CachedText& entry : textCache) {
        if (entry.hash == hash && entry.surface && entry.face == face && entry.colour == key &&
            std::strcmp(entry.text, text) == 0) {
            entry.lastUse = ++textUses;
            if (!entry.coded && PlayMode != MODE_GAME) {
                CodeForRedrawing(entry.surface);
                entry.coded = true;
            }
            return entry.surface;
        }
    }
    SDL_Surface* surface = RenderText(face, text, colour);
    if (!surface)
        return nullptr;
    CachedText* oldest = OldestEntry();
    SDL_FreeSurface(oldest->surface);
    oldest->hash = hash;
    oldest->surface = surface;
    oldest->coded = false;
    oldest->face = face;
    oldest->colour = key;
    oldest->lastUse = ++textUses;
    std::snprintf(oldest->text, sizeof oldest->text, "%s", text);
    return surface;
}

SDL_Rect MakeRect(int x, int y, int width, int height)
{
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(width);
    rect.h = static_cast<Uint16>(height);
    return rect;
}

// Images with an alpha of their own (the shield bubble, the aimed shots, the
// splash as it fades) are blended here rather than by SDL: the classic SDL
// 1.2 library and the SDL 1.2 API over SDL2 round the sum differently, and
// the game must look the same, to the bit, on both. This is the classic
// library's sum: channels widened by shifting, ((s - d) * a + 255) / 256 + d
// rounded down (>> of a negative int is a floor shift in every compiler we
// build with), narrowed by shifting.
static int BlendChannel(int source, int target, int alpha)
{
    return (((source - target) * alpha + 255) >> 8) + target;
}

static Uint16 BlendPixel(Uint16 source, Uint16 target, int alpha)
{
    int r = BlendChannel(source >> 11 << 3, target >> 11 << 3, alpha);
    int g = BlendChannel((source >> 5 & 0x3F) << 2, (target >> 5 & 0x3F) << 2, alpha);
    int b = BlendChannel((source & 0x1F) << 3, (target & 0x1F) << 3, alpha);
    return static_cast<Uint16>(r >> 3 << 11 | g >> 2 << 5 | b >> 3);
}

static bool Is565(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BitsPerPixel == 16 && f->Rmask == 0xF800 && f->Gmask == 0x07E0 && f->Bmask == 0x001F;
}

static bool BlendsItself(const SDL_Surface* source, const SDL_Surface* target)
{
    return (source->flags & SDL_SRCALPHA) && source->format->alpha != SDL_ALPHA_OPAQUE && Is565(source) &&
           Is565(target);
}

// The rectangle `from` of `source` at `to` on `target`, clipped as SDL clips
// a blit (ClipBlit).
static void BlendRect(SDL_Surface* source, SDL_Rect from, SDL_Surface* target, SDL_Rect to)
{
    int alpha = source->format->alpha;
    if (alpha == 0 || !ClipBlit(source, &from, target, &to))
        return;
    int sx = from.x, sy = from.y, w = from.w, h = from.h, dx = to.x, dy = to.y;
    bool keyed = (source->flags & SDL_SRCCOLORKEY) != 0;
    Uint32 key = source->format->colorkey;
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    for (int y = 0; y < h; y++) {
        const Uint16* in =
            reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(source->pixels) + (sy + y) * source->pitch) + sx;
        Uint16* out = reinterpret_cast<Uint16*>(static_cast<Uint8*>(target->pixels) + (dy + y) * target->pitch) + dx;
        for (int x = 0; x < w; x++) {
            if (!keyed || in[x] != key)
                out[x] = BlendPixel(in[x], out[x], alpha);
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
}

int drawSprite(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
               int height)
{
    if (drawLearned(source, target, srcX, srcY, dstX, dstY, width, height))
        return 0;
    SDL_Rect from = MakeRect(srcX, srcY, width, height);
    SDL_Rect to = MakeRect(dstX, dstY, width, height);
    if (BlendsItself(source, target)) {
        BlendRect(source, from, target, to);
        return 0;
    }
    return SDL_BlitSurface(source, &from, target, &to);
}

void drawText(SDL_Surface* target, int fontChoice, const char* text, int x, int y, int r, int g, int b)
{
    TTF_Font* face = fontChoice == 1 ? font : font1;
    SDL_Color colour;
    colour.r = static_cast<Uint8>(r);
    colour.g = static_cast<Uint8>(g);
    colour.b = static_cast<Uint8>(b);
    colour.unused = 0;
    bool cacheable = std::strlen(text) < CACHED_TEXT_MAX;
    SDL_Surface* rendered = cacheable ? CachedRender(face, text, colour) : RenderText(face, text, colour);
    if (!rendered)
        return;  // an empty string renders to nothing and draws nothing
    SDL_Rect to = MakeRect(x, y, 0, 0);
    SDL_BlitSurface(rendered, nullptr, target, &to);
    if (!cacheable)
        SDL_FreeSurface(rendered);
}

void drawTextInt(SDL_Surface* target, int fontChoice, int value, int x, int y, int r, int g, int b)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    drawText(target, fontChoice, text, x, y, r, g, b);
}

void FillRect(SDL_Surface* target, int x, int y, int width, int height, int r, int g, int b)
{
    SDL_Rect area = MakeRect(x, y, width, height);
    SDL_FillRect(target, &area, SDL_MapRGB(target->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                                           static_cast<Uint8>(b)));
}
