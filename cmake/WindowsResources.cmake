# The version resource that Explorer shows in a Windows program's
# properties: the project's version and the program's description.
function(tolvane_version_resource target description)
    set(TOLVANE_PROGRAM "${target}")
    set(TOLVANE_PROGRAM_DESCRIPTION "${description}")
    set(resource "${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in" "${resource}" @ONLY)
    target_sources(${target} PRIVATE "${resource}")
endfunction()
