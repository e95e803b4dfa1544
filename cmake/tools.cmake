# Command-line tools that build and inspect the game's data.
add_library(zxpng STATIC tools/png_io.cpp)
target_include_directories(zxpng PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zxpng PUBLIC PkgConfig::PNG)

add_executable(lcbtool tools/lcbtool.cpp)
target_link_libraries(lcbtool PRIVATE zxcore zxpng)

# artgen renders content/art into PNG pictures for lcbtool to pack.
add_executable(artgen tools/artgen.cpp tools/art_canvas.cpp tools/art_effects.cpp tools/art_comms.cpp
  tools/art_pictures.cpp)
target_link_libraries(artgen PRIVATE zxcore zxpng)

add_executable(levelc tools/levelc.cpp)
target_link_libraries(levelc PRIVATE zxcore)

add_executable(hiscorec tools/hiscorec.cpp)
target_link_libraries(hiscorec PRIVATE zxcore)

add_executable(synth tools/synth.cpp)

# iconmake scales the ship into the desktop icon.
add_executable(iconmake tools/iconmake.cpp)
target_link_libraries(iconmake PRIVATE zxpng)

# screenshots (tools/screenshots.cpp) is built with the tests: it drives the
# game through their harness.
