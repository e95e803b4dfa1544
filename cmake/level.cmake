# The level part of the data folder: the level file compiled from its text
# source, and the starting high-score table.

set(ZX_LEVEL_SOURCE ${CMAKE_SOURCE_DIR}/content/levels/l1.txt)
# levelc writes through a temporary file and a rename, so builds in several
# build folders can share data/.
add_custom_command(OUTPUT ${ZX_DATA_DIR}/l1.dat
  COMMAND levelc ${ZX_LEVEL_SOURCE} ${ZX_DATA_DIR}/l1.dat
  DEPENDS levelc ${ZX_LEVEL_SOURCE}
  COMMENT "Compiling the level"
  VERBATIM)
list(APPEND ZX_DATA_FILES ${ZX_DATA_DIR}/l1.dat)

# The starting high scores. hiscorec writes the file only when it is missing:
# once it exists it holds the player's scores and the build leaves it alone.
set(ZX_HISCORE_SOURCE ${CMAKE_SOURCE_DIR}/content/hiscores.txt)
add_custom_command(OUTPUT ${ZX_DATA_DIR}/hiscores.dat
  COMMAND hiscorec ${ZX_HISCORE_SOURCE} ${ZX_DATA_DIR}/hiscores.dat
  DEPENDS hiscorec ${ZX_HISCORE_SOURCE}
  COMMENT "Writing the starting high scores (only if missing)"
  VERBATIM)
list(APPEND ZX_DATA_FILES ${ZX_DATA_DIR}/hiscores.dat)
