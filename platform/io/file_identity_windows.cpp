#include "platform/io/byte_file.h"

#include "platform/io/system_calls.h"
#include "platform/win32/unicode.h"

#include <windows.h>

// Which file a name or a standard stream is, whether it is a console, and
// whether an open file changes: what keeps one output from replacing
// another, and a file read from changing unseen.

namespace platform {
namespace {

std::optional<FileIdentity> IdentityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity{
        info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, {}};
}

std::optional<std::wstring> WideName(const std::string &path)
{
    std::optional<std::wstring> name = ToUtf16(path);
    if (!name || name->empty() || name->find(L'\0') != std::wstring::npos)
        return std::nullopt;
    return name;
}

} // namespace

std::optional<FileIdentity> IdentifyFile(const std::string &path)
{
    // The name as the byte files hand it to the system, so that a name in
    // quotes or in the literal form is the file that a save would write.
    std::wstring name;
    try {
        name = SystemPath(path);
    } catch (const InOutError &) {
        return std::nullopt;
    }
    if (name.empty())
        return std::nullopt;
    // Neither reading nor writing is asked for: a file held open by another
    // program is looked at all the same.
    HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::optional<FileIdentity> identity = IdentityOf(file);
        ::CloseHandle(file);
        return identity;
    }
    // A name that nothing has yet: its full path, which SystemPath has made,
    // without regard to case, as the file system compares names.
    ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return FileIdentity{0, 0, ToUtf8(name)};
}

std::optional<FileIdentity> IdentifyStandardStream(StandardStream stream)
{
    return IdentityOf(::GetStdHandle(stream == StandardStream::Input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

FileStamp InputFile::Stamp() const
{
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(handle_), FileBasicInfo, &basic, sizeof basic) ||
        !::GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size))
        throw InOutError(CodeForSystemError(::GetLastError()), path_);
    return {static_cast<std::uint64_t>(size.QuadPart), basic.ChangeTime.QuadPart};
}

bool NamesTerminal(const std::string &path)
{
    const std::optional<std::wstring> name = WideName(path);
    if (!name)
        return false;
    HANDLE file = ::CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD mode = 0;
    const bool console = ::GetFileType(file) == FILE_TYPE_CHAR && ::GetConsoleMode(file, &mode);
    ::CloseHandle(file);
    return console;
}

} // namespace platform
