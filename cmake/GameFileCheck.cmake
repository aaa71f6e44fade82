# The core sources that recognise a game file and describe what does not
# match, which the build tool compiles in as well (tools/, and the check of
# TOLVANE_GAME_FILE in GameTemplate.cmake), so that the facts are written
# once.

# The error type, with the system's own descriptions of its codes.
set(TOLVANE_IN_OUT_ERROR_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../platform/io/in_out_error.cpp")
if(WIN32)
    list(APPEND TOLVANE_IN_OUT_ERROR_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../platform/io/in_out_error_windows.cpp")
else()
    list(APPEND TOLVANE_IN_OUT_ERROR_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../platform/io/in_out_error_posix.cpp")
endif()
set(TOLVANE_GAME_FILE_CHECK_SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/../game/game_file_check.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../game/messages.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../game/file_error.cpp"
    ${TOLVANE_IN_OUT_ERROR_SOURCES})
if(WIN32)
    list(APPEND TOLVANE_GAME_FILE_CHECK_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../platform/win32/unicode.cpp")
endif()
