# Command-line tools that build and inspect the game's data.
add_library(zxpng STATIC tools/png_io.cpp)
target_include_directories(zxpng PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zxpng PUBLIC PkgConfig::PNG)

# The art kit: canvas, palette and text through SDL_ttf, for artgen and for
# lcbtool's contact sheet.
add_library(zxartkit STATIC tools/art_canvas.cpp)
target_link_libraries(zxartkit PUBLIC zxcore zxpng)

add_executable(lcbtool tools/lcbtool.cpp)
target_link_libraries(lcbtool PRIVATE zxcore zxpng zxartkit)

# artgen renders content/art into PNG pictures for lcbtool to pack.
add_executable(artgen tools/artgen.cpp tools/art_effects.cpp tools/art_comms.cpp tools/art_pictures.cpp)
target_link_libraries(artgen PRIVATE zxcore zxpng zxartkit)

add_executable(levelc tools/levelc.cpp)
target_link_libraries(levelc PRIVATE zxcore)

add_executable(hiscorec tools/hiscorec.cpp)
target_link_libraries(hiscorec PRIVATE zxcore)

add_executable(synth tools/synth.cpp)

# screenshots (tools/screenshots.cpp) is built with the tests: it drives the
# game through their harness.
