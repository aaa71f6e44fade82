#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Codes that have a text of their own. Any other failure carries a number
// of its own and reads "I/O error N".
namespace io_code {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
// A file that is not of the kind it was given as.
inline constexpr int InvalidFormat = 11;
inline constexpr int ReadBeyondEndOfFile = 100;
inline constexpr int DiskFull = 101;
// A save's new file has replaced the old one, but flushing the folder that
// holds it failed, so a crash may yet bring the old one back.
inline constexpr int NotYetOnDisk = 102;
inline constexpr int NameRefused = 123;
inline constexpr int DeviceError = 1117;
} // namespace io_code

// A failed file operation. what() is the text for the code, with the full
// stop rule applied; path() is the file as the caller named it.
class InOutError : public std::runtime_error {
public:
    InOutError(int code, std::string path);

    int code() const noexcept { return code_; }
    const std::string &path() const noexcept { return path_; }

private:
    int code_;
    std::string path_;
};

// The text shown for a code: "File not found." and so on.
std::string InOutErrorText(int code);

// Whether the code has a text that names a cause, as "Access denied." does.
bool HasOwnText(int code);

// Appends a full stop unless the text is empty or ends in a character whose
// code is at most that of the full stop itself.
std::string WithFullStop(std::string text);

} // namespace platform
