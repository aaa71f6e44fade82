# Decides which bytes the build carries as the game template, the game file
# before any change, and sets
#   TOLVANE_TEMPLATE              the file to embed
#   TOLVANE_TEMPLATE_IS_STAND_IN  whether it is the stand-in that tools/ makes
#   tolvane_template              a target that brings the file up to date

include(${CMAKE_CURRENT_LIST_DIR}/GameFileCheck.cmake)

if(TOLVANE_GAME_FILE)
    if(NOT EXISTS "${TOLVANE_GAME_FILE}")
        message(FATAL_ERROR "TOLVANE_GAME_FILE names ${TOLVANE_GAME_FILE}, which does not exist.")
    endif()
    # The check is the same program the build uses to make the stand-in,
    # built on the core's own check, so the facts that recognise the game
    # file are written down only once.
    try_run(check_result check_compiled
        "${CMAKE_BINARY_DIR}/game-file-check"
        SOURCES "${PROJECT_SOURCE_DIR}/tools/template_tool.cpp" ${TOLVANE_GAME_FILE_CHECK_SOURCES}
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
    set(TOLVANE_TEMPLATE "${TOLVANE_GAME_FILE}")
    set(TOLVANE_TEMPLATE_IS_STAND_IN OFF)
    add_custom_target(tolvane_template)
    message(STATUS "Game template: the game file ${TOLVANE_GAME_FILE}")
else()
    set(TOLVANE_TEMPLATE "${CMAKE_BINARY_DIR}/game/stand-in.fxe")
    set(TOLVANE_TEMPLATE_IS_STAND_IN ON)
    if(CMAKE_CROSSCOMPILING)
        # A cross build cannot run the tool it builds, so it builds one for
        # this machine first, with this machine's compiler.
        set(host_tools "${CMAKE_BINARY_DIR}/host-tools")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX
                    ${CMAKE_COMMAND} -S "${PROJECT_SOURCE_DIR}/tools" -B "${host_tools}" -DCMAKE_BUILD_TYPE=Release
            RESULT_VARIABLE host_configured OUTPUT_QUIET)
        if(host_configured EQUAL 0)
            execute_process(COMMAND ${CMAKE_COMMAND} --build "${host_tools}" --target tolvane-template
                RESULT_VARIABLE host_built OUTPUT_QUIET)
        endif()
        if(NOT host_configured EQUAL 0 OR NOT host_built EQUAL 0)
            message(FATAL_ERROR "Cannot build tolvane-template for this machine in ${host_tools}; "
                                "set TOLVANE_GAME_FILE to a copy of the game file instead.")
        endif()
        set(template_tool "${host_tools}/tolvane-template")
    else()
        set(template_tool tolvane-template)
    endif()
    add_custom_command(OUTPUT "${TOLVANE_TEMPLATE}"
        COMMAND "${template_tool}" generate "${TOLVANE_TEMPLATE}"
        DEPENDS ${template_tool}
        COMMENT "Making the stand-in game template")
    add_custom_target(tolvane_template DEPENDS "${TOLVANE_TEMPLATE}")
    message(STATUS "Game template: a STAND-IN made by tools/, not the game. "
                   "Set TOLVANE_GAME_FILE to a copy of the game file to build it in.")
endif()
