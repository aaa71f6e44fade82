#pragma once

#include <fstream>
#include <string>

namespace tolvane::test {

// The peak resident memory of this process in kilobytes, as Linux counts it;
// -1 where it cannot tell.
inline long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    return -1;
}

} // namespace tolvane::test
