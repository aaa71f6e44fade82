#pragma once

// The system's own failure codes as InOutError codes, for the files of this
// folder that call the system: one mapping for files and standard streams.

namespace platform {

#ifdef _WIN32
// A code from GetLastError().
int CodeForSystemError(unsigned long error);
#else
// An errno value.
int CodeForSystemError(int error);
#endif

} // namespace platform
