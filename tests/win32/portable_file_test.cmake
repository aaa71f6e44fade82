# Checks that a Windows program is one file that starts on any Windows from
# 7 SP1 on: every DLL it imports is one of the system's own that Windows 7
# has, it imports none of the calls that came after Windows 7, its header
# asks for no later Windows than 6.1, and it is under 5 MB.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P portable_file_test.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls ADVAPI32 COMCTL32 COMDLG32 GDI32 KERNEL32 MSVCRT OLE32 OLEACC OLEAUT32 SHELL32 SHLWAPI USER32 UXTHEME)
# The loader of an older Windows refuses a program that imports any of
# these: the pixels per inch of a monitor or a thread (Windows 8.1 and 10),
# and the calls of Windows 8 that a run-time library may reach for.
set(later_calls AdjustWindowRectExForDpi EnableNonClientDpiScaling GetDpiForMonitor GetDpiForSystem GetDpiForWindow
    GetSystemMetricsForDpi GetThreadDpiAwarenessContext SetProcessDpiAwareness SetProcessDpiAwarenessContext
    SetThreadDpiAwarenessContext SystemParametersInfoForDpi CreateFile2 GetSystemTimePreciseAsFileTime)
set(size_limit 5242880)

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} imports nothing that objdump shows: the check would prove nothing")
endif()
set(names "")
foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" name "${import}")
    string(TOUPPER "${name}" name)
    list(APPEND names "${name}")
    if(NOT name IN_LIST system_dlls)
        message(FATAL_ERROR "${PROGRAM} imports ${import}, which is not part of Windows 7")
    endif()
endforeach()

# Each imported call stands on a line of its own: its hint, then its name.
if(NOT dump MATCHES "\n\t[0-9a-f]+\t +[0-9]+ +(CreateWindowExW|GetStdHandle)\r?\n")
    message(FATAL_ERROR "objdump shows no imported call of ${PROGRAM} by name: the check would prove nothing")
endif()
foreach(call IN LISTS later_calls)
    if(dump MATCHES "\n\t[0-9a-f]+\t +[0-9]+ +${call}\r?\n")
        message(FATAL_ERROR "${PROGRAM} imports ${call}, which Windows 7 does not have")
    endif()
endforeach()

foreach(field Subsystem OSystem)
    string(REGEX MATCH "Major${field}Version\t+([0-9]+)" major "${dump}")
    set(major "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Minor${field}Version\t+([0-9]+)" minor "${dump}")
    set(minor "${CMAKE_MATCH_1}")
    if(NOT "${major}.${minor}" STREQUAL "6.1")
        message(FATAL_ERROR "${PROGRAM}'s header asks for Windows ${major}.${minor} (${field}), not 6.1, Windows 7")
    endif()
endforeach()

file(SIZE "${PROGRAM}" size)
if(NOT size LESS size_limit)
    message(FATAL_ERROR "${PROGRAM} has ${size} bytes, not under ${size_limit}")
endif()
message(STATUS "${PROGRAM}: ${size} bytes, imports ${names}, for Windows 6.1 on")
