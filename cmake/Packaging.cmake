# Install layout and the packages: the Debian package, and on Windows a .zip
# and an installer.

include(GNUInstallDirs)

# Who answers for the programs, and where they are published: the same in
# the Debian package, its copyright file and changelog, the software
# centres' entry and the Windows installer.
set(TOLVANE_CONTACT "Tolvane Editor developers <developers@tolvane.github.io>")
set(TOLVANE_CONTACT_ADDRESS "developers@tolvane.github.io")
set(TOLVANE_HOMEPAGE "https://github.com/tolvane/tolvane-editor")
set(TOLVANE_RELEASE_DATE 2026-12-18)
set(TOLVANE_RELEASE_DATE_RFC2822 "Fri, 18 Dec 2026 12:00:00 +0000")

# text as lines of at most width characters, broken between words; text
# holds no semicolon, which CMake takes for a list's separator.
function(tolvane_wrap out text width)
    string(REPLACE " " ";" words "${text}")
    set(lines "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER width)
            string(APPEND lines "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()

if(WIN32)
    # A folder of its own with the programs at its top, as Windows users
    # expect of an unpacked .zip.
    set(CMAKE_INSTALL_BINDIR .)
endif()

install(TARGETS tolvane-build RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(UNIX)
    # Compressed as Debian's policy asks, without a time stamp, so that each
    # build gives the same bytes.
    set(man_pages "")
    foreach(program tolvane-build tolvane-editor)
        set(man_page "${CMAKE_BINARY_DIR}/${program}.1.gz")
        add_custom_command(OUTPUT "${man_page}"
            COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/docs/${program}.1" > "${man_page}"
            DEPENDS docs/${program}.1)
        list(APPEND man_pages "${man_page}")
    endforeach()
    add_custom_target(tolvane_man_page ALL DEPENDS ${man_pages})
    install(FILES "${CMAKE_BINARY_DIR}/tolvane-build.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    if(TOLVANE_BUILD_EDITOR)
        install(FILES "${CMAKE_BINARY_DIR}/tolvane-editor.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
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
        set(TOLVANE_SCREENSHOT_URL "https://raw.githubusercontent.com/tolvane/tolvane-editor/main/docs/screenshot.png")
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

tolvane_wrap(TOLVANE_IMAGE_NOTE_WRAPPED "${image_note}" 76)
# The terms the programs come with, as the Debian package's copyright file
# and the Windows installer's licence page give them.
tolvane_wrap(TOLVANE_LICENCE_WRAPPED "Copyright 2026 Tolvane Editor developers. All rights reserved: no licence to \
copy, change or pass on these programs is given with them." 76)

if(UNIX)
    # What Debian's policy asks of every package: who holds which rights,
    # and what changed, compressed without a time stamp.
    set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/tolvane-editor")
    # A field's later lines begin with a space.
    string(REPLACE "\n" "\n " TOLVANE_IMAGE_NOTE_FIELD "${TOLVANE_IMAGE_NOTE_WRAPPED}")
    string(REPLACE "\n" "\n " TOLVANE_LICENCE_FIELD "${TOLVANE_LICENCE_WRAPPED}")
    configure_file(packaging/copyright.in "${CMAKE_BINARY_DIR}/copyright" @ONLY)
    configure_file(packaging/changelog.in "${CMAKE_BINARY_DIR}/changelog" @ONLY)
    set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
    add_custom_command(OUTPUT "${changelog}"
        COMMAND gzip -9 -n -c "${CMAKE_BINARY_DIR}/changelog" > "${changelog}"
        DEPENDS "${CMAKE_BINARY_DIR}/changelog")
    add_custom_target(tolvane_changelog ALL DEPENDS "${changelog}")
    install(FILES "${CMAKE_BINARY_DIR}/copyright" "${changelog}" DESTINATION "${doc_dir}")
endif()

set(CPACK_PACKAGE_NAME tolvane-editor)
set(CPACK_PACKAGE_VENDOR "Tolvane Editor developers")
set(CPACK_PACKAGE_CONTACT "${TOLVANE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "builds a custom edition of the handheld game Tolvane")
# Lines of the extended description within 80 characters, the space that
# begins each included.
tolvane_wrap(description "Tolvane Editor places level grids written as text into the level table of the \
game file it carries and writes a new game file. tolvane-build does the same from the command line." 79)
tolvane_wrap(description_note "${image_note}" 79)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}\n${description_note}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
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
    # The icons, a welcome page that says which image the installer carries,
    # and the Start menu's entry named as the program is, without the
    # version. The welcome page's text goes through an INI file, where a
    # line ends as the two characters \r\n: a real line end would end the
    # text there.
    set(icon "${PROJECT_SOURCE_DIR}/ui/icons/tolvane-editor.ico")
    set(CPACK_NSIS_INSTALLER_MUI_ICON_CODE "!define MUI_ICON \"${icon}\"
!define MUI_UNICON \"${icon}\"
!define MUI_WELCOMEPAGE_TEXT \"This installs Tolvane Editor ${PROJECT_VERSION}: tolvane-editor.exe, with an entry \
in the Start menu, and tolvane-build.exe.\\r\\n\\r\\n${image_note}\"
!define MUI_STARTMENUPAGE_DEFAULTFOLDER \"Tolvane Editor\"")
    # An editor still running from the folder keeps its file, which the
    # uninstaller would leave behind alone: it says so and waits until the
    # editor is closed (a silent one waits without a word), or stops when
    # the user cancels, having removed nothing.
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  editor_check:
    IfFileExists "$INSTDIR\tolvane-editor.exe" 0 editor_closed
    ClearErrors
    FileOpen $0 "$INSTDIR\tolvane-editor.exe" a
    IfErrors 0 editor_free
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Tolvane Editor is running. Close it, then press Retry to go on uninstalling it." /SD IDRETRY IDRETRY editor_wait
    Abort "Tolvane Editor is still running: nothing was uninstalled."
  editor_wait:
    Sleep 500
    Goto editor_check
  editor_free:
    FileClose $0
  editor_closed:]=])
    # The publisher's key, which holds only the installation's, goes with it.
    set(CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    # The licence page shows the programs' own terms, not CPack's placeholder.
    set(licence "${CMAKE_BINARY_DIR}/licence.txt")
    file(CONFIGURE OUTPUT "${licence}" CONTENT "${TOLVANE_LICENCE_WRAPPED}\n\n${TOLVANE_IMAGE_NOTE_WRAPPED}\n"
         NEWLINE_STYLE CRLF)
    set(CPACK_RESOURCE_FILE_LICENSE "${licence}")
    set(readme "${CMAKE_BINARY_DIR}/README.txt")
    configure_file(packaging/README-windows.txt.in "${readme}" @ONLY NEWLINE_STYLE CRLF)
    install(FILES "${readme}" DESTINATION .)
else()
    set(CPACK_GENERATOR DEB)
    # The programs without their debugging information, as Debian ships
    # them; the Windows build links them so.
    set(CPACK_STRIP_FILES ON)
endif()
include(CPack)
