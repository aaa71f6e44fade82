# Checks that a Windows program is one file that starts on any Windows:
# every DLL it imports is one of the system's own, and it is under 5 MB.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P portable_file_test.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls ADVAPI32 COMCTL32 COMDLG32 GDI32 KERNEL32 MSVCRT OLE32 OLEACC OLEAUT32 SHCORE SHELL32 SHLWAPI USER32
    UXTHEME)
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
        message(FATAL_ERROR "${PROGRAM} imports ${import}, which is not part of Windows")
    endif()
endforeach()

file(SIZE "${PROGRAM}" size)
if(NOT size LESS size_limit)
    message(FATAL_ERROR "${PROGRAM} has ${size} bytes, not under ${size_limit}")
endif()
message(STATUS "${PROGRAM}: ${size} bytes, imports ${names}")
