# The art part of the data folder: artgen renders content/art into PNG
# pictures and pack manifests under the build folder, and lcbtool packs each
# archive into data/zentarixN.lcb.
file(GLOB_RECURSE ZX_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/art/*)
set(ZX_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(ZX_ART_MANIFESTS)
foreach(n 1 2 3 4 5)
  list(APPEND ZX_ART_MANIFESTS ${ZX_ART_DIR}/zentarix${n}.txt)
endforeach()

add_custom_command(OUTPUT ${ZX_ART_MANIFESTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_ART_DIR}
  COMMAND artgen ${CMAKE_SOURCE_DIR}/content/art ${ZX_ART_DIR} ${ZX_DATA_DIR}/zentarix.ttf
  DEPENDS artgen ${ZX_ART_SOURCES} ${ZX_DATA_DIR}/zentarix.ttf
  COMMENT "Drawing the art from content/art"
  VERBATIM)

foreach(n 1 2 3 4 5)
  set(archive ${ZX_DATA_DIR}/zentarix${n}.lcb)
  add_custom_command(OUTPUT ${archive}
    COMMAND lcbtool pack ${archive} ${ZX_ART_DIR}/zentarix${n}.txt
    DEPENDS lcbtool ${ZX_ART_DIR}/zentarix${n}.txt
    COMMENT "Packing zentarix${n}.lcb"
    VERBATIM)
  list(APPEND ZX_DATA_FILES ${archive})
endforeach()

# The contact sheet in docs/: every slot of every archive on one page.
# Build it by hand after changing the art: cmake --build <build> --target contact-sheet
set(ZX_ART_ARCHIVES)
foreach(n 5 1 3 2 4)
  list(APPEND ZX_ART_ARCHIVES ${ZX_DATA_DIR}/zentarix${n}.lcb)
endforeach()
add_custom_target(contact-sheet
  COMMAND lcbtool sheet ${CMAKE_SOURCE_DIR}/docs/contact-sheet.png ${ZX_DATA_DIR}/zentarix.ttf ${ZX_ART_ARCHIVES}
  DEPENDS ${ZX_ART_ARCHIVES} ${ZX_DATA_DIR}/zentarix.ttf
  COMMENT "Drawing docs/contact-sheet.png"
  VERBATIM)
