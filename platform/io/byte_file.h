#pragma once

// Files of bytes with every operation checked: the first failure throws
// InOutError carrying the code and the path as the caller gave it. Paths
// are in the file system's own encoding and are used unchanged; a path
// holding a NUL character is refused with io_code::NameRefused and opens
// nothing. On Windows paths are UTF-8 (NameRefused where they are not), and
// each reaches the system made absolute and in its literal form
// (\\?\C:\...), which has no limit on its length; one pair of double
// quotes around a path is dropped, since no name there can hold one; and a
// name that Windows keeps for a device (aux.fxe, con, com1.txt) is refused
// with io_code::PathNotFound, but for "NUL" alone and paths in the device
// namespace (\\.\NUL), which name a device on purpose.

#include "platform/io/in_out_error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Which file a name stands for, so that two names of one file can be told
// from two files: the file system's own numbers for the file. A name that
// nothing has yet stands for the file that a save would make there: its
// folder's numbers and its last part.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    // The last part of a name that nothing has yet; on Windows, where that
    // is compared without regard to case, its full path in upper case.
    std::string name;

    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file at path, its symbolic links followed as SaveFile
// follows them; nothing when it cannot be told, as when a folder on the way
// is missing. Throws nothing.
std::optional<FileIdentity> IdentifyFile(const std::string &path);

// The identity of the file that standard input, or standard output, is;
// nothing when the system cannot tell one. Throws nothing.
enum class StandardStream { Input, Output };
std::optional<FileIdentity> IdentifyStandardStream(StandardStream stream);

// Whether path names a terminal (a console on Windows), by whatever name:
// /dev/tty, or /dev/stdout when standard output is one. Throws nothing.
bool NamesTerminal(const std::string &path);

// What tells a file that changed from one that did not: its size and when
// it last changed, as the system keeps them.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t changed = 0;

    bool operator==(const FileStamp &) const = default;
};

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

    // The file's size and last change now. Throws InOutError.
    FileStamp Stamp() const;

private:
    std::string path_;
    std::intptr_t handle_;
};

// A new content for the file at a path, which replaces the old one only when
// Commit() has succeeded: the bytes go to a new file beside it, which is
// flushed to disk and renamed over it. Until then an existing file is left
// exactly as it was. The new file is made only by the first Write(), so
// that whatever the caller does before (reading level files, say) cannot
// leave one behind; where the system can, it has no name until the instant
// before the rename, so that a crash leaves none either, and a SaveFile
// destroyed without a successful Commit() removes it.
//
// A symbolic link is followed, and the file it names is replaced while the
// link stays; but in a sticky folder that anyone may write, such as /tmp,
// only a link of the user's own or of the folder's owner is followed, as the
// system itself would. The new file is never readable by more people than
// the old one was, and gets its permission bits (but set-user-ID and
// set-group-ID), owner and group where the file system allows; it is a new
// file, so other hard links keep the old one. On Windows it gets the old
// file's hidden, system and not-indexed attributes, or a new file's
// ordinary ones, and the archive bit. A device, or a pipe that has a
// reader, is written in place, and so is a name of one of the process's own
// descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N): written through
// that descriptor, after what was written there before, as standard output
// is.
class SaveFile {
public:
    // Looks at the output and refuses it before anything is made or
    // written. Throws InOutError: AccessDenied when the path names a folder,
    // a socket, a pipe nobody reads, a link planted by another user as above,
    // or a file or folder this user may not write; PathNotFound when a
    // folder on the way is missing; and the error of any look at the name
    // that fails.
    explicit SaveFile(const std::string &path);
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Writes all of bytes after those written before; the first call makes
    // the new file. Throws InOutError, DiskFull when the file system takes
    // fewer bytes than asked.
    void Write(std::span<const std::uint8_t> bytes);

    // Flushes the bytes to disk and puts the file in place. Throws
    // InOutError; the old file is then still in place, except with
    // NotYetOnDisk, when only flushing the folder after the rename failed.
    void Commit();

private:
    void Create();

    std::string path_;
    // The file replaced: path with the links in its last part followed.
    std::string target_;
    // The new file's name while it has one.
    std::string temporary_;
    std::intptr_t handle_;
    bool inPlace_ = false;
    bool unnamed_ = false;
    // The old file's permission bits but set-user-ID and set-group-ID, its
    // owner and its group, when there is one; on Windows its attributes are
    // taken at Commit() instead.
    int oldMode_ = -1;
    std::int64_t oldOwner_ = -1;
    std::int64_t oldGroup_ = -1;
};

// The path of a file called name in the folder that holds the file at path,
// made from the text alone: "maps/level.tmx" and "x.tsx" give "maps/x.tsx",
// and a path without a folder gives name.
std::string PathBeside(const std::string &path, const std::string &name);

} // namespace platform
