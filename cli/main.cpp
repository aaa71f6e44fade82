#include "cli/build_command.h"
#include "platform/io/standard_streams.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

// The arguments as UTF-8, which the byte-file layer takes on Windows, and a
// standard output that writes the level text's CR LF as they are.
static std::vector<std::string> Arguments(int, char **)
{
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), length, nullptr, nullptr);
        args.push_back(std::move(arg));
    }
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
    return tolvane::RunBuildCommand(Arguments(argc, argv), std::cout, std::cerr, platform::StandardOutputIsTerminal());
}
