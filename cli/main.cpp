#include "cli/build_command.h"
#include "platform/io/standard_streams.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include "platform/win32/unicode.h"

// The arguments as UTF-8, which the byte-file layer takes on Windows, and a
// standard output that writes the level text's CR LF as they are.
static std::vector<std::string> Arguments(int, char **)
{
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back(platform::ToUtf8(wide[i]));
    ::LocalFree(wide);
    return args;
}
#else
static std::vector<std::string> Arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

int main(int argc, char **argv)
{
#ifndef _WIN32
    platform::OpenClosedStandardStreams();
#endif
    platform::EnableColourEscapes();
    const tolvane::StandardOutputKind output = tolvane::KindOfStandardOutput(
        platform::StandardOutputIsTerminal(), std::getenv("NO_COLOR"), std::getenv("TERM"));
    return tolvane::RunBuildCommand(Arguments(argc, argv), std::cout, std::cerr, output);
}
