# Install layout and the Debian package.

include(GNUInstallDirs)

install(TARGETS tolvane-build RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UNIX)
    set(man_page "${CMAKE_BINARY_DIR}/tolvane-build.1.gz")
    add_custom_command(OUTPUT "${man_page}"
        COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/docs/tolvane-build.1" > "${man_page}"
        DEPENDS docs/tolvane-build.1)
    add_custom_target(tolvane_man_page ALL DEPENDS "${man_page}")
    install(FILES "${man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES packaging/tolvane-build.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tolvane-build)
endif()

if(TOLVANE_BUILD_EDITOR)
    install(TARGETS tolvane-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(UNIX)
        install(FILES packaging/tolvane-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        foreach(size 16 24 32 48 64 128 256)
            install(FILES ui/icons/tolvane-editor-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME tolvane-editor.png)
        endforeach()

        # What software centres list. The repository's address is where it
        # is published; the screenshot is the one in docs/.
        set(TOLVANE_HOMEPAGE "https://github.com/tolvane/tolvane-editor")
        set(TOLVANE_SCREENSHOT_URL "https://raw.githubusercontent.com/tolvane/tolvane-editor/main/docs/screenshot.png")
        set(TOLVANE_RELEASE_DATE 2026-12-18)
        set(TOLVANE_METAINFO "${CMAKE_BINARY_DIR}/io.github.tolvane.tolvane_editor.metainfo.xml")
        configure_file(packaging/io.github.tolvane.tolvane_editor.metainfo.xml.in "${TOLVANE_METAINFO}" @ONLY)
        install(FILES "${TOLVANE_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    endif()
endif()

if(TOLVANE_TEMPLATE_IS_STAND_IN)
    set(image_note "This build carries a stand-in image, not the game: the files it writes have the game's layout but do not play.")
else()
    set(image_note "This build carries a copy of the game file supplied when it was built.")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane-editor)
set(CPACK_PACKAGE_VENDOR "Tolvane Editor developers")
set(CPACK_PACKAGE_CONTACT "Tolvane Editor developers <tolvane-editor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "builds a custom edition of the handheld game Tolvane")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tolvane Editor places level grids written as text into the level table of the game file it carries and writes a new game file; tolvane-build does the same from the command line.\n${image_note}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries, Qt's among them, as the binaries link them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
