# Builds the run-time data folder, data/, from the editable sources in content/.
# Each part adds the files it makes to ZX_DATA_FILES.
set(ZX_DATA_FILES)
include(cmake/art.cmake)
include(cmake/audio.cmake)
include(cmake/level.cmake)
add_custom_target(zxdata ALL DEPENDS ${ZX_DATA_FILES})
