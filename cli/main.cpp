#include "cli/build_command.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tolvane::RunBuildCommand(args, std::cout, std::cerr);
}
