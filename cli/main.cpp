#include "cli/build_command.h"
#include "game/messages.h"
#include "platform/io/standard_streams.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "platform/win32/unicode.h"

// The arguments as UTF-8, which the byte-file layer takes on Windows.
static std::vector<std::string> Arguments(int, char **)
{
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
    // What the command prints goes out as a game file written to standard
    // output does, and fails as it does.
    platform::StandardOutputBuffer buffer{std::string(tolvane::StandardOutputName)};
    std::ostream out(&buffer);
    return tolvane::RunBuildCommand(Arguments(argc, argv), out, std::cerr, output);
}
