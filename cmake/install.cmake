# `cmake --install` and the Debian package (CPack). The editor finds its
# data folder as ../share/roundedit from the folder of its own program, so
# the layout below is fixed whatever the prefix: bin/ beside share/.
set(ROUNDEDIT_DATA_DIR share/roundedit)

install(TARGETS roundedit roundtool RUNTIME DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/work/title ${CMAKE_BINARY_DIR}/work/back.fnt
              ${CMAKE_BINARY_DIR}/work/item.fnt
        DESTINATION ${ROUNDEDIT_DATA_DIR})
# Tiled's extension for round files; it runs the roundtool of ../../../bin.
install(FILES tools/roundtool/tiled/roundedit.js DESTINATION ${ROUNDEDIT_DATA_DIR}/tiled)
install(FILES docs/roundedit.1 docs/roundtool.1 DESTINATION share/man/man1)
install(FILES data/roundedit.desktop DESTINATION share/applications)
install(FILES ${ROUNDEDIT_ICON} DESTINATION share/icons/hicolor/128x128/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roundedit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven level editor for a 2-D platform game")
set(CPACK_PACKAGE_DESCRIPTION "roundedit edits rounds (7 x 19 cells of tiles and items, 931-byte files) on a 640 x 400 two-colour screen from the numeric keypad; roundtool renders, checks, compares and converts round and picture files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "roundedit developers <roundedit@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.36), libstdc++6 (>= 12), libgcc-s1, libsdl2-2.0-0 (>= 2.26), libpng16-16, zlib1g, libpugixml1v5")
include(CPack)
