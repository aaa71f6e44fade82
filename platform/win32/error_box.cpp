#include "platform/win32/error_box.h"

#include "platform/win32/unicode.h"

namespace platform {

void ShowErrorBox(HWND owner, const std::string &title, const std::string &text, const std::string &detail)
{
    // The box has one text where Qt's has two: the detail follows the text
    // as a paragraph of its own.
    std::string body = text;
    if (!detail.empty())
        body += "\n\n" + detail;
    const std::wstring caption = ToUtf16(title).value_or(L"");
    const std::wstring wideBody = ToUtf16(body).value_or(L"");
    ::MessageBoxW(owner, wideBody.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace platform
