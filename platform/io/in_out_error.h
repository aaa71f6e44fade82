#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Why a file operation failed, as far as the program tells causes apart.
// Every cause but Other has a text of its own; Other is a failure that the
// system reported with a code that has none.
enum class Cause {
    Other,
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    // A file that is not of the kind it was given as.
    InvalidFormat,
    ReadBeyondEndOfFile,
    DiskFull,
    // A save's new file has replaced the old one, but flushing the folder that
    // holds it failed, so a crash may yet bring the old one back.
    NotYetOnDisk,
    // A name refused before the system sees it (one holding a NUL, or on
    // Windows one that is not UTF-8), told as Windows tells a name it refuses.
    NameRefused,
};

// The causes under the names that the code throwing them uses.
namespace io_code {
using enum Cause;
} // namespace io_code

// A failure's code, in the manner of std::error_code: the cause, and the
// system's own code (errno, GetLastError()) when the system reported the
// failure, 0 when the program found it. A system code is never read as one
// of the program's own numbers: Windows' 100 is not "read beyond end of file".
struct ErrorCode {
    // Not explicit: a cause that the program found is a whole code.
    constexpr ErrorCode(Cause of, int systemCode = 0) : cause(of), system(systemCode) {}

    Cause cause;
    int system;

    bool operator==(const ErrorCode &) const = default;
};

// What the program found at the path that says why, where the cause alone
// does not: a folder or another kind of file given as a file (with
// AccessDenied), a folder on the way that does not exist or a name that
// Windows keeps for a device (with PathNotFound).
struct Finding {
    enum class Kind { None, Folder, NotRegularFile, MissingFolder, DeviceName };

    Kind kind = Kind::None;
    // For MissingFolder, the folder, as the path names it.
    std::string folder;
};

// A failed file operation: its code, the file as the caller named it, and
// what was found there. What the user reads about it is made from these by
// DescribeFailure (game/messages.h); what() only says which file it was.
class InOutError : public std::runtime_error {
public:
    InOutError(ErrorCode code, std::string path, Finding finding = {});

    const ErrorCode &code() const noexcept { return code_; }
    Cause cause() const noexcept { return code_.cause; }
    const std::string &path() const noexcept { return path_; }
    const Finding &finding() const noexcept { return finding_; }

private:
    ErrorCode code_;
    std::string path_;
    Finding finding_;
};

// The system's own description of one of its codes, as errno and
// GetLastError() give them: strerror's on POSIX, FormatMessageW's on
// Windows (in UTF-8), without a line end; empty when it has none.
std::string SystemDescription(int system);

} // namespace platform
