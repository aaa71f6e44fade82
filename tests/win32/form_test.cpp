#include "game/game_image.h"
#include "game/level_picture.h"
#include "platform/win32/application.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dpi.h"
#include "tests/win32/driver.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/unit1.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// TForm1 made in the test's own process, for what another process cannot
// hand it or read from it: a dropped file, the tooltip's text and pixels, a
// change of monitor, the items of a context menu, a level window's pixels.

namespace tolvane::win32::test {
namespace {

using layout::SlotControl;

// A level with a code of every size, none of them a built-in level's 0 at
// the top left, and its text as an author writes it.
LevelGrid TestGrid()
{
    LevelGrid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i * 11 + 1);
    return grid;
}

std::string LevelText(const LevelGrid &grid)
{
    std::string text = "A test level\r\n{\r\n";
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c)
            text += std::to_string(grid[CellIndex(r, c)]) + ", ";
        text += "\r\n";
    }
    return text + "}\r\n";
}

// A tooltip as it showed on the screen.
struct ShownTip {
    std::wstring text;
    RECT place;
    RgbImage pixels;
};

// Whether picture lies in shown somewhere, each of its pixels drawn as a
// square of scale by scale.
bool Shows(const RgbImage &shown, const RgbImage &picture, int scale)
{
    const auto matchesAt = [&](int left, int top) {
        for (int y = 0; y < picture.height * scale; ++y)
            for (int x = 0; x < picture.width * scale; ++x)
                if (shown.At(left + x, top + y) != picture.At(x / scale, y / scale))
                    return false;
        return true;
    };
    for (int top = 0; top + picture.height * scale <= shown.height; ++top)
        for (int left = 0; left + picture.width * scale <= shown.width; ++left)
            if (matchesAt(left, top))
                return true;
    return false;
}

// How many pixels of picture in compared, but those in skip (both in the
// picture's pixels), shown does not show from left, top, each as a square of
// scale by scale.
int Differences(const RgbImage &shown, const RgbImage &picture, int scale, int left, int top, const RECT &compared,
                const RECT &skip)
{
    int differences = 0;
    for (int y = compared.top; y < compared.bottom; ++y)
        for (int x = compared.left; x < compared.right; ++x)
            if (!::PtInRect(&skip, {x, y}))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        differences += shown.At(left + x * scale + dx, top + y * scale + dy) != picture.At(x, y);
    return differences;
}

class FormTest : public testing::Test {
protected:
    FormTest() { form.Show(); }

    HWND Edit(int k) const { return form.Row(k).edit; }

    // What Explorer hands a window that files are dropped on at a point of
    // its client area.
    static void Drop(HWND target, const std::wstring &path, POINT at = {})
    {
        const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
        auto *files = static_cast<DROPFILES *>(::GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->pt = at;
        files->fWide = TRUE;
        std::memcpy(reinterpret_cast<char *>(files) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
        ::GlobalUnlock(memory);
        ::SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    }

    // Handles the form's messages and the tooltip's timers until ready says yes.
    static bool Pump(const std::function<bool()> &ready)
    {
        return WaitUntil([&ready] {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            return ready();
        });
    }

    static HWND Tooltip()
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
        return tooltip;
    }

    // Rests the pointer on control until its tooltip shows, reads the
    // tooltip off the screen, and moves the pointer away until it closes.
    ShownTip Hover(HWND control) const
    {
        HWND tooltip = Tooltip();
        RECT place{};
        ::GetWindowRect(control, &place);
        ::SetCursorPos(place.left + 4, place.top + 4);
        ShownTip tip{};
        if (!tooltip || !Pump([tooltip] { return ::IsWindowVisible(tooltip) != FALSE; })) {
            ADD_FAILURE() << "no tooltip showed";
            return tip;
        }
        ::UpdateWindow(tooltip);
        tip.text = TextOf(tooltip);
        ::GetWindowRect(tooltip, &tip.place);
        tip.pixels = Screen(tip.place);

        RECT frame{};
        ::GetWindowRect(form.Handle(), &frame);
        ::SetCursorPos(frame.right + 40, frame.top);
        EXPECT_TRUE(Pump([tooltip] { return !::IsWindowVisible(tooltip); }));
        return tip;
    }

    // The screen's pixels in place, as the user sees them.
    static RgbImage Screen(const RECT &place)
    {
        RgbImage image{place.right - place.left, place.bottom - place.top, {}};
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC screen = ::GetDC(nullptr);
        HDC copy = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(copy, bitmap);
        ::BitBlt(copy, 0, 0, image.width, image.height, screen, place.left, place.top, SRCCOPY);
        ::SelectObject(copy, old);
        ::DeleteDC(copy);
        ::ReleaseDC(nullptr, screen);
        const auto *bgrx = static_cast<const std::uint8_t *>(bits);
        for (std::size_t i = 0; i < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height); ++i)
            image.pixels.insert(image.pixels.end(), {bgrx[4 * i + 2], bgrx[4 * i + 1], bgrx[4 * i]});
        ::DeleteObject(bitmap);
        return image;
    }

    // Opens control's context menu with the right button and reads its items
    // ("-" for a line, " (greyed)" after one that cannot be chosen), then
    // closes it with key.
    static std::vector<std::wstring> MenuOf(HWND control, WORD key)
    {
        std::vector<std::wstring> items;
        std::atomic<bool> done = false;
        // The menu's own loop runs in this thread until the menu closes.
        std::thread reader([&] {
            if (HWND menu = WaitForWindow(::GetCurrentProcessId(), L"#32768")) {
                auto *handle = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
                for (int i = 0; i < ::GetMenuItemCount(handle); ++i) {
                    const UINT state = ::GetMenuState(handle, static_cast<UINT>(i), MF_BYPOSITION);
                    wchar_t text[64] = {};
                    ::GetMenuStringW(handle, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                    items.push_back(state & MF_SEPARATOR                ? L"-"
                                    : state & (MF_GRAYED | MF_DISABLED) ? std::wstring(text) + L" (greyed)"
                                                                        : std::wstring(text));
                }
                PressKey(key);
            }
            done = true;
        });
        ClickAt(CentreOf(control), true);
        // done only once the menu's loop has ended: a check between messages.
        Pump([&done] { return done.load(); });
        reader.join();
        EXPECT_TRUE(WaitForNoWindow(::GetCurrentProcessId(), L"#32768"));
        return items;
    }

    TempDir dir;
    platform::Application application{"Tolvane Editor", IconId};
    GameImage image;
    TForm1 form{application, image};
};

TEST_F(FormTest, AFileDroppedOnAnyControlOfARowLandsInItsSlotAndTicksIt)
{
    // The system hands a drop to the control under the pointer where it is
    // enabled and takes files, and otherwise to the form below it, with the
    // point of the drop.
    const auto dropOn = [this](HWND control, const std::wstring &path) {
        if (::IsWindowEnabled(control) && (::GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
            Drop(control, path);
            return;
        }
        RECT place{};
        ::GetWindowRect(control, &place);
        POINT at{place.left + 3, place.top + 3};
        ::ScreenToClient(form.Handle(), &at);
        Drop(form.Handle(), path, at);
    };
    const auto checked = [this](int k) {
        return ::SendMessageW(form.Row(k).checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    EXPECT_TRUE(::GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    ::SendMessageW(form.Row(4).checkBox, BM_CLICK, 0, 0);
    const std::wstring file = L"C:\\levels\\dropped level.txt";
    const std::wstring other = L"C:\\levels\\other level.txt";
    const struct {
        HWND control;
        int k;
        std::wstring path;
    } drops[] = {
        {Edit(4), 4, file},
        {form.Row(4).checkBox, 4, other},
        {Edit(6), 6, file},
        {form.Row(7).checkBox, 7, file},
        {form.Row(8).button, 8, file},
    };
    for (const auto &[control, k, path] : drops) {
        SCOPED_TRACE(::GetDlgCtrlID(control));
        const bool enabled = ::IsWindowEnabled(control);
        dropOn(control, path);
        // An enabled control of a row takes the file itself.
        EXPECT_TRUE(!enabled || (::GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_ACCEPTFILES));
        EXPECT_TRUE(checked(k));
        // Ticked as a click ticks it: its handler enabled the row.
        EXPECT_TRUE(::IsWindowEnabled(Edit(k)));
        EXPECT_TRUE(::IsWindowEnabled(form.Row(k).button));
        EXPECT_EQ(TextOf(Edit(k)), path);
    }
    EXPECT_EQ(TextOf(Edit(3)), L"");
    EXPECT_EQ(TextOf(Edit(5)), L"");

    // Two files off a path box are no path for a slot, and no place outside
    // the rows takes two.
    dropOn(form.Row(9).checkBox, file + L'\0' + other);
    dropOn(form.Label2, file + L'\0' + other);
    dropOn(form.Button11, file + L'\0' + other);
    EXPECT_FALSE(checked(9));
    EXPECT_EQ(TextOf(Edit(9)), L"");

    // Two for a path box that holds one replace it with the first of them
    // and fill the next slot with the second.
    dropOn(Edit(4), std::wstring(L"C:\\levels\\second.txt") + L'\0' + L"C:\\levels\\first.txt");
    EXPECT_EQ(TextOf(Edit(4)), L"C:\\levels\\first.txt");
    EXPECT_TRUE(checked(5));
    EXPECT_EQ(TextOf(Edit(5)), L"C:\\levels\\second.txt");
}

TEST_F(FormTest, SeveralFilesOnAPathBoxFillItsSlotAndTheNextOrSayThatTheyDoNotFit)
{
    const auto onForm = [this](HWND control) {
        RECT place{};
        ::GetWindowRect(control, &place);
        POINT at{place.left + 3, place.top + 3};
        ::ScreenToClient(form.Handle(), &at);
        return at;
    };
    const std::wstring one = dir / L"level1.txt";
    const std::wstring two = dir / L"Level2.txt";
    const std::wstring ten = dir / L"level10.txt";
    // Slot 8's path box is disabled: the system hands the drop to the form.
    Drop(form.Handle(), ten + L'\0' + one + L'\0' + two, onForm(Edit(8)));
    const std::wstring inOrder[] = {one, two, ten};
    for (int k = 8; k <= LevelCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(::SendMessageW(form.Row(k).checkBox, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(::IsWindowEnabled(Edit(k)));
        EXPECT_EQ(TextOf(Edit(k)), inOrder[k - 8]);
    }

    // The error box is modal in this thread; another reads and closes it.
    // The quit that the form of an earlier test posted as it closed would
    // end the box's loop at once.
    MSG quit{};
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    std::wstring said;
    std::thread reader([this, &said] {
        HWND box = WaitForWindow(::GetCurrentProcessId(), L"#32770", form.Handle());
        if (!box)
            return;
        WaitUntil([box, &said] {
            said.clear();
            for (HWND child : ChildrenOf(box))
                if (ClassOf(child) == L"Static")
                    said += TextOf(child);
            return !said.empty();
        });
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Drop(Edit(9), ten + L'\0' + one + L'\0' + two);
    reader.join();
    EXPECT_EQ(said, L"3 level files do not fit from level 09 on.\n\nLevels 09 to 10 take 2 files; drop fewer, or "
                    L"drop them on an earlier level. Nothing was changed.");
    EXPECT_EQ(TextOf(Edit(9)), two);
    EXPECT_EQ(TextOf(Edit(10)), ten);
}

TEST_F(FormTest, AGameFileOrAPatchDroppedOffThePathBoxesIsTheBaseOfTheTooltipsAndSaves)
{
    const std::wstring build = HostPath(TOLVANE_BUILD_EXE);
    const std::wstring level = dir / L"level.txt";
    WriteFile(level, LevelText(TestGrid()));
    const std::wstring castle = dir / L"castle.fxe";
    const std::wstring patch = dir / L"a.ips";
    ASSERT_EQ(RunProgram(build, {L"-l", L"5=" + level, L"-o", castle}).exitCode, 0U);
    ASSERT_EQ(RunProgram(build, {L"--from", castle, L"-l", L"6=" + level, L"-p", patch}).exitCode, 0U);
    ASSERT_EQ(RunProgram(build, {L"--from", castle, L"--apply", patch, L"-o", dir / L"built.fxe"}).exitCode, 0U);

    Drop(form.Handle(), castle);
    EXPECT_EQ(image.Bytes(), ReadFile(castle));
    EXPECT_EQ(Hover(Edit(4)).text, L"Level 04\r\nThe level in castle.fxe");
    // On a check box, which a level file would tick.
    Drop(form.Row(2).checkBox, patch);
    EXPECT_EQ(::SendMessageW(form.Row(2).checkBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(image.Bytes(), ReadFile(dir / L"built.fxe"));
    const ShownTip tip = Hover(Edit(6));
    EXPECT_EQ(tip.text, L"Level 06\r\nThe level in castle.fxe after a.ips");
    EXPECT_TRUE(Shows(tip.pixels, LevelPicture(TestGrid()), 1));
}

TEST_F(FormTest, HoveringASlotShowsThePictureOfItsLevel)
{
    const LevelGrid grid = TestGrid();
    const std::wstring level = dir / L"level.txt";
    WriteFile(level, LevelText(grid));
    ::SendMessageW(form.Row(3).checkBox, BM_CLICK, 0, 0);
    ::SetWindowTextW(Edit(3), level.c_str());
    const RgbImage picture = LevelPicture(grid);

    for (HWND control : {Edit(3), form.Row(3).checkBox}) {
        const ShownTip tip = Hover(control);
        EXPECT_NE(tip.text.find(L"Level 03\r\n" + level), std::wstring::npos) << tip.text;
        EXPECT_TRUE(Shows(tip.pixels, picture, 1));
    }

    // Read afresh at each hover: a file that a save would fail on shows the
    // error box's texts, and no picture.
    WriteFile(level, "{\r\n1, 2, 3\r\n}\r\n");
    const ShownTip failed = Hover(Edit(3));
    EXPECT_NE(failed.text.find(L"Read beyond end of file."), std::wstring::npos) << failed.text;
    EXPECT_NE(failed.text.find(L"The file ends after 3 of the 280 values."), std::wstring::npos) << failed.text;
    EXPECT_LT(failed.pixels.height, picture.height);
    EXPECT_EQ(dir.Names(), std::vector<std::wstring>{L"level.txt"});
}

TEST_F(FormTest, HoveringAnUntickedSlotShowsTheLevelInItsEntry)
{
    // Its path box is disabled, and the file it names is not read.
    const std::wstring level = dir / L"level.txt";
    WriteFile(level, LevelText(TestGrid()));
    ::SetWindowTextW(Edit(5), level.c_str());
    ASSERT_FALSE(::IsWindowEnabled(Edit(5)));

    const ShownTip tip = Hover(Edit(5));
    EXPECT_EQ(tip.text, L"Level 05\r\nThe built-in level");
    EXPECT_TRUE(Shows(tip.pixels, LevelPicture(GameImage().Level(5)), 1));
}

TEST_F(FormTest, TooltipWrapsALongPathWithinTheScreen)
{
    const std::wstring path = dir / (std::wstring(300, L'x') + L".txt");
    ::SendMessageW(form.Row(3).checkBox, BM_CLICK, 0, 0);
    ::SetWindowTextW(Edit(3), path.c_str());

    const ShownTip tip = Hover(Edit(3));
    EXPECT_NE(tip.text.find(L"Level 03\r\n" + path + L"\r\nFile not found."), std::wstring::npos) << tip.text;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(tip.place.left, work.left);
    EXPECT_LE(tip.place.right, work.right);
    // Wrapped to a measure that reads, not stretched across the screen, and
    // by the pointer, which rests on the path box.
    EXPECT_LE(tip.place.right - tip.place.left, (work.right - work.left) / 2);
    RECT edit{};
    ::GetWindowRect(Edit(3), &edit);
    EXPECT_EQ(tip.place.left, edit.left + 4);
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

    // The tooltip's picture is drawn at twice its size, each pixel a square.
    EXPECT_TRUE(Shows(Hover(Edit(3)).pixels, LevelPicture(GameImage().Level(3)), 2));
}

// An older Windows played through the look-up of the system's functions:
// it finds only those that the Windows played has, fakes that tell they
// were called.
struct PlayedWindows {
    const char *name;
    bool dpiForWindow;
    bool dpiForMonitor;
    bool frameForDpi;
    // What WindowDpi answers; 0 for the system's pixels per inch.
    UINT dpi;
};

const PlayedWindows *played = nullptr;
std::vector<std::string> asked;

UINT WINAPI FakeDpiForWindow(HWND)
{
    return 120;
}

HRESULT WINAPI FakeDpiForMonitor(HMONITOR, int, UINT *x, UINT *y)
{
    *x = *y = 144;
    return S_OK;
}

// A frame of dpi pixels on every side, which no real one is.
BOOL WINAPI FakeFrameForDpi(RECT *rect, DWORD, BOOL, DWORD, UINT dpi)
{
    const int side = static_cast<int>(dpi);
    *rect = {rect->left - side, rect->top - side, rect->right + side, rect->bottom + side};
    return TRUE;
}

template <class Function>
FARPROC Found(Function function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

FARPROC PlayedLookup(const wchar_t *, const char *name)
{
    asked.emplace_back(name);
    const std::string_view wanted = name;
    if (wanted == "GetDpiForWindow" && played->dpiForWindow)
        return Found(FakeDpiForWindow);
    if (wanted == "GetDpiForMonitor" && played->dpiForMonitor)
        return Found(FakeDpiForMonitor);
    if (wanted == "AdjustWindowRectExForDpi" && played->frameForDpi)
        return Found(FakeFrameForDpi);
    return nullptr;
}

// Plays windows from construction to the end of scope.
class Playing {
public:
    explicit Playing(const PlayedWindows &windows) : replaced_(platform::SetSystemFunctionLookup(PlayedLookup))
    {
        played = &windows;
        asked.clear();
    }
    ~Playing() { platform::SetSystemFunctionLookup(replaced_); }
    Playing(const Playing &) = delete;
    Playing &operator=(const Playing &) = delete;

private:
    platform::SystemFunctionLookup replaced_;
};

UINT SystemDpi()
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

bool Asked(const char *name)
{
    return std::find(asked.begin(), asked.end(), name) != asked.end();
}

constexpr PlayedWindows Windows7{"Windows7", false, false, false, 0};

class OlderWindowsTest : public testing::TestWithParam<PlayedWindows> {};

TEST_P(OlderWindowsTest, PixelsPerInchAndFrameComeFromWhatThatWindowsHas)
{
    const PlayedWindows &windows = GetParam();
    const Playing playing(windows);
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::WindowDpi(window), windows.dpi ? windows.dpi : SystemDpi());
    ::DestroyWindow(window);

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT system{0, 0, 266, 313};
    ::AdjustWindowRectEx(&system, style, FALSE, WS_EX_TOOLWINDOW);
    const RECT frame = platform::FrameForClient({0, 0, 266, 313}, style, WS_EX_TOOLWINDOW, 192);
    const RECT expected = windows.frameForDpi ? RECT{-192, -192, 266 + 192, 313 + 192} : system;
    EXPECT_TRUE(::EqualRect(&frame, &expected))
        << frame.left << "," << frame.top << " " << frame.right << "," << frame.bottom;
    // Each older call is asked for only where the newer one is missing.
    EXPECT_TRUE(Asked("GetDpiForWindow"));
    EXPECT_EQ(Asked("GetDpiForMonitor"), !windows.dpiForWindow);
    EXPECT_TRUE(Asked("AdjustWindowRectExForDpi"));
}

std::string PlayedName(const testing::TestParamInfo<PlayedWindows> &windows)
{
    return windows.param.name;
}

INSTANTIATE_TEST_SUITE_P(Played, OlderWindowsTest,
                         testing::Values(PlayedWindows{"Windows10", true, true, true, 120},
                                         PlayedWindows{"Windows8Point1", false, true, false, 144}, Windows7),
                         PlayedName);

TEST(OlderWindowsFormTest, WithoutTheCallsOfLaterWindowsTheFormIsScaledAndItsClientAreaExact)
{
    const Playing playing(Windows7);
    platform::Application application{"Tolvane Editor", IconId};
    GameImage image;
    TForm1 form{application, image};
    form.Show();
    const auto scaled = [](int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), 96); };
    const auto expectLaidOutFor = [&form, &scaled](UINT dpi) {
        RECT client{};
        ::GetClientRect(form.Handle(), &client);
        EXPECT_EQ(client.right, scaled(266, dpi));
        EXPECT_EQ(client.bottom, scaled(313, dpi));
        RECT edit{};
        ::GetWindowRect(form.Row(3).edit, &edit);
        ::MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT *>(&edit), 2);
        EXPECT_EQ(edit.left, scaled(48, dpi));
        EXPECT_EQ(edit.right - edit.left, scaled(160, dpi));
    };
    expectLaidOutFor(SystemDpi());

    // A move to a monitor of 192 pixels per inch, which Windows 8.1 tells a
    // program that looks at each monitor; the frame is still the system's.
    RECT frame{};
    ::GetWindowRect(form.Handle(), &frame);
    const RECT suggested{frame.left, frame.top, frame.left + 600, frame.top + 700};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    expectLaidOutFor(192);
    EXPECT_TRUE(Asked("GetDpiForWindow"));
    EXPECT_TRUE(Asked("AdjustWindowRectExForDpi"));
}

struct MenuCase {
    const char *name;
    int k;
    bool ticked;
    SlotControl control;
    std::vector<std::wstring> items;
};

const MenuCase MenuCases[] = {
    {"CheckBox", 3, false, SlotControl::CheckBox, {L"&Edit level 03\u2026"}},
    {"OpenButton", 4, true, SlotControl::Button, {L"&Edit level 04\u2026"}},
    {"DisabledOpenButton", 4, false, SlotControl::Button, {L"&Edit level 04\u2026"}},
    {"PathBoxWithTwoOfItsCharactersSelected",
     3,
     true,
     SlotControl::Edit,
     {L"&Edit level 03\u2026", L"-", L"&Undo (greyed)", L"-", L"Cu&t", L"&Copy", L"&Paste", L"&Delete", L"-",
      L"Select &All"}},
    {"DisabledPathBox",
     5,
     false,
     SlotControl::Edit,
     {L"&Edit level 05\u2026", L"-", L"&Undo (greyed)", L"-", L"Cu&t (greyed)", L"&Copy (greyed)", L"&Paste (greyed)",
      L"&Delete (greyed)", L"-", L"Select &All (greyed)"}},
};

class ContextMenuTest : public FormTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(ContextMenuTest, FirstItemEditsTheLevelAndAPathBoxKeepsItsOwn)
{
    const MenuCase &menu = GetParam();
    if (menu.ticked)
        ::SendMessageW(form.Row(menu.k).checkBox, BM_CLICK, 0, 0);
    ::SetWindowTextW(Edit(menu.k), L"abc");
    ::SendMessageW(Edit(menu.k), EM_SETSEL, 1, 3);
    platform::SetClipboardText(form.Handle(), "def");
    ASSERT_TRUE(BringToFront(form.Handle()));

    const HWND control = form.Row(menu.k).control(menu.control);
    EXPECT_EQ(MenuOf(control, VK_ESCAPE), menu.items);
    EXPECT_EQ(form.LevelWindow(menu.k), nullptr);
    // Its accelerator opens the level window, owned by the form.
    EXPECT_EQ(MenuOf(control, layout::EditLevelAccelerator), menu.items);
    ASSERT_NE(form.LevelWindow(menu.k), nullptr);
    EXPECT_EQ(::GetWindow(form.LevelWindow(menu.k)->Handle(), GW_OWNER), form.Handle());
    EXPECT_EQ(TextOf(Edit(menu.k)), L"abc");
}

INSTANTIATE_TEST_SUITE_P(Rows, ContextMenuTest, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<MenuCase> &row) { return std::string(row.param.name); });

TEST_F(FormTest, LevelWindowsFileMenuOffersExportBesideSaving)
{
    form.EditLevel(3);
    ASSERT_NE(form.LevelWindow(3), nullptr);
    HMENU file = ::GetSubMenu(::GetMenu(form.LevelWindow(3)->Handle()), 0);
    std::vector<std::wstring> items;
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
        wchar_t text[64] = {};
        ::GetMenuStringW(file, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        items.emplace_back(text);
    }
    EXPECT_EQ(items,
              (std::vector<std::wstring>{L"&Save\tCtrl+S", L"Save &as\u2026\tCtrl+Shift+S", L"&Export\u2026\tCtrl+E",
                                         L"&Load a level file\u2026\tCtrl+O", L"&Close\tCtrl+W"}));
}

TEST_F(FormTest, LevelWindowDrawsTheGridSharpAndScalesWithItsMonitor)
{
    // The pointer away from both windows, where it shows no tooltip.
    ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    form.EditLevel(3);
    ASSERT_NE(form.LevelWindow(3), nullptr);
    const HWND level = form.LevelWindow(3)->Handle();
    const HWND grid = ::GetDlgItem(level, GridId);
    const RgbImage picture = LevelPicture(GameImage().Level(3));

    const auto fit = [grid](int dpi) {
        RECT client{};
        ::GetClientRect(grid, &client);
        return layout::FitTiles(client.right, client.bottom, LevelRows, LevelColumns,
                                ::MulDiv(layout::RowNumbersWidth, dpi, 96),
                                ::MulDiv(layout::ColumnNumbersHeight, dpi, 96));
    };
    const auto shown = [grid] {
        Pump([] { return true; });
        ::UpdateWindow(grid);
        RECT place{};
        ::GetWindowRect(grid, &place);
        RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        ::IntersectRect(&place, &place, &screen);
        return Screen(place);
    };
    // The cursor's cell, at the top left, with the lines around it.
    const RECT cursor{0, 0, PictureCellPitch + 1, PictureCellPitch + 1};

    const layout::TilesFit opened = fit(96);
    EXPECT_EQ(opened.scale, layout::OpeningScale);
    const RgbImage before = shown();
    const RECT whole{0, 0, picture.width, picture.height};
    EXPECT_EQ(Differences(before, picture, opened.scale, opened.left, opened.top, whole, cursor), 0);
    // The cursor's frame: black, then white inside it.
    EXPECT_EQ(before.At(opened.left, opened.top), layout::CursorOuter);
    EXPECT_EQ(before.At(opened.left + opened.scale, opened.top + opened.scale), layout::CursorInner);
    EXPECT_NE(picture.At(1, 1), layout::CursorInner);

    RECT frame{};
    ::GetWindowRect(level, &frame);
    const RECT suggested{0, 0, 2 * (frame.right - frame.left), 2 * (frame.bottom - frame.top)};
    ::SendMessageW(level, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(::GetDlgItem(level, StatusId), WM_GETFONT, 0, 0)), sizeof font,
                 &font);
    EXPECT_EQ(font.lfHeight, -22);
    RECT palette{};
    ::GetClientRect(::GetDlgItem(level, PaletteId), &palette);
    EXPECT_EQ(palette.right, 2 * (LevelColumns * PictureCellPitch + 1));
    EXPECT_EQ(palette.bottom, 2 * (2 * PictureCellPitch + 1));

    // Larger by a whole number again, as far as the screen shows it.
    const layout::TilesFit scaled = fit(192);
    EXPECT_GT(scaled.scale, opened.scale);
    const RgbImage after = shown();
    const RECT seen{0, 0, std::min(picture.width, (after.width - scaled.left) / scaled.scale),
                    std::min(picture.height, (after.height - scaled.top) / scaled.scale)};
    EXPECT_GT(seen.bottom, PictureCellPitch * 4);
    EXPECT_EQ(Differences(after, picture, scaled.scale, scaled.left, scaled.top, seen, cursor), 0);
}

} // namespace
} // namespace tolvane::win32::test
