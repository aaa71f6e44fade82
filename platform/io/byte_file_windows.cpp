#include "platform/io/byte_file.h"

#include "platform/io/system_calls.h"
#include "platform/win32/unicode.h"

#include <windows.h>

#include <optional>
#include <random>
#include <string_view>
#include <utility>

// Paths arrive as UTF-8 and go to the system through its wide-character
// calls, so that every name works whatever the code page, and in their
// literal form (\\?\C:\...), which no length limit applies to. The
// system's own error codes are the ones the texts are made for.

namespace platform {
namespace {

const std::intptr_t NoHandle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
constexpr int TemporaryNameAttempts = 100;
constexpr std::wstring_view LiteralPrefix = L"\\\\?\\";
constexpr std::wstring_view DevicePrefix = L"\\\\.\\";
constexpr std::wstring_view NetworkPrefix = L"\\\\?\\UNC\\";
// What a user sets on a file in Explorer or with attrib, and a replaced
// file hands on to the new one. Any file written is due for a backup.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD NewFileAttributes = FILE_ATTRIBUTE_ARCHIVE;

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError(const std::string &path)
{
    throw InOutError(CodeForSystemError(::GetLastError()), path);
}

// The system calls that take a path, each through the tests' fault seam.
HANDLE Open(const std::wstring &name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return Refused("CreateFileW", name)
               ? INVALID_HANDLE_VALUE
               : ::CreateFileW(name.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

DWORD Attributes(const std::wstring &name)
{
    return Refused("GetFileAttributesW", name) ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.c_str());
}

// The kind of an open file; FILE_TYPE_UNKNOWN with the last error set when
// the look fails.
DWORD FileType(HANDLE file)
{
    if (Refused("GetFileType"))
        return FILE_TYPE_UNKNOWN;
    ::SetLastError(NO_ERROR);
    return ::GetFileType(file);
}

bool Close(HANDLE file)
{
    // The handle is let go even when the close is refused.
    const bool refused = Refused("CloseHandle");
    return ::CloseHandle(file) && !refused;
}

bool Missing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A name Windows keeps for a device in every folder, whatever follows its
// first dot: CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, and COM and
// LPT with a superscript digit.
bool IsDeviceName(std::wstring_view name)
{
    name = name.substr(0, name.find_first_of(L".:"));
    while (name.ends_with(L' '))
        name.remove_suffix(1);
    std::wstring upper(name);
    for (wchar_t &c : upper)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"NUL")
        return true;
    constexpr std::wstring_view Digits = L"0123456789\u00b9\u00b2\u00b3";
    return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) &&
           Digits.find(upper[3]) != std::wstring_view::npos;
}

// The absolute form of path as the system makes it for any program: the
// separators its own, "." and ".." gone, trailing dots and blanks dropped
// from the last name, and a device name in the device namespace.
std::wstring FullPathName(const std::wstring &path, const std::string &original)
{
    if (Refused("GetFullPathNameW", path))
        ThrowLastError(original);
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD written = length ? ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr) : 0;
    if (written == 0 || written >= length)
        ThrowLastError(original);
    full.resize(written);
    return full;
}

// A name made by SystemPath, back in UTF-16.
std::wstring Wide(const std::string &name)
{
    return ToUtf16(name).value_or(std::wstring());
}

// The folder of a path made by SystemPath, with the separator that ends it:
// "\\?\C:\" is the root of drive C: where "\\?\C:" is the volume itself.
std::wstring FolderOf(const std::wstring &path)
{
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The folder of path as the caller wrote it, to name it as they know it.
std::string TypedFolder(const std::string &path)
{
    const auto separator = path.find_last_of("\\/");
    return separator == std::string::npos ? "." : path.substr(0, separator == 0 ? 1 : separator);
}

// Opening name, which the caller named path, failed with error. The system
// says neither that a folder is no file nor which folder is missing.
[[noreturn]] void ThrowOpenFailure(DWORD error, const std::wstring &name, const std::string &path)
{
    // A file where a folder should be is no missing folder.
    if (error == ERROR_PATH_NOT_FOUND &&
        Attributes(name.substr(0, name.find_last_of(L'\\'))) == INVALID_FILE_ATTRIBUTES)
        throw InOutError(CodeForSystemError(error), path, {Finding::Kind::MissingFolder, TypedFolder(path)});
    const DWORD attributes = Attributes(name);
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw InOutError(CodeForSystemError(error), path, {Finding::Kind::Folder, {}});
    throw InOutError(CodeForSystemError(error), path);
}

} // namespace

std::wstring SystemPath(const std::string &path)
{
    std::string_view text = path;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.find('\0') != std::string_view::npos)
        throw InOutError(io_code::NameRefused, path);
    std::optional<std::wstring> wide = ToUtf16(text);
    if (!wide)
        throw InOutError(io_code::NameRefused, path);
    if (wide->empty() || wide->starts_with(LiteralPrefix) || wide->starts_with(DevicePrefix))
        return *std::move(wide);
    if (::CompareStringOrdinal(wide->c_str(), -1, L"NUL", -1, TRUE) == CSTR_EQUAL)
        return std::wstring(DevicePrefix) + L"NUL";

    const std::wstring full = FullPathName(*wide, path);
    const std::wstring_view name = std::wstring_view(full).substr(full.find_last_of(L'\\') + 1);
    if (full.starts_with(DevicePrefix) || IsDeviceName(name))
        throw InOutError(io_code::PathNotFound, path, {Finding::Kind::DeviceName, {}});
    if (full.starts_with(L"\\\\"))
        return std::wstring(NetworkPrefix) + full.substr(2);
    return std::wstring(LiteralPrefix) + full;
}

InputFile::InputFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    const std::wstring name = SystemPath(path);
    if (name.empty())
        throw InOutError(io_code::FileNotFound, path);
    HANDLE file = Open(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE)
        ThrowOpenFailure(::GetLastError(), name, path);
    // Folders do not open this way; devices and pipes do, and are refused.
    const DWORD type = FileType(file);
    const DWORD error = ::GetLastError();
    if (type != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        if (error != NO_ERROR)
            throw InOutError(CodeForSystemError(error), path);
        throw InOutError(io_code::AccessDenied, path, {Finding::Kind::NotRegularFile, {}});
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

InputFile::~InputFile()
{
    if (handle_ != NoHandle)
        ::CloseHandle(Handle(handle_));
}

std::size_t InputFile::Read(std::span<std::uint8_t> into)
{
    return ReadSome(Handle(handle_), into, path_);
}

SaveFile::SaveFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    const std::wstring name = SystemPath(path);
    if (name.empty())
        throw InOutError(io_code::PathNotFound, path);
    target_ = ToUtf8(name);

    const bool device = name.starts_with(DevicePrefix);
    const DWORD attributes = device ? INVALID_FILE_ATTRIBUTES : Attributes(name);
    if (!device && attributes == INVALID_FILE_ATTRIBUTES && !Missing(::GetLastError()))
        ThrowLastError(path);
    if (attributes != INVALID_FILE_ATTRIBUTES || device) {
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw InOutError(io_code::AccessDenied, path, {Finding::Kind::Folder, {}});
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            throw InOutError(io_code::AccessDenied, path);
        HANDLE existing =
            Open(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
        if (existing == INVALID_HANDLE_VALUE)
            ThrowLastError(path);
        // A device such as NUL is written in place; a file is replaced.
        const DWORD type = FileType(existing);
        const DWORD error = ::GetLastError();
        if (type == FILE_TYPE_CHAR) {
            handle_ = reinterpret_cast<std::intptr_t>(existing);
            inPlace_ = true;
            return;
        }
        ::CloseHandle(existing);
        if (type == FILE_TYPE_UNKNOWN && error != NO_ERROR)
            throw InOutError(CodeForSystemError(error), path);
        if (type == FILE_TYPE_PIPE)
            throw InOutError(io_code::AccessDenied, path, {Finding::Kind::NotRegularFile, {}});
    }

    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A new file: its folder must be there.
        const DWORD folder = Attributes(FolderOf(name));
        if (folder == INVALID_FILE_ATTRIBUTES && !Missing(::GetLastError()))
            ThrowLastError(path);
        if (folder == INVALID_FILE_ATTRIBUTES)
            throw InOutError(io_code::PathNotFound, path, {Finding::Kind::MissingFolder, TypedFolder(path)});
        if (!(folder & FILE_ATTRIBUTE_DIRECTORY))
            throw InOutError(io_code::PathNotFound, path);
    }
}

void SaveFile::Create()
{
    std::mt19937 random(std::random_device{}());
    const std::wstring folder = FolderOf(Wide(target_));
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::wstring temporary = folder + L".tolvane-";
        for (int i = 0; i < 8; ++i)
            temporary += L"0123456789abcdef"[random() % 16];
        temporary += L".tmp";
        // Out of sight while it is written, and if a crash leaves it behind.
        HANDLE file = Open(temporary, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            temporary_ = ToUtf8(temporary);
            return;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            ThrowLastError(path_);
    }
    throw InOutError(CodeForSystemError(ERROR_FILE_EXISTS), path_);
}

SaveFile::~SaveFile()
{
    if (handle_ != NoHandle)
        ::CloseHandle(Handle(handle_));
    if (!temporary_.empty())
        ::DeleteFileW(Wide(temporary_).c_str());
}

void SaveFile::Write(std::span<const std::uint8_t> bytes)
{
    if (handle_ == NoHandle)
        Create();
    WriteAll(Handle(handle_), bytes, path_);
}

void SaveFile::Commit()
{
    if (handle_ == NoHandle)
        Create();
    HANDLE file = Handle(handle_);
    if (!inPlace_ && (Refused("FlushFileBuffers") || !::FlushFileBuffers(file)))
        ThrowLastError(path_);
    handle_ = NoHandle;
    if (!Close(file))
        ThrowLastError(path_);
    if (inPlace_)
        return;
    const std::wstring temporary = Wide(temporary_);
    const std::wstring target = Wide(target_);
    // Looked at again: the old file may have come or gone since the save
    // began. Neither ReplaceFile nor a move gives the new file the old one's
    // attributes, so it takes them before.
    const DWORD old = Attributes(target);
    if (old == INVALID_FILE_ATTRIBUTES && !Missing(::GetLastError()))
        ThrowLastError(path_);
    const DWORD attributes = NewFileAttributes | (old == INVALID_FILE_ATTRIBUTES ? 0 : old & KeptAttributes);
    if (Refused("SetFileAttributesW", temporary) || !::SetFileAttributesW(temporary.c_str(), attributes))
        ThrowLastError(path_);
    // ReplaceFile keeps the old file's permissions; a new file is moved in.
    const bool replaced =
        old != INVALID_FILE_ATTRIBUTES
            ? !Refused("ReplaceFileW", target) && ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
            : !Refused("MoveFileExW", target) &&
                  ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        ThrowLastError(path_);
    temporary_.clear();
}

std::string PathBeside(const std::string &path, const std::string &name)
{
    // A drive's letter ends a folder too: "C:level.tmx" is in drive C's current folder.
    const auto separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? name : path.substr(0, separator + 1) + name;
}

} // namespace platform
