#include "game/game_image.h"
#include "game/level_picture.h"
#include "game/level_reader.h"
#include "platform/win32/dpi.h"
#include "platform/win32/unicode.h"
#include "tests/win32/driver.h"
#include "ui/win32/control_ids.h"
#include "ui/window_layout.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <filesystem>
#include <ios>
#include <string>
#include <vector>

// tolvane-editor.exe's level windows driven from outside as a user drives
// them: the slot's context menu opened with the mouse or the keyboard, cells
// painted with the mouse and codes typed, all through the system's input
// queue; what a window shows read back with the system's messages, and what
// it saved from the files.

namespace tolvane::win32::test {
namespace {

const std::wstring EditorProgram = HostPath(TOLVANE_EDITOR_EXE);
const std::wstring BuildProgram = HostPath(TOLVANE_BUILD_EXE);
constexpr wchar_t MenuClass[] = L"#32768";

std::string Narrow(const std::wstring &text)
{
    return platform::ToUtf8(text);
}

bool Ticked(HWND checkBox)
{
    return ::SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int Scaled(int pixels, HWND window)
{
    return ::MulDiv(pixels, static_cast<int>(platform::WindowDpi(window)), USER_DEFAULT_SCREEN_DPI);
}

// A level window of the editor's, its parts found by their identifiers.
struct LevelWindow {
    HWND window;

    HWND Part(int id) const { return ::GetDlgItem(window, id); }
    HWND Grid() const { return Part(GridId); }
    std::string Caption() const { return Narrow(TextOf(window)); }
    // What a screen reader is told of the cursor's cell.
    std::string Cursor() const { return Narrow(TextOf(Grid())); }
    std::string Status() const { return Narrow(TextOf(Part(StatusId))); }

    // The middle of a cell of the grid on the screen, where the grid draws
    // it as the layout says.
    POINT Cell(int r, int c) const
    {
        RECT client{};
        ::GetClientRect(Grid(), &client);
        const layout::TilesFit fit =
            layout::FitTiles(client.right, client.bottom, LevelRows, LevelColumns,
                             Scaled(layout::RowNumbersWidth, Grid()), Scaled(layout::ColumnNumbersHeight, Grid()));
        const layout::Place place = layout::CellPlace(fit, r, c);
        return CentreOf(Grid(), {place.left, place.top, place.left + place.width, place.top + place.height});
    }
    // The middle of a code of the palette on the screen.
    POINT Code(int code) const
    {
        RECT client{};
        ::GetClientRect(Part(PaletteId), &client);
        const int scale = client.right / (layout::PaletteColumns * PictureCellPitch);
        const layout::Place place =
            layout::CellPlace({scale, 0, 0}, code / layout::PaletteColumns, code % layout::PaletteColumns);
        return CentreOf(Part(PaletteId), {place.left, place.top, place.left + place.width, place.top + place.height});
    }
};

// What a question box shows.
struct Question {
    std::string text;
    std::vector<std::string> answers;
    std::vector<int> ids;
};

Question Read(const Modal &box)
{
    Question question;
    for (HWND child : ChildrenOf(box.window())) {
        if (!::IsWindowVisible(child))
            continue;
        if (ClassOf(child) == L"Button") {
            question.answers.push_back(Narrow(TextOf(child)));
            question.ids.push_back(::GetDlgCtrlID(child));
        } else if (ClassOf(child) == L"Static" && !TextOf(child).empty()) {
            question.text = Narrow(TextOf(child));
        }
    }
    return question;
}

std::wstring Clipboard()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t *>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

void SetClipboard(const std::wstring &text)
{
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t *>(::GlobalLock(memory)));
    ::GlobalUnlock(memory);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

LevelGrid GridOfFile(const std::wstring &path)
{
    const Bytes bytes = ReadFile(path);
    return ParseLevelText(bytes);
}

class LevelWindowTest : public testing::Test {
protected:
    LevelWindowTest() : form(WaitForWindow(editor.id(), FormClass)) {}

    void SetUp() override
    {
        ASSERT_NE(form, nullptr) << "the editor shows no window";
        ASSERT_TRUE(BringToFront(form));
    }

    // A window that is not found may have gone with the whole program.
    void TearDown() override
    {
        if (HasFailure() && editor.ExitCode() != STILL_ACTIVE)
            ADD_FAILURE() << "the editor ended on its own, with exit code 0x" << std::hex << editor.ExitCode();
    }

    HWND CheckBox(int k) const { return ::GetDlgItem(form, ControlId(layout::SlotControl::CheckBox, k)); }
    HWND Edit(int k) const { return ::GetDlgItem(form, ControlId(layout::SlotControl::Edit, k)); }

    // Chooses "Edit level" from the context menu that is open, with its
    // accelerator, and finds the level window that it shows.
    LevelWindow ChooseEdit() const
    {
        if (!WaitForWindow(editor.id(), MenuClass)) {
            ADD_FAILURE() << "no context menu";
            return {nullptr};
        }
        PressKey(layout::EditLevelAccelerator);
        const LevelWindow level{WaitForWindow(editor.id(), LevelWindowClass, form)};
        // Its keys go where the focus is, which is the window in front.
        EXPECT_TRUE(level.window && WaitUntil([&] { return ::GetForegroundWindow() == level.window; }));
        return level;
    }
    // Opens the level window of control's slot from the menu of the right
    // button.
    LevelWindow OpenWithMouse(HWND control) const
    {
        BringToFront(form);
        ClickAt(CentreOf(control), true);
        return ChooseEdit();
    }

    // Answers the question that the window asks on closing.
    void Answer(HWND owner, const char *answer) const
    {
        const Modal box(WaitForWindow(editor.id(), DialogClass, owner));
        ASSERT_NE(box.window(), nullptr) << "no question";
        const Question question = Read(box);
        const auto chosen = std::find(question.answers.begin(), question.answers.end(), answer);
        ASSERT_NE(chosen, question.answers.end());
        EXPECT_TRUE(box.Click(question.ids[static_cast<std::size_t>(chosen - question.answers.begin())]));
    }

    bool WaitForCursor(const LevelWindow &level, const std::string &text) const
    {
        const bool reached = WaitUntil([&] { return level.Cursor() == text; });
        EXPECT_EQ(level.Cursor(), text);
        return reached;
    }

    TempDir dir;
    Process editor{EditorProgram};
    HWND form;
    const GameImage image;
};

TEST_F(LevelWindowTest, MakesALevelWithTheMouseAndTheKeysAndThenPlacesIt)
{
    const LevelWindow level = OpenWithMouse(CheckBox(3));
    ASSERT_NE(level.window, nullptr);
    EXPECT_EQ(level.Caption(), "Level 03 — Tolvane Editor");
    EXPECT_EQ(ClassOf(level.window), LevelWindowClass);
    EXPECT_EQ(::GetWindowLongW(level.window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_EQ(level.Cursor(), "Row 1, column 1: " + std::to_string(image.Level(3)[0]));

    // Edit again brings the same window to the front.
    ::SetForegroundWindow(form);
    EXPECT_EQ(OpenWithMouse(CheckBox(3)).window, level.window);

    // The tools by their keys, shown on their buttons; the brush from the
    // palette, and then a drag along the first row that skips a cell between
    // two moves.
    EXPECT_EQ(TextOf(level.Part(PaletteId)), L"Palette");
    const auto checked = [&](layout::LevelTool tool) {
        return ::SendMessageW(level.Part(ToolBarId), TB_ISBUTTONCHECKED, static_cast<WPARAM>(ToolId(tool)), 0) != 0;
    };
    EXPECT_TRUE(checked(layout::LevelTool::Pencil));
    PressKey('F');
    EXPECT_TRUE(WaitUntil([&] { return checked(layout::LevelTool::Fill); }));
    EXPECT_FALSE(checked(layout::LevelTool::Pencil));
    PressKey('B');
    EXPECT_TRUE(WaitUntil([&] { return checked(layout::LevelTool::Pencil); }));
    ClickAt(level.Cell(13, 19), true);
    const std::wstring picked = L"Brush: " + std::to_wstring(image.Level(3)[CellIndex(13, 19)]);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(level.Part(BrushId)) == picked; })) << TextOf(level.Part(BrushId));
    ClickAt(level.Code(39));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(level.Part(BrushId)) == L"Brush: 39"; }));
    DragAlong({level.Cell(0, 0), level.Cell(0, 1), level.Cell(0, 3)});
    EXPECT_TRUE(WaitUntil([&] { return level.Status() == "Row 1, column 4: 39"; })) << level.Status();
    EXPECT_TRUE(WaitUntil([&] { return level.Caption() == "*Level 03 — Tolvane Editor"; })) << level.Caption();

    // The second row typed as the level file has it, with each commit key.
    PressKey(VK_DOWN);
    PressKey(VK_HOME);
    TypeText(L"39,2,3,0,7 255,1,10,11,12,13,14,15,16,17,18,19,20,21");
    PressKey(VK_TAB);
    TypeText(L"22");
    PressKey(VK_RETURN);
    WaitForCursor(level, "Row 3, column 1: " + std::to_string(image.Level(3)[CellIndex(2, 0)]));
    // A code above 255 stays to be edited; the one put in its place is then
    // undone, and the cursor stays where typing left it.
    TypeText(L"300,");
    EXPECT_TRUE(WaitUntil([&] { return level.Status().ends_with("Typing 300"); })) << level.Status();
    PressKey(VK_BACK);
    PressKey(VK_RETURN);
    WaitForCursor(level, "Row 3, column 2: " + std::to_string(image.Level(3)[CellIndex(2, 1)]));
    PressKey('Z', true);
    PressKey(VK_LEFT);
    WaitForCursor(level, "Row 3, column 1: " + std::to_string(image.Level(3)[CellIndex(2, 0)]));

    // The clipboard holds text both ways: two cells copied, three pasted.
    PressKey(VK_RIGHT, false, true);
    PressKey('C', true);
    const std::wstring copied =
        std::to_wstring(image.Level(3)[CellIndex(2, 0)]) + L", " + std::to_wstring(image.Level(3)[CellIndex(2, 1)]);
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == copied; })) << Clipboard();
    SetClipboard(L"7, 8\r\n9");
    PressKey(VK_DOWN);
    PressKey('V', true);
    WaitForCursor(level, "Row 4, column 2: 7");

    // What a screen reader asks of the grid is its cursor's cell.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible *accessible = nullptr;
    // The import library's IID_IAccessible is the address of the DLL's,
    // not the identifier.
    ASSERT_HRESULT_SUCCEEDED(::AccessibleObjectFromWindow(
        level.Grid(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void **>(&accessible)));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_HRESULT_SUCCEEDED(accessible->get_accName(self, &name));
    EXPECT_EQ(Narrow(name ? name : L""), level.Cursor());
    ::SysFreeString(name);
    accessible->Release();
    ::CoUninitialize();

    // Saving an untitled level asks where, offering its own name; the slot
    // then takes the file, ticked as a click ticks it.
    PressKey('S', true);
    const Modal save(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(save.window(), nullptr);
    EXPECT_EQ(save.FileName(), L"level03.txt");
    const std::wstring castle = dir / L"castle.txt";
    EXPECT_TRUE(save.Confirm(castle));
    EXPECT_TRUE(WaitUntil([&] { return level.Caption() == "Level 03 — castle.txt — Tolvane Editor"; }))
        << level.Caption();
    EXPECT_EQ(TextOf(Edit(3)), castle);
    EXPECT_TRUE(Ticked(CheckBox(3)));
    EXPECT_TRUE(::IsWindowEnabled(Edit(3)));

    LevelGrid expected = image.Level(3);
    for (int c = 0; c < 4; ++c)
        expected[CellIndex(0, c)] = 39;
    const int typed[] = {39, 2, 3, 0, 7, 255, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    for (int c = 0; c < LevelColumns; ++c)
        expected[CellIndex(1, c)] = static_cast<std::uint8_t>(typed[c]);
    expected[CellIndex(3, 1)] = 7;
    expected[CellIndex(3, 2)] = 8;
    expected[CellIndex(4, 1)] = 9;
    EXPECT_EQ(GridOfFile(castle), expected);

    // The main window's Save as places the level from its file.
    ::PostMessageW(::GetDlgItem(form, SaveAsId), BM_CLICK, 0, 0);
    const Modal game(WaitForWindow(editor.id(), DialogClass, form));
    ASSERT_NE(game.window(), nullptr);
    EXPECT_TRUE(game.Confirm(dir / L"out.fxe"));
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir / L"out.fxe").size() == GameImageSize; }));
    const Outcome built = RunProgram(BuildProgram, {L"-l", L"3=" + castle, L"-o", dir / L"built.fxe"});
    ASSERT_EQ(built.exitCode, 0U) << built.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), ReadFile(dir / L"built.fxe"));
}

TEST_F(LevelWindowTest, AnUntouchedLevelSavesAsTheLinuxBuildExportsIt)
{
    // From the keyboard: the menu of the check box with the focus, a click
    // having ticked it and another unticked it again.
    ClickAt(CentreOf(CheckBox(5)));
    ClickAt(CentreOf(CheckBox(5)));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(editor.threadId()) == CheckBox(5) && !Ticked(CheckBox(5)); }));
    PressKey(VK_F10, false, true);
    const LevelWindow level = ChooseEdit();
    ASSERT_NE(level.window, nullptr);
    EXPECT_EQ(level.Caption(), "Level 05 — Tolvane Editor");

    PressKey('S', true);
    const Modal save(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(save.window(), nullptr);
    EXPECT_EQ(save.FileName(), L"level05.txt");
    EXPECT_TRUE(save.Confirm(dir / L"level05.txt"));
    EXPECT_TRUE(WaitUntil([&] { return Ticked(CheckBox(5)); }));
    EXPECT_EQ(ReadFile(dir / L"level05.txt"), ReadFile(HostPath(TOLVANE_LINUX_REFERENCE "/level-5.txt")));
    // The slot ticked as a click ticks it, but the keys stay the level
    // window's.
    EXPECT_EQ(::GetForegroundWindow(), level.window);

    // Exported by the ending of the name, as tolvane-build exports it; the
    // window and the slot stay as they were.
    PressKey('E', true);
    const Modal exported(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(exported.window(), nullptr);
    EXPECT_EQ(exported.FileName(), L"level05.txt");
    EXPECT_EQ(exported.Types(), (std::vector<std::wstring>{L"*.txt", L"*.csv", L"*.tmx", L"*.png", L"*.*"}));
    // The type chosen to match the name, as Wine's dialog adds the chosen
    // type's ending to a name that ends otherwise.
    exported.ChooseType(1);
    EXPECT_TRUE(exported.Confirm(dir / L"five.csv"));
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(dir / L"five.csv").empty(); }));
    const Outcome built = RunProgram(BuildProgram, {L"-e", L"5", L"-o", dir / L"built.csv"});
    ASSERT_EQ(built.exitCode, 0U) << built.err;
    EXPECT_EQ(ReadFile(dir / L"five.csv"), ReadFile(dir / L"built.csv"));
    EXPECT_EQ(level.Caption(), "Level 05 — level05.txt — Tolvane Editor");
    EXPECT_EQ(TextOf(Edit(5)), dir / L"level05.txt");

    // Saved, nothing is asked when the main window closes.
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(editor.Wait(), 0U);
}

TEST_F(LevelWindowTest, OpensAFileWithItsWarningsAndAFileThatFailsNotAtAll)
{
    // From the context-menu key, on the path box with the focus.
    const std::wstring warned = dir / L"warned.txt";
    std::string text = "{\r\n300";
    for (std::size_t i = 1; i < LevelGridSize; ++i)
        text += ", 1";
    WriteFile(warned, text + "\r\n}\r\n");
    ::SendMessageW(CheckBox(4), BM_CLICK, 0, 0);
    SetText(Edit(4), warned);
    ClickAt(CentreOf(Edit(4)));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(editor.threadId()) == Edit(4); }));
    PressKey(VK_APPS);
    const LevelWindow level = ChooseEdit();
    ASSERT_NE(level.window, nullptr);
    EXPECT_EQ(level.Caption(), "Level 04 — warned.txt — Tolvane Editor");
    EXPECT_EQ(level.Cursor(), "Row 1, column 1: 44");
    EXPECT_EQ(Narrow(TextOf(level.Part(NotesId))), "Line 2, column 1: 300 is above 255 and is read as 44.");
    EXPECT_TRUE(::IsWindowVisible(level.Part(NotesId)));

    // A file that ends too soon shows the error box and opens nothing.
    const std::wstring shortFile = dir / L"short.txt";
    WriteFile(shortFile, "{\r\n1, 2, 3\r\n}\r\n");
    ::SendMessageW(CheckBox(6), BM_CLICK, 0, 0);
    SetText(Edit(6), shortFile);
    BringToFront(form);
    ClickAt(CentreOf(CheckBox(6)), true);
    ASSERT_NE(WaitForWindow(editor.id(), MenuClass), nullptr);
    PressKey(layout::EditLevelAccelerator);
    const Modal box(WaitForWindow(editor.id(), DialogClass, form));
    ASSERT_NE(box.window(), nullptr);
    EXPECT_EQ(Narrow(TextOf(box.window())), "Tolvane Editor");
    EXPECT_EQ(Read(box).text, Narrow(L"Read beyond end of file.\n\nLevel file for level 06:\n" + shortFile +
                                     L"\nThe file ends after 3 of the 280 values."));
    EXPECT_TRUE(box.Click(IDOK));
    // The only level window is still level 4's.
    EXPECT_EQ(WaitForWindow(editor.id(), LevelWindowClass, form), level.window);

    // A save that fails shows the error box over the level window, which
    // stays changed.
    BringToFront(level.window);
    TypeText(L"1,");
    PressKey('S', true, true);
    const Modal save(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(save.window(), nullptr);
    EXPECT_EQ(save.FileName(), warned);
    const std::wstring nowhere = dir / L"nowhere\\four.txt";
    EXPECT_TRUE(save.Confirm(nowhere));
    const Modal failed(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(failed.window(), nullptr);
    EXPECT_EQ(Read(failed).text, Narrow(L"Invalid file name.\n\nLevel file for level 04:\n" + nowhere +
                                        L"\nThe folder " + dir / L"nowhere" + L" does not exist."));
    EXPECT_TRUE(failed.Click(IDOK));
    EXPECT_EQ(level.Caption(), "*Level 04 — warned.txt — Tolvane Editor");
    EXPECT_EQ(TextOf(Edit(4)), warned);

    // Ctrl+O puts another file's grid in; the window still saves to its own.
    const std::wstring nines = dir / L"nines.txt";
    std::string grid = "{";
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        grid += " 9";
    WriteFile(nines, grid);
    BringToFront(level.window);
    PressKey('O', true);
    const Modal open(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(open.window(), nullptr);
    EXPECT_TRUE(open.Confirm(nines));
    WaitForCursor(level, "Row 1, column 2: 9");
    EXPECT_FALSE(::IsWindowVisible(level.Part(NotesId)));
    EXPECT_TRUE(WaitUntil([&] { return level.Caption() == "*Level 04 — warned.txt — Tolvane Editor"; }))
        << level.Caption();
}

TEST_F(LevelWindowTest, ClosingAsksOnlyWhileALevelHasChanged)
{
    // Ticked with a file that is not there yet: the level in the game, to
    // be saved there.
    const std::wstring path = dir / L"two.txt";
    ::SendMessageW(CheckBox(2), BM_CLICK, 0, 0);
    SetText(Edit(2), path);
    LevelWindow level = OpenWithMouse(Edit(2));
    ASSERT_NE(level.window, nullptr);
    EXPECT_EQ(level.Caption(), "Level 02 — two.txt — Tolvane Editor");

    TypeText(L"5,");
    EXPECT_TRUE(WaitUntil([&] { return level.Caption() == "*Level 02 — two.txt — Tolvane Editor"; }));
    PressKey('W', true);
    const Modal box(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(box.window(), nullptr);
    const Question question = Read(box);
    EXPECT_EQ(question.text, "Save changes to level 02?");
    EXPECT_EQ(question.answers, (std::vector<std::string>{"Save", "Don't save", "Cancel"}));
    EXPECT_EQ(Narrow(TextOf(box.window())), "Tolvane Editor");
    EXPECT_FALSE(::IsWindowEnabled(level.window));
    EXPECT_TRUE(box.Cancel());
    EXPECT_TRUE(::IsWindow(level.window));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Undone back to the saved state, the level is unchanged and closes
    // without a question; the main window too.
    BringToFront(level.window);
    PressKey('Z', true);
    EXPECT_TRUE(WaitUntil([&] { return level.Caption() == "Level 02 — two.txt — Tolvane Editor"; }));
    ::PostMessageW(level.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(level.window); }));

    // Changed again, the main window's closing asks, and saves as told.
    level = OpenWithMouse(CheckBox(2));
    ASSERT_NE(level.window, nullptr);
    TypeText(L"5,");
    EXPECT_TRUE(WaitUntil([&] { return level.Caption().starts_with("*"); }));
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    Answer(level.window, "Cancel");
    EXPECT_TRUE(::IsWindow(form));
    EXPECT_TRUE(::IsWindow(level.window));
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    Answer(level.window, "Save");
    EXPECT_EQ(editor.Wait(), 0U);
    LevelGrid expected = image.Level(2);
    expected[0] = 5;
    EXPECT_EQ(GridOfFile(path), expected);
}

TEST_F(LevelWindowTest, ClosingWaitsForTheDialogsItWouldCloseFromUnder)
{
    // Sent, not posted: handled, by the dialog's own loop, once they return.
    const auto close = [](HWND window, UINT message, WPARAM command) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, message, command, 0, SMTO_NORMAL, static_cast<UINT>(Patience.count()), &ignored);
    };
    // The level window's save dialog: the main window stays, and so does the
    // level window, until the dialog is done.
    const LevelWindow level = OpenWithMouse(CheckBox(7));
    ASSERT_NE(level.window, nullptr);
    PressKey('S', true);
    const Modal save(WaitForWindow(editor.id(), DialogClass, level.window));
    ASSERT_NE(save.window(), nullptr);
    close(form, WM_SYSCOMMAND, SC_CLOSE);
    close(level.window, WM_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(save.window()));
    EXPECT_TRUE(::IsWindow(level.window));
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_TRUE(save.Cancel());

    // The form's own save dialog.
    ::PostMessageW(::GetDlgItem(form, SaveAsId), BM_CLICK, 0, 0);
    const Modal game(WaitForWindow(editor.id(), DialogClass, form));
    ASSERT_NE(game.window(), nullptr);
    close(form, WM_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(form));
    EXPECT_TRUE(::IsWindow(level.window));
    EXPECT_FALSE(::IsWindowEnabled(form));
    EXPECT_TRUE(game.Cancel());
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(form) != FALSE; }));

    close(form, WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(editor.Wait(), 0U);
}

TEST_F(LevelWindowTest, TheMainWindowKeepsItsKeysAndDontSaveLeavesTheFile)
{
    ::SendMessageW(CheckBox(1), BM_CLICK, 0, 0);
    SetText(Edit(1), dir / L"one.txt");
    const LevelWindow level = OpenWithMouse(CheckBox(1));
    ASSERT_NE(level.window, nullptr);
    TypeText(L"7,");
    EXPECT_TRUE(WaitUntil([&] { return level.Caption().starts_with("*"); }));

    // The dialog manager still has the main window's keys: Tab moves on, and
    // Enter and Esc do nothing away from a button.
    ASSERT_TRUE(BringToFront(form));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(editor.threadId()) == CheckBox(1); }));
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE, VK_TAB}) {
        ::PostMessageW(CheckBox(1), WM_KEYDOWN, key, 1);
        ::PostMessageW(CheckBox(1), WM_KEYUP, key, 0xC0000001);
    }
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(editor.threadId()) == CheckBox(2); }));
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_TRUE(::IsWindow(level.window));

    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    Answer(level.window, "Don't save");
    EXPECT_EQ(editor.Wait(), 0U);
    EXPECT_EQ(dir.Names(), std::vector<std::wstring>{});
}

} // namespace
} // namespace tolvane::win32::test
