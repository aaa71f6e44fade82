# What the core's tests are on every system: the helpers of tests/support,
# and the tests that need nothing of one system, which run on Linux and, in
# the Windows build, under Wine. Included where GoogleTest is there.

if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
    # Wine's drive Z: is the build machine's root.
    set(test_data_dir "Z:${CMAKE_CURRENT_LIST_DIR}/data")
else()
    set(test_data_dir "${CMAKE_CURRENT_LIST_DIR}/data")
endif()
find_package(ZLIB REQUIRED)

set(support "${CMAKE_CURRENT_LIST_DIR}/support")
add_library(tolvane_test_support STATIC "${support}/test_support.cpp" "${support}/patch_appliers.cpp"
                                        "${support}/png_decoder.cpp")
# stb's PNG decoder, to read back what the encoder wrote; outside our
# warnings and clang-tidy as the encoder is.
add_library(tolvane_stb_image STATIC "${support}/stb_image.cpp")
target_include_directories(tolvane_stb_image SYSTEM PUBLIC ${STB_INCLUDE_DIR})
set_target_properties(tolvane_stb_image PROPERTIES CXX_CLANG_TIDY "")
if(NOT WIN32)
    target_sources(tolvane_test_support PRIVATE "${support}/posix_support.cpp" "${support}/child_process.cpp")
endif()
target_link_libraries(tolvane_test_support PUBLIC tolvane_game GTest::gtest ZLIB::ZLIB
                      PRIVATE tolvane_stb_image tolvane_warnings)
target_compile_definitions(tolvane_test_support PRIVATE TOLVANE_TEST_DATA_DIR="${test_data_dir}")

set(TOLVANE_PORTABLE_CORE_TESTS
    game_file_test.cpp
    game_image_test.cpp
    game_patch_test.cpp
    game_writer_test.cpp
    in_out_error_test.cpp
    injected_fault_test.cpp
    level_check_test.cpp
    level_csv_test.cpp
    level_picture_test.cpp
    level_reader_test.cpp
    palette_test.cpp
    patch_reader_test.cpp
    patch_writer_test.cpp
    slot_preview_test.cpp
    window_layout_test.cpp
    editing/clipboard_text_test.cpp
    editing/level_editor_test.cpp
    editing/level_window_test.cpp
    editing/undo_stack_test.cpp)
list(TRANSFORM TOLVANE_PORTABLE_CORE_TESTS PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
