# Install layout and the packages: the Debian package, and on Windows a .zip
# and an installer.

include(GNUInstallDirs)
if(WIN32)
    # A folder of its own with the programs at its top, as Windows users
    # expect of an unpacked .zip.
    set(CMAKE_INSTALL_BINDIR .)
endif()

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

if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
    # The installer script below holds quotes, which must reach it as they are.
    set(CPACK_VERBATIM_VARIABLES ON)
    # A 64-bit installer for 64-bit programs: it also runs where Windows (or
    # Wine) has no 32-bit part.
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    set(CPACK_PACKAGE_FILE_NAME "tolvane-editor-${PROJECT_VERSION}-windows-x86_64")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tolvane Editor")
    set(CPACK_PACKAGE_EXECUTABLES tolvane-editor "Tolvane Editor")
    set(CPACK_NSIS_DISPLAY_NAME "Tolvane Editor")
    set(CPACK_NSIS_PACKAGE_NAME "Tolvane Editor ${PROJECT_VERSION}")
    set(CPACK_NSIS_INSTALLED_ICON_NAME tolvane-editor.exe)
    # The icons, and a welcome page that says which image the installer
    # carries.
    set(icon "${PROJECT_SOURCE_DIR}/ui/icons/tolvane-editor.ico")
    set(CPACK_NSIS_INSTALLER_MUI_ICON_CODE "!define MUI_ICON \"${icon}\"
!define MUI_UNICON \"${icon}\"
!define MUI_WELCOMEPAGE_TEXT \"This installs Tolvane Editor ${PROJECT_VERSION}: tolvane-editor.exe, with an entry \
in the Start menu, and tolvane-build.exe.$\\r$\\n$\\r$\\n${image_note}\"")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(readme "${CMAKE_BINARY_DIR}/README.txt")
    configure_file(packaging/README-windows.txt.in "${readme}" @ONLY NEWLINE_STYLE CRLF)
    install(FILES "${readme}" DESTINATION .)
else()
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
