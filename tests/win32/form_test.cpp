#include "game/game_image.h"
#include "platform/win32/application.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/unit1.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <string>

// TForm1 made in the test's own process, for what another process cannot
// hand it: a dropped file, the tooltip's text, a change of monitor.

namespace tolvane::win32::test {
namespace {

using layout::SlotControl;

class FormTest : public testing::Test {
protected:
    FormTest() { form.Show(); }

    HWND Edit(int k) const { return form.Row(k).edit; }

    static std::wstring TextOf(HWND window)
    {
        wchar_t text[1024] = {};
        ::GetWindowTextW(window, text, 1024);
        return text;
    }

    // What Explorer hands a window that a file is dropped on.
    static void Drop(HWND target, const std::wstring &path)
    {
        const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
        auto *files = static_cast<DROPFILES *>(::GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::memcpy(reinterpret_cast<char *>(files) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
        ::GlobalUnlock(memory);
        ::SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }

    platform::Application application{"Tolvane Editor", IconId};
    GameImage image;
    TForm1 form{application, image};
};

TEST_F(FormTest, DroppedFileLandsInItsSlotWhenEnabled)
{
    ::SendMessageW(form.Row(4).checkBox, BM_CLICK, 0, 0);
    Drop(Edit(4), L"C:\\levels\\dropped level.txt");
    EXPECT_EQ(TextOf(Edit(4)), L"C:\\levels\\dropped level.txt");
    EXPECT_EQ(TextOf(Edit(3)), L"");
    EXPECT_EQ(TextOf(Edit(5)), L"");

    Drop(Edit(6), L"C:\\levels\\dropped level.txt");
    EXPECT_EQ(TextOf(Edit(6)), L"");
}

TEST_F(FormTest, PathBoxShowsItsWholePathAsTooltip)
{
    HWND tooltip = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (std::wstring(name) != TOOLTIPS_CLASSW)
                return TRUE;
            *reinterpret_cast<HWND *>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);

    const std::wstring path = L"C:\\levels\\" + std::wstring(300, L'x') + L".txt";
    ::SetWindowTextW(Edit(3), path.c_str());
    std::wstring shown(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Edit(3));
    tool.lpszText = shown.data();
    ::SendMessageW(tooltip, TTM_GETTEXTW, shown.size(), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(shown.c_str()), path);
}

TEST_F(FormTest, ScalesLayoutAndFontWithTheMonitor)
{
    RECT frame{};
    ::GetWindowRect(form.Handle(), &frame);
    const RECT suggested{frame.left, frame.top, frame.left + 600, frame.top + 700};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));

    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 2 * 266);
    EXPECT_EQ(client.bottom, 2 * 313);
    RECT edit{};
    ::GetWindowRect(Edit(3), &edit);
    ::MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT *>(&edit), 2);
    EXPECT_EQ(edit.left, 2 * 48);
    EXPECT_EQ(edit.top, 2 * (28 + 2 * 24));
    EXPECT_EQ(edit.right - edit.left, 2 * 160);
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(Edit(3), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -22);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
}

} // namespace
} // namespace tolvane::win32::test
