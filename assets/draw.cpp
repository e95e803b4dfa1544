#include "assets/draw.h"

#include "shell/globals.h"
#include "shell/platform.h"

#include <cstdio>
#include <cstring>
#include <string>

TTF_Font* font;
TTF_Font* font1;

// Rendered strings are kept so that a screen redrawing the same text every
// frame renders it once. A cached surface is the very one a fresh render
// would give, so what reaches the screen is the same.
enum { TEXT_CACHE_SIZE = 96, CACHED_TEXT_MAX = 48 };

struct CachedText {
    SDL_Surface* surface;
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

// The rendered surface for this text, from the cache when it is there; an
// entry not used for longest makes room for a new one.
static SDL_Surface* CachedRender(TTF_Font* face, const char* text, SDL_Color colour)
{
    Uint32 key = static_cast<Uint32>(colour.r) << 16 | static_cast<Uint32>(colour.g) << 8 | colour.b;
    CachedText* oldest = &textCache[0];
    for (CachedText& entry : textCache) {
        if (entry.surface && entry.face == face && entry.colour == key && std::strcmp(entry.text, text) == 0) {
            entry.lastUse = ++textUses;
            return entry.surface;
        }
        if (entry.lastUse < oldest->lastUse)
            oldest = &entry;
    }
    SDL_Surface* surface = RenderText(face, text, colour);
    if (!surface)
        return nullptr;
    SDL_FreeSurface(oldest->surface);
    oldest->surface = surface;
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

int drawSprite(SDL_Surface* source, SDL_Surface* target, int srcX, int srcY, int dstX, int dstY, int width,
               int height)
{
    SDL_Rect from = MakeRect(srcX, srcY, width, height);
    SDL_Rect to = MakeRect(dstX, dstY, width, height);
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
