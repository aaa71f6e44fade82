#include "platform/io/byte_file.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr int NoHandle = -1;
constexpr int MaxLinkDepth = 40;
constexpr int TemporaryNameAttempts = 100;
constexpr mode_t NewFileMode = 0666; // narrowed by the umask, as for any new file

int CodeForErrno(int error)
{
    switch (error) {
    case ENOENT:
        return io_code::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return io_code::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return io_code::AccessDenied;
    case EMFILE:
    case ENFILE:
        return io_code::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return io_code::DiskFull;
    case EIO:
        return io_code::DeviceError;
    default:
        // Passed on as a number; one that happens to equal a code with a
        // text of its own would name a cause it does not have.
        return HasOwnText(error) ? io_code::DeviceError : error;
    }
}

[[noreturn]] void ThrowErrno(int error, const std::string &path)
{
    throw InOutError(CodeForErrno(error), path);
}

std::string ParentOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void RefuseNul(const std::string &path)
{
    if (path.find('\0') != std::string::npos)
        throw InOutError(io_code::NameRefused, path);
}

// ENOENT when opening an existing file: the file or a folder on its way.
[[noreturn]] void ThrowOpenFailure(int error, const std::string &path)
{
    if (error == ENOENT && !IsFolder(ParentOf(path)))
        throw InOutError(io_code::PathNotFound, path);
    ThrowErrno(error, path);
}

// The file that path names once symbolic links in its last part are
// followed; a dangling link gives the file it would name.
std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    for (int depth = 0;; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (depth == MaxLinkDepth)
            ThrowErrno(ELOOP, path);
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            ThrowErrno(errno, path);
        target.resize(static_cast<std::size_t>(length));
        if (!target.starts_with('/'))
            target.insert(0, ParentOf(current) + '/');
        current = std::move(target);
    }
}

std::string TemporaryName(const std::string &folder, std::mt19937 &random)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string name = folder + "/.tolvane-";
    for (int i = 0; i < 8; ++i)
        name += Digits[random() % 16];
    return name + ".tmp";
}

int CreateTemporary(const std::string &folder, std::string &name, const std::string &path)
{
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        name = TemporaryName(folder, random);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd >= 0)
            return fd;
        if (errno == EEXIST)
            continue;
        // Creating a file, so ENOENT can only mean a folder on the way.
        if (errno == ENOENT)
            throw InOutError(io_code::PathNotFound, path);
        ThrowErrno(errno, path);
    }
    ThrowErrno(EEXIST, path);
}

void SyncFolder(const std::string &folder, const std::string &path)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowErrno(errno, path);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename stands there anyway.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        ThrowErrno(error, path);
}

} // namespace

InputFile::InputFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    RefuseNul(path);
    if (path.empty())
        throw InOutError(io_code::FileNotFound, path);
    // Looked at before opening: opening a pipe could wait for a writer, and
    // opening some devices has effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        ThrowOpenFailure(errno, path);
    if (!S_ISREG(info.st_mode))
        throw InOutError(io_code::AccessDenied, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        ThrowOpenFailure(errno, path);
    // The name may have been replaced between the look and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw InOutError(io_code::AccessDenied, path);
    }
    handle_ = fd;
}

InputFile::~InputFile()
{
    if (handle_ != NoHandle)
        ::close(static_cast<int>(handle_));
}

std::size_t InputFile::Read(std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t count = ::read(static_cast<int>(handle_), into.data(), into.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            ThrowErrno(errno, path_);
    }
}

SaveFile::SaveFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    RefuseNul(path);
    if (path.empty())
        throw InOutError(io_code::PathNotFound, path);
    target_ = FollowLinks(path);

    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        ThrowErrno(errno, path);
    if (exists) {
        if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
            const int fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0)
                ThrowErrno(errno, path);
            handle_ = fd;
            return;
        }
        // A pipe that nobody reads would hold the save forever.
        if (!S_ISREG(info.st_mode))
            throw InOutError(io_code::AccessDenied, path);
        // Refused now, as truncating it would be, rather than at the rename,
        // which needs only the folder to be writable.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            ThrowErrno(errno, path);
    }

    const int fd = CreateTemporary(ParentOf(target_), temporary_, path);
    handle_ = fd;
    // File systems without permission bits refuse this; the file is then as
    // any new file there.
    if (exists)
        (void)::fchmod(fd, info.st_mode & 07777);
}

SaveFile::~SaveFile()
{
    if (handle_ != NoHandle)
        ::close(static_cast<int>(handle_));
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void SaveFile::Write(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ThrowErrno(errno, path_);
        if (count == 0)
            throw InOutError(io_code::DiskFull, path_);
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

void SaveFile::Commit()
{
    const int fd = static_cast<int>(handle_);
    if (!temporary_.empty() && ::fsync(fd) != 0)
        ThrowErrno(errno, path_);
    handle_ = NoHandle;
    if (::close(fd) != 0)
        ThrowErrno(errno, path_);
    if (temporary_.empty())
        return;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        ThrowErrno(errno, path_);
    temporary_.clear();
    SyncFolder(ParentOf(target_), path_);
}

} // namespace platform
