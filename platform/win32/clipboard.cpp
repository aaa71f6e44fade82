#include "platform/win32/clipboard.h"

#include "platform/win32/unicode.h"

#include <cstring>

namespace platform {

std::string ClipboardText(HWND owner)
{
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(owner))
        return {};
    std::string text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *wide = static_cast<const wchar_t *>(::GlobalLock(data))) {
            // The text ends at its first null or at the end of its memory,
            // whichever comes first: another program may have left out the null.
            const std::size_t room = ::GlobalSize(data) / sizeof(wchar_t);
            text = ToUtf8(std::wstring_view(wide, ::wcsnlen(wide, room)));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

bool SetClipboardText(HWND owner, const std::string &text)
{
    const std::wstring wide = ToUtf16(text).value_or(L"");
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    std::memcpy(::GlobalLock(memory), wide.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    // Once it is set, the memory is the clipboard's.
    const bool set = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set)
        ::GlobalFree(memory);
    ::CloseClipboard();
    return set;
}

} // namespace platform
