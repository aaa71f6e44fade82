# Decides which bytes the build carries as the game image and sets
#   TOLVANE_GAME_IMAGE           the file to embed
#   TOLVANE_GAME_IMAGE_STAND_IN  whether it is the stand-in
#   tolvane_game_image           a target that brings the file up to date

if(TOLVANE_GAME_FILE)
    if(NOT EXISTS "${TOLVANE_GAME_FILE}")
        message(FATAL_ERROR "TOLVANE_GAME_FILE names ${TOLVANE_GAME_FILE}, which does not exist.")
    endif()
    # The check is the same program the build uses to make the stand-in, so
    # the facts that recognise the game file are written down only once.
    try_run(check_result check_compiled
        "${CMAKE_BINARY_DIR}/game-file-check"
        SOURCES "${PROJECT_SOURCE_DIR}/tools/game_image_tool.cpp"
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}"
        CXX_STANDARD 20
        COMPILE_OUTPUT_VARIABLE check_compile_output
        RUN_OUTPUT_VARIABLE check_output
        ARGS check "${TOLVANE_GAME_FILE}")
    if(NOT check_compiled)
        message(FATAL_ERROR "The game file check did not compile:\n${check_compile_output}")
    endif()
    if(NOT check_result EQUAL 0)
        string(STRIP "${check_output}" check_output)
        message(FATAL_ERROR "TOLVANE_GAME_FILE: ${check_output}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOLVANE_GAME_FILE}")
    set(TOLVANE_GAME_IMAGE "${TOLVANE_GAME_FILE}")
    set(TOLVANE_GAME_IMAGE_STAND_IN OFF)
    add_custom_target(tolvane_game_image)
    message(STATUS "Game image: the game file ${TOLVANE_GAME_FILE}")
else()
    set(TOLVANE_GAME_IMAGE "${CMAKE_BINARY_DIR}/game/stand-in.fxe")
    set(TOLVANE_GAME_IMAGE_STAND_IN ON)
    # A cross build cannot run the tool it builds: it takes one built for
    # this machine.
    set(TOLVANE_HOST_IMAGE_TOOL "" CACHE FILEPATH
        "When cross-compiling: a tolvane-image built for the build machine")
    if(CMAKE_CROSSCOMPILING)
        if(NOT TOLVANE_HOST_IMAGE_TOOL)
            message(FATAL_ERROR "Cross-compiling needs TOLVANE_HOST_IMAGE_TOOL, a tolvane-image built for this "
                                "machine (build/tools/tolvane-image), or TOLVANE_GAME_FILE.")
        endif()
        set(image_tool "${TOLVANE_HOST_IMAGE_TOOL}")
    else()
        set(image_tool tolvane-image)
    endif()
    add_custom_command(OUTPUT "${TOLVANE_GAME_IMAGE}"
        COMMAND "${image_tool}" generate "${TOLVANE_GAME_IMAGE}"
        DEPENDS ${image_tool}
        COMMENT "Making the stand-in game image")
    add_custom_target(tolvane_game_image DEPENDS "${TOLVANE_GAME_IMAGE}")
    message(STATUS "Game image: a STAND-IN made by tools/, not the game. "
                   "Set TOLVANE_GAME_FILE to a copy of the game file to build it in.")
endif()
