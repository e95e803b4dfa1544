# Command-line tools that build and inspect the game's data. They run on the
# machine that builds: a cross build makes none and runs those of a host build
# (ZX_HOST_BUILD) instead. ZX_TOOLS_DIR is where the tools are.
add_library(zxpng STATIC tools/png_io.cpp)
target_include_directories(zxpng PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(zxpng PUBLIC PkgConfig::PNG)

if(CMAKE_CROSSCOMPILING)
  set(ZX_HOST_BUILD "" CACHE PATH "A host build folder whose data tools this cross build runs")
  foreach(tool lcbtool levelc hiscorec)
    if(NOT EXISTS "${ZX_HOST_BUILD}/${tool}")
      message(FATAL_ERROR "a cross build runs the data tools of a host build: set ZX_HOST_BUILD to a built host folder (no ${tool} in '${ZX_HOST_BUILD}')")
    endif()
  endforeach()
  set(ZX_TOOLS_DIR ${ZX_HOST_BUILD})
  return()
endif()
set(ZX_TOOLS_DIR ${CMAKE_BINARY_DIR})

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

# iconmake scales the ship into the desktop icon.
add_executable(iconmake tools/iconmake.cpp)
target_link_libraries(iconmake PRIVATE zxpng)

# screenshots (tools/screenshots.cpp) is built with the tests: it drives the
# game through their harness.
