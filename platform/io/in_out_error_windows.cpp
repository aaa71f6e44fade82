#include "platform/io/in_out_error.h"

#include "platform/win32/unicode.h"

#include <windows.h>

#include <cwctype>
#include <iterator>

namespace platform {

std::string SystemDescription(int system)
{
    wchar_t text[512];
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(system), 0, text, static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring description(text, length);
    // The system's texts end with a line end, some with a blank before it.
    while (!description.empty() && std::iswspace(description.back()))
        description.pop_back();
    return ToUtf8(description);
}

} // namespace platform
