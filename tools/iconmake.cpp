// iconmake: the game's desktop icon, a sprite picture scaled up by a whole
// factor with sharp pixels and its transparency kept.
//
//   iconmake SPRITE.png FACTOR ICON.png
#include "tools/png_io.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    int factor = argc == 4 ? std::atoi(argv[2]) : 0;
    if (factor < 1 || factor > 16) {
        std::fprintf(stderr, "usage: iconmake SPRITE.png FACTOR(1-16) ICON.png\n");
        return 2;
    }
    RgbaImage sprite;
    std::string why;
    if (!ReadPng(argv[1], &sprite, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    RgbaImage icon;
    icon.width = sprite.width * factor;
    icon.height = sprite.height * factor;
    icon.rgba.resize(static_cast<size_t>(icon.width) * icon.height * 4);
    for (int y = 0; y < icon.height; y++)
        for (int x = 0; x < icon.width; x++)
            for (int c = 0; c < 4; c++)
                icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4 + c] =
                    sprite.rgba[(static_cast<size_t>(y / factor) * sprite.width + x / factor) * 4 + c];
    if (!WritePng(argv[3], icon, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    return 0;
}
