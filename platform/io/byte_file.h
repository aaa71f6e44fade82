#pragma once

// Files of bytes with every operation checked: the first failure throws
// InOutError carrying the code and the path as the caller gave it. Paths
// are in the file system's own encoding and are used unchanged; a path
// holding a NUL character is refused with io_code::NameRefused and opens
// nothing.

#include "platform/io/in_out_error.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// An existing regular file opened for reading only.
class InputFile {
public:
    // Throws InOutError: FileNotFound when the file (or an empty name) does
    // not exist, PathNotFound when a folder on the way does not, and
    // AccessDenied for no permission or for anything but a regular file (a
    // folder, device, pipe or socket, which is never opened for reading).
    explicit InputFile(const std::string &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // Reads up to into.size() bytes in order; returns 0 only at the end of
    // the file. Throws InOutError when the read fails.
    std::size_t Read(std::span<std::uint8_t> into);

private:
    std::string path_;
    std::intptr_t handle_;
};

// A new content for the file at a path, which replaces the old one only when
// Commit() has succeeded: the bytes go to a temporary file beside it, which
// is flushed to disk and renamed over it. Until then an existing file is
// left exactly as it was, and a SaveFile destroyed without a successful
// Commit() removes its temporary file. A symbolic link is followed: the
// file it names is replaced and the link stays. An existing file keeps its
// permission bits. A device (/dev/null, say) is written in place.
class SaveFile {
public:
    // Throws InOutError: AccessDenied when the path names a folder, a pipe
    // or socket, or a file this user may not write; PathNotFound when a
    // folder on the way is missing; and whatever stops the temporary file
    // from being created. Nothing is written then.
    explicit SaveFile(const std::string &path);
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Writes all of bytes after those written before. Throws InOutError,
    // DiskFull when the file system takes fewer bytes than asked.
    void Write(std::span<const std::uint8_t> bytes);

    // Flushes the bytes to disk and puts the file in place. Throws
    // InOutError; the old file is then still in place.
    void Commit();

private:
    std::string path_;
    std::string target_;
    std::string temporary_;
    std::intptr_t handle_;
};

} // namespace platform
