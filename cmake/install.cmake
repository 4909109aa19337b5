# `cmake --install` and the Debian package (CPack). The editor finds its
# data folder as ../share/roundedit from the folder of its own program, so
# the layout below is fixed whatever the prefix: bin/ beside share/.
set(ROUNDEDIT_DATA_DIR share/roundedit)

set(ROUNDEDIT_DOC_DIR share/doc/roundedit)

set(roundedit_install_folders bin ${ROUNDEDIT_DATA_DIR}/tiled share/man/man1 share/applications
    ${ROUNDEDIT_DOC_DIR}/docs)
foreach(size IN LISTS ROUNDEDIT_ICON_SIZES)
  list(APPEND roundedit_install_folders share/icons/hicolor/${size}x${size}/apps)
endforeach()
# Before anything is installed: which of the folders (and the folders above
# them) the install is about to make, so that the uninstall target removes
# those once they are empty, and none that was there before.
set(ROUNDEDIT_FOLDERS_MADE ${CMAKE_BINARY_DIR}/install_folders_made.txt)
install(CODE "
  foreach(folder ${roundedit_install_folders})
    set(at \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT EXISTS \"\${at}\")
      file(APPEND \"${ROUNDEDIT_FOLDERS_MADE}\" \"\${at}\\n\")
      get_filename_component(at \"\${at}\" DIRECTORY)
    endwhile()
  endforeach()
")

install(TARGETS roundedit roundtool RUNTIME DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/work/title ${CMAKE_BINARY_DIR}/work/back.fnt
              ${CMAKE_BINARY_DIR}/work/item.fnt
        DESTINATION ${ROUNDEDIT_DATA_DIR})
# Tiled's extension for round files; it runs the roundtool of ../../../bin.
install(FILES tools/roundtool/tiled/roundedit.js DESTINATION ${ROUNDEDIT_DATA_DIR}/tiled)
# The man pages and the change log as Debian keeps them: gzipped, and with
# no time or name in the gzip header, so that a build gives the same bytes.
set(roundedit_gzipped)
foreach(source docs/roundedit.1 docs/roundtool.1 data/changelog)
  get_filename_component(name ${source} NAME)
  set(gzipped ${CMAKE_BINARY_DIR}/gzipped/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${CMAKE_SOURCE_DIR}/${source} ${gzipped}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND roundedit_gzipped ${gzipped})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/gzipped)
add_custom_target(gzipped_docs ALL DEPENDS ${roundedit_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/gzipped/roundedit.1.gz ${CMAKE_BINARY_DIR}/gzipped/roundtool.1.gz
        DESTINATION share/man/man1)
# The documents, laid out as in the source, so that their links hold.
install(FILES README.md CONTRIBUTING.md data/copyright ${CMAKE_BINARY_DIR}/gzipped/changelog.gz
        DESTINATION ${ROUNDEDIT_DOC_DIR})
install(FILES docs/guide.md docs/roundtool.md docs/FIDELITY.md DESTINATION ${ROUNDEDIT_DOC_DIR}/docs)
install(FILES data/roundedit.desktop DESTINATION share/applications)
# The Windows programs' icon, for the installer and its shortcut.
if(WIN32)
  install(FILES ${ROUNDEDIT_ICO} DESTINATION ${ROUNDEDIT_DATA_DIR})
endif()
foreach(size IN LISTS ROUNDEDIT_ICON_SIZES)
  install(FILES ${ROUNDEDIT_ICON_DIR}/${size}x${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME roundedit.png)
endforeach()

# `cmake --build build --target uninstall` removes every file the last
# install put in place (install_manifest.txt) and the folders it made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DFOLDERS_MADE=${ROUNDEDIT_FOLDERS_MADE} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

set(CPACK_GENERATOR DEB)
# The package's own install as the one component there is, so that it
# writes install_manifest_Unspecified.txt and leaves install_manifest.txt,
# which the uninstall target reads, to the last `cmake --install`.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};roundedit;Unspecified;/")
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
