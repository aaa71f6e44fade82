#include "platform/io/byte_file.h"

#include "platform/io/system_calls.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr int NoHandle = -1;
constexpr int MaxLinkDepth = 40;
constexpr int TemporaryNameAttempts = 100;
constexpr mode_t NewFileMode = 0666; // narrowed by the umask, as for any new file
// What a new file takes of the old one's mode: not the set-user-ID and
// set-group-ID bits, which would make a program of whatever is saved there.
constexpr mode_t KeptBits = 07777 & ~(S_ISUID | S_ISGID);
constexpr mode_t AccessBits = 0777;

// The system calls, each through the tests' fault seam.
int Lstat(const std::string &path, struct stat &info)
{
    return Refused("lstat") ? -1 : ::lstat(path.c_str(), &info);
}

int Stat(const std::string &path, struct stat &info)
{
    return Refused("stat") ? -1 : ::stat(path.c_str(), &info);
}

int Open(std::string_view call, const std::string &path, int flags, mode_t mode = 0)
{
    return Refused(call) ? -1 : ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

int Close(int fd)
{
    // The descriptor is let go even when the close is refused.
    const bool refused = Refused("close");
    const int result = ::close(fd);
    return refused ? -1 : result;
}

[[noreturn]] void ThrowErrno(int error, const std::string &path)
{
    throw InOutError(CodeForSystemError(error), path);
}

std::string ParentOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a file that is not a regular one is, for a failure to say.
Finding KindOf(const struct stat &info)
{
    return {S_ISDIR(info.st_mode) ? Finding::Kind::Folder : Finding::Kind::NotRegularFile, {}};
}

void RefuseNul(const std::string &path)
{
    if (path.find('\0') != std::string::npos)
        throw InOutError(io_code::NameRefused, path);
}

// ENOENT when opening or looking at an existing file: the file, or a folder
// on its way.
[[noreturn]] void ThrowOpenFailure(int error, const std::string &path)
{
    struct stat folder {};
    const std::string parent = ParentOf(path);
    if (error == ENOENT && Stat(parent, folder) != 0)
        throw InOutError(io_code::PathNotFound, path, {Finding::Kind::MissingFolder, parent});
    if (error == ENOENT && !S_ISDIR(folder.st_mode))
        throw InOutError(io_code::PathNotFound, path);
    ThrowErrno(error, path);
}

std::string LastPartOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The target of the symbolic link at path, relative to the folder of the
// link; nothing when path is no link.
std::optional<std::string> LinkTarget(const std::string &path, std::size_t size)
{
    std::string target(size + 1, '\0');
    const ssize_t length = Refused("readlink") ? -1 : ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    if (!target.starts_with('/'))
        target.insert(0, ParentOf(path) + '/');
    return target;
}

// Whether the system itself would follow the link at path, which link
// describes: in a sticky folder that anyone may write, only a link that
// belongs to the user or to the folder's owner, so that a link planted there
// cannot send a save elsewhere.
bool MayFollow(const std::string &path, const struct stat &link, const std::string &original)
{
    struct stat folder {};
    if (Stat(ParentOf(path), folder) != 0)
        ThrowErrno(errno, original);
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The file that path names once the symbolic links in its last part are
// followed; a dangling link gives the file it would name. Every look that
// fails, but for a name that does not exist, fails the save.
std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    for (int depth = 0;; ++depth) {
        struct stat info {};
        if (Lstat(current, info) != 0) {
            if (errno == ENOENT)
                return current;
            ThrowOpenFailure(errno, path);
        }
        if (!S_ISLNK(info.st_mode))
            return current;
        if (depth == MaxLinkDepth)
            ThrowErrno(ELOOP, path);
        if (!MayFollow(current, info, path))
            throw InOutError(io_code::AccessDenied, path);
        auto target = LinkTarget(current, static_cast<std::size_t>(info.st_size));
        if (!target)
            ThrowErrno(errno, path);
        current = *std::move(target);
    }
}

// Refuses a folder in which this user may not make a file.
void CheckFolder(const std::string &folder, const std::string &path)
{
    struct stat info {};
    if (Stat(folder, info) != 0) {
        if (errno == ENOENT)
            throw InOutError(io_code::PathNotFound, path, {Finding::Kind::MissingFolder, folder});
        ThrowErrno(errno, path);
    }
    if (!S_ISDIR(info.st_mode))
        throw InOutError(io_code::PathNotFound, path);
    if (Refused("faccessat folder") || ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        ThrowErrno(errno, path);
}

std::string TemporaryName(const std::string &folder, std::mt19937 &random)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string name = folder + "/.tolvane-";
    for (int i = 0; i < 8; ++i)
        name += Digits[random() % 16];
    return name + ".tmp";
}

// Tries fresh names in folder until make(name) succeeds or fails otherwise
// than because the name is taken; returns the name.
template <class Make>
std::string WithFreshName(const std::string &folder, const std::string &path, Make &&make)
{
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(folder, random);
        if (make(name))
            return name;
        if (errno != EEXIST)
            ThrowErrno(errno, path);
    }
    ThrowErrno(EEXIST, path);
}

// The descriptor of this process that path names through the system's
// folder of them, as /dev/stdout, /dev/fd/1 and /proc/self/fd/1 do. Such a
// name stands for the open file itself: renaming over the file it leads to
// would replace a file the shell has opened, and opening it anew would
// write from its start.
std::optional<int> OwnDescriptor(const std::string &path)
{
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd";
    std::string current = path;
    for (int depth = 0; depth <= MaxLinkDepth; ++depth) {
        const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(ParentOf(current).c_str(), nullptr),
                                                                 &std::free);
        const std::string last = LastPartOf(current);
        if (folder && folder.get() == own && !last.empty() &&
            last.find_first_not_of("0123456789") == std::string::npos && last.size() < 10)
            return std::stoi(last);
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return std::nullopt;
        const auto target = LinkTarget(current, static_cast<std::size_t>(info.st_size));
        if (!target)
            return std::nullopt;
        current = *target;
    }
    return std::nullopt;
}

FileIdentity IdentityOf(const struct stat &info, std::string name = {})
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), std::move(name)};
}

// Every signal that can be held, held for as long as this lives and then
// delivered.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t all;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals &) = delete;
    HeldSignals &operator=(const HeldSignals &) = delete;

private:
    sigset_t before_{};
};

bool CanNameUnnamedFiles()
{
#ifdef O_TMPFILE
    // An unnamed file is given its name through its entry in /proc.
    return ::access("/proc/self/fd", X_OK) == 0;
#else
    return false;
#endif
}

void SyncFolder(const std::string &folder, const std::string &path)
{
    const int fd = Open("open folder", folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw InOutError(io_code::NotYetOnDisk, path);
    const int result = Refused("fsync folder") ? -1 : ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the rename stands there anyway.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        throw InOutError(io_code::NotYetOnDisk, path);
}

} // namespace

std::optional<FileIdentity> IdentifyFile(const std::string &path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return std::nullopt;
    struct stat info {};
    if (Stat(path, info) == 0)
        return IdentityOf(info);
    if (errno != ENOENT)
        return std::nullopt;
    try {
        // A new name, or a link to one: the file that a save would make.
        const std::string target = FollowLinks(path);
        if (Stat(ParentOf(target), info) == 0 && S_ISDIR(info.st_mode))
            return IdentityOf(info, LastPartOf(target));
    } catch (const InOutError &) {
    }
    return std::nullopt;
}

std::optional<FileIdentity> IdentifyStandardStream(StandardStream stream)
{
    struct stat info {};
    if (::fstat(stream == StandardStream::Input ? STDIN_FILENO : STDOUT_FILENO, &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

bool NamesTerminal(const std::string &path)
{
    if (path.find('\0') != std::string::npos)
        return false;
    if (const auto descriptor = OwnDescriptor(path))
        return ::isatty(*descriptor) == 1;
    // Only a character device can be one; opening anything else to ask
    // could wait on a pipe.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

InputFile::InputFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    RefuseNul(path);
    if (path.empty())
        throw InOutError(io_code::FileNotFound, path);
    // Looked at before opening: opening a pipe could wait for a writer, and
    // opening some devices has effects of its own.
    struct stat info {};
    if (Stat(path, info) != 0)
        ThrowOpenFailure(errno, path);
    if (!S_ISREG(info.st_mode))
        throw InOutError(io_code::AccessDenied, path, KindOf(info));
    const int fd = Open("open", path, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        ThrowOpenFailure(errno, path);
    // The name may have been replaced between the look and the open.
    if (Refused("fstat") || ::fstat(fd, &info) != 0) {
        ::close(fd);
        throw InOutError(io_code::AccessDenied, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw InOutError(io_code::AccessDenied, path, KindOf(info));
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
    return ReadSome(static_cast<int>(handle_), into, path_);
}

FileStamp InputFile::Stamp() const
{
    struct stat info {};
    if (Refused("fstat") || ::fstat(static_cast<int>(handle_), &info) != 0)
        ThrowErrno(errno, path_);
    constexpr std::int64_t Nanoseconds = 1'000'000'000;
    return {static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_ctim.tv_sec) * Nanoseconds + info.st_ctim.tv_nsec};
}

SaveFile::SaveFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    RefuseNul(path);
    if (path.empty())
        throw InOutError(io_code::PathNotFound, path);

    if (const auto descriptor = OwnDescriptor(path)) {
        const int fd = Refused("fcntl") ? -1 : ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            ThrowErrno(errno, path);
        handle_ = fd;
        inPlace_ = true;
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            ThrowErrno(EBADF, path);
        return;
    }

    // A device or pipe, however it is reached (/dev/stdout is a link to a
    // link that only the system can follow), is written where it is.
    struct stat info {};
    const bool exists = Stat(path, info) == 0;
    // A dangling link or a new name is looked at again below; any other
    // failure to look fails the save.
    if (!exists && errno != ENOENT)
        ThrowOpenFailure(errno, path);
    if (exists && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        if (S_ISSOCK(info.st_mode))
            throw InOutError(io_code::AccessDenied, path, KindOf(info));
        // Without O_NONBLOCK, opening a pipe that nobody reads would hold
        // the save forever; with it, the open fails at once.
        const int fd = Open("open", path, O_WRONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENXIO)
            throw InOutError({io_code::AccessDenied, ENXIO}, path, KindOf(info));
        if (fd < 0)
            ThrowErrno(errno, path);
        handle_ = fd;
        inPlace_ = true;
        if (Refused("fcntl") || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            ThrowErrno(errno, path);
        return;
    }

    target_ = FollowLinks(path);
    if (Stat(target_, info) != 0) {
        if (errno != ENOENT)
            ThrowErrno(errno, path);
    } else if (!S_ISREG(info.st_mode)) {
        throw InOutError(io_code::AccessDenied, path, KindOf(info));
    } else {
        // Refused now, as truncating it would be, rather than at the
        // rename, which needs only the folder to be writable.
        if (Refused("faccessat") || ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            ThrowErrno(errno, path);
        oldMode_ = static_cast<int>(info.st_mode & KeptBits);
        oldOwner_ = static_cast<std::int64_t>(info.st_uid);
        oldGroup_ = static_cast<std::int64_t>(info.st_gid);
    }
    CheckFolder(ParentOf(target_), path);
}

SaveFile::~SaveFile()
{
    if (handle_ != NoHandle)
        ::close(static_cast<int>(handle_));
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void SaveFile::Create()
{
    const std::string folder = ParentOf(target_);
    // Never readable by more than could read the old file, even when the
    // permission bits cannot be set afterwards.
    const mode_t mode = oldMode_ < 0 ? NewFileMode : static_cast<mode_t>(oldMode_) & AccessBits;
    int fd = NoHandle;
#ifdef O_TMPFILE
    if (CanNameUnnamedFiles()) {
        fd = Open("open unnamed", folder, O_TMPFILE | O_WRONLY, mode);
        // Not every file system makes unnamed files; a named one does there.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            ThrowErrno(errno, path_);
        unnamed_ = fd >= 0;
    }
#endif
    if (fd < 0)
        temporary_ = WithFreshName(folder, path_, [&](const std::string &name) {
            fd = Open("open new", name, O_WRONLY | O_CREAT | O_EXCL, mode);
            return fd >= 0;
        });
    handle_ = fd;
    if (oldMode_ < 0)
        return;
    // The old file's owner and group where the system lets us give them, as
    // to root; else its group, where we are one of that group. Before the
    // mode, which a change of owner may clear.
    const auto owner = static_cast<uid_t>(oldOwner_);
    const auto group = static_cast<gid_t>(oldGroup_);
    const bool ownerKept = !Refused("fchown") && ::fchown(fd, owner, group) == 0;
    if (!ownerKept && !Refused("fchown group"))
        (void)::fchown(fd, static_cast<uid_t>(-1), group);
    // File systems without permission bits refuse this; the file is then as
    // any new file there, which is no wider than the old one.
    if (!Refused("fchmod"))
        (void)::fchmod(fd, static_cast<mode_t>(oldMode_));
}

void SaveFile::Write(std::span<const std::uint8_t> bytes)
{
    if (handle_ == NoHandle)
        Create();
    WriteAll(static_cast<int>(handle_), bytes, path_);
}

void SaveFile::Commit()
{
    if (handle_ == NoHandle)
        Create();
    const int fd = static_cast<int>(handle_);
    if (!inPlace_ && (Refused("fsync") || ::fsync(fd) != 0))
        ThrowErrno(errno, path_);
    if (inPlace_) {
        handle_ = NoHandle;
        if (Close(fd) != 0)
            ThrowErrno(errno, path_);
        return;
    }
    // From the moment the new file has a name until it is in place, a
    // signal that would end the process waits: the name would stay behind.
    const HeldSignals held;
    bool placed = false;
    try {
        if (unnamed_) {
            const std::string entry = "/proc/self/fd/" + std::to_string(fd);
            const auto link = [&](const char *call, const std::string &name) {
                return !Refused(call) &&
                       ::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
            };
            // A new output is given its own name straight away, and no other;
            // should a file of that name have come meanwhile, it is replaced.
            placed = oldMode_ < 0 && link("linkat in place", target_);
            if (!placed && oldMode_ < 0 && errno != EEXIST)
                ThrowErrno(errno, path_);
            if (!placed)
                temporary_ = WithFreshName(ParentOf(target_), path_,
                                           [&](const std::string &name) { return link("linkat", name); });
        }
        handle_ = NoHandle;
        if (Close(fd) != 0) {
            const int error = errno;
            // A failed save leaves nothing behind, not even a file it made
            // whole.
            if (placed)
                ::unlink(target_.c_str());
            ThrowErrno(error, path_);
        }
        if (!placed && (Refused("rename") || ::rename(temporary_.c_str(), target_.c_str()) != 0))
            ThrowErrno(errno, path_);
        temporary_.clear();
    } catch (const InOutError &) {
        // Removed while the signals still wait.
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        temporary_.clear();
        throw;
    }
    SyncFolder(ParentOf(target_), path_);
}

std::string PathBeside(const std::string &path, const std::string &name)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

} // namespace platform
