// Takes steps in the windows on the screen as a user would, for the tests of
// the Windows packages, whose windows belong to programs that the tests do
// not always start themselves (an uninstaller runs a copy of itself):
//
//   window_steps STEP... [-- PROGRAM]
//
// starts PROGRAM, where one is named, then takes each step in turn, each
// within the tests' patience:
//
//   see:TEXT    a visible window shows TEXT in its text
//   press:TEXT  the visible, enabled button captioned TEXT (its "&" left
//               out) is clicked
//
// Exits 0 once every step is taken; otherwise says which step was not, and
// every text on the screen, and exits 1.

#include "platform/win32/unicode.h"
#include "tests/win32/driver.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tolvane::win32::test;

// Every visible window on the screen, top-level ones and their descendants.
std::vector<HWND> VisibleWindows()
{
    std::vector<HWND> windows;
    const auto add = [](HWND window, LPARAM found) {
        if (::IsWindowVisible(window))
            reinterpret_cast<std::vector<HWND> *>(found)->push_back(window);
        return TRUE;
    };
    ::EnumWindows(add, reinterpret_cast<LPARAM>(&windows));
    const std::size_t topLevel = windows.size();
    for (std::size_t i = 0; i < topLevel; ++i)
        ::EnumChildWindows(windows[i], add, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::wstring Caption(HWND button)
{
    std::wstring caption = TextOf(button);
    std::erase(caption, L'&');
    return caption;
}

bool Take(const std::wstring &step)
{
    if (step.starts_with(L"see:")) {
        const std::wstring text = step.substr(4);
        return WaitUntil([&text] {
            for (HWND window : VisibleWindows())
                if (TextOf(window).find(text) != std::wstring::npos)
                    return true;
            return false;
        });
    }
    if (step.starts_with(L"press:")) {
        const std::wstring caption = step.substr(6);
        return WaitUntil([&caption] {
            for (HWND window : VisibleWindows())
                if (ClassOf(window) == L"Button" && ::IsWindowEnabled(window) && Caption(window) == caption) {
                    ::PostMessageW(window, BM_CLICK, 0, 0);
                    return true;
                }
            return false;
        });
    }
    return false;
}

void Print(const std::wstring &text)
{
    std::fputs((platform::ToUtf8(text) + "\n").c_str(), stdout);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::vector<std::wstring> steps;
    std::unique_ptr<Process> program;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--") {
            if (i + 1 < argc)
                program = std::make_unique<Process>(argv[i + 1]);
            break;
        }
        steps.emplace_back(argv[i]);
    }
    for (const std::wstring &step : steps) {
        if (Take(step))
            continue;
        Print(L"not taken in time: " + step + L"; the screen shows:");
        for (HWND window : VisibleWindows())
            if (const std::wstring text = TextOf(window); !text.empty())
                Print(L"  " + ClassOf(window) + L": " + text);
        return 1;
    }
    return 0;
}
