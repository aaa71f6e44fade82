#include "platform/io/byte_file.h"

#include "platform/io/system_calls.h"
#include "platform/win32/unicode.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>

// Paths arrive as UTF-8 and go to the system through its wide-character
// calls, so that every name works whatever the code page. The system's own
// error codes are the ones the texts are made for.

namespace platform {
namespace {

const std::intptr_t NoHandle = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
constexpr int TemporaryNameAttempts = 100;

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError(const std::string &path)
{
    throw InOutError(CodeForSystemError(::GetLastError()), path);
}

std::wstring Wide(const std::string &path)
{
    if (path.find('\0') != std::string::npos)
        throw InOutError(io_code::NameRefused, path);
    std::optional<std::wstring> wide = ToUtf16(path);
    if (!wide)
        throw InOutError(io_code::NameRefused, path);
    return *std::move(wide);
}

// The absolute form of path, with the system's separators: ReplaceFile
// refuses some relative names.
std::wstring FullPath(const std::wstring &path, const std::string &original)
{
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD written = length ? ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr) : 0;
    if (written == 0 || written >= length)
        ThrowLastError(original);
    full.resize(written);
    return full;
}

std::wstring FolderOf(const std::wstring &path)
{
    const auto separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator == 0 ? 1 : separator);
}

} // namespace

InputFile::InputFile(const std::string &path) : path_(path), handle_(NoHandle)
{
    const std::wstring name = Wide(path);
    if (name.empty())
        throw InOutError(io_code::FileNotFound, path);
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ThrowLastError(path);
    // Folders do not open this way; devices and pipes do, and are refused.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        throw InOutError(io_code::AccessDenied, path);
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
    if (Wide(path).empty())
        throw InOutError(io_code::PathNotFound, path);
    const std::wstring name = FullPath(Wide(path), path);
    target_ = ToUtf8(name);

    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    // Names such as NUL come back in the device namespace.
    const bool device = name.starts_with(L"\\\\.\\");
    if (attributes != INVALID_FILE_ATTRIBUTES || device) {
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
            throw InOutError(io_code::AccessDenied, path);
        HANDLE existing = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (existing == INVALID_HANDLE_VALUE)
            ThrowLastError(path);
        // A device such as NUL is written in place; a file is replaced.
        if (::GetFileType(existing) == FILE_TYPE_CHAR) {
            handle_ = reinterpret_cast<std::intptr_t>(existing);
            inPlace_ = true;
            return;
        }
        const DWORD type = ::GetFileType(existing);
        ::CloseHandle(existing);
        if (type == FILE_TYPE_PIPE)
            throw InOutError(io_code::AccessDenied, path);
    }

    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A new file: its folder must be there.
        const DWORD folder = ::GetFileAttributesW(FolderOf(name).c_str());
        if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY))
            throw InOutError(io_code::PathNotFound, path);
    }
}

void SaveFile::Create()
{
    std::mt19937 random(std::random_device{}());
    const std::wstring folder = FolderOf(Wide(target_));
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        std::wstring temporary = folder + L"\\.tolvane-";
        for (int i = 0; i < 8; ++i)
            temporary += L"0123456789abcdef"[random() % 16];
        temporary += L".tmp";
        HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            temporary_ = ToUtf8(temporary);
            return;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            ThrowLastError(path_);
    }
    throw InOutError(static_cast<int>(ERROR_FILE_EXISTS), path_);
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
    if (!inPlace_ && !::FlushFileBuffers(file))
        ThrowLastError(path_);
    handle_ = NoHandle;
    if (!::CloseHandle(file))
        ThrowLastError(path_);
    if (inPlace_)
        return;
    const std::wstring temporary = Wide(temporary_);
    const std::wstring target = Wide(target_);
    // ReplaceFile keeps the old file's permissions; a new file is moved in.
    const bool replaced = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
                              ? ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                              : ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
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
