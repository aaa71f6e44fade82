#pragma once

#include <fstream>
#include <string>

namespace tolvane::test {

// A figure of this process's memory in kilobytes as Linux counts it, by its
// name in /proc/self/status ("VmHWM", "VmRSS"); -1 where it cannot tell.
inline long StatusKilobytes(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

// The peak resident memory.
inline long PeakKilobytes()
{
    return StatusKilobytes("VmHWM");
}

// The resident memory now.
inline long ResidentKilobytes()
{
    return StatusKilobytes("VmRSS");
}

} // namespace tolvane::test
