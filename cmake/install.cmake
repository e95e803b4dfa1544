# What `cmake --install` puts where, under any prefix: the game, its data, the
# icon, the desktop entry and the manual page. The installed game finds its
# data in ../share/zentarix beside its program folder.

# The icon: the player's ship, twice its size with sharp pixels.
set(ZX_ICON ${CMAKE_BINARY_DIR}/install/zentarix.png)
add_custom_command(OUTPUT ${ZX_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
  COMMAND iconmake ${ZX_ART_DIR}/zentarix5-0.png 2 ${ZX_ICON}
  DEPENDS iconmake ${ZX_ART_DIR}/zentarix5.txt
  COMMENT "Drawing the icon from the ship"
  VERBATIM)

# The starting high scores, made afresh: data/hiscores.dat holds whoever
# played from the repository.
set(ZX_SHIPPED_SCORES ${CMAKE_BINARY_DIR}/install/hiscores.dat)
add_custom_command(OUTPUT ${ZX_SHIPPED_SCORES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZX_SHIPPED_SCORES}
  COMMAND hiscorec ${ZX_HISCORE_SOURCE} ${ZX_SHIPPED_SCORES}
  DEPENDS hiscorec ${ZX_HISCORE_SOURCE}
  COMMENT "Writing the starting high scores to install"
  VERBATIM)
add_custom_target(zxinstallfiles ALL DEPENDS ${ZX_ICON} ${ZX_SHIPPED_SCORES})

# The installed program runs on the SDL 1.2 API over SDL2, which scales the
# window, as the play command does; LD_LIBRARY_PATH still wins.
find_path(ZX_SDL12_COMPAT_DIR libSDL-1.2.so.0
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/sdl12-compat NO_DEFAULT_PATH)
if(ZX_SDL12_COMPAT_DIR)
  set_target_properties(zentarix PROPERTIES INSTALL_RPATH ${ZX_SDL12_COMPAT_DIR})
endif()

install(TARGETS zentarix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(ZX_INSTALLED_DATA ${ZX_DATA_DIR}/zentarix.ttf ${ZX_DATA_FILES})
list(REMOVE_ITEM ZX_INSTALLED_DATA ${ZX_DATA_DIR}/hiscores.dat)
install(FILES ${ZX_INSTALLED_DATA} ${ZX_SHIPPED_SCORES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zentarix)
install(FILES ${ZX_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${CMAKE_SOURCE_DIR}/content/zentarix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/zentarix.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
