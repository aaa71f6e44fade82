#include "platform/win32/application.h"
#include "platform/win32/unicode.h"
#include "tests/win32/driver.h"
#include "ui/win32/control_ids.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

// tolvane-editor.exe driven from outside, as a user's tools drive a
// window: its controls found by their identifiers, clicked with BM_CLICK,
// typed into with WM_SETTEXT and read back with the system's messages; the
// file dialogs and the error box through their own controls.

namespace tolvane::win32::test {
namespace {

using layout::SlotControl;

const std::wstring EditorProgram = HostPath(TOLVANE_EDITOR_EXE);
const std::wstring BuildProgram = HostPath(TOLVANE_BUILD_EXE);

struct Rect {
    LONG left, top, width, height;

    bool operator==(const Rect &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Rect &rect)
{
    return os << rect.left << "," << rect.top << " " << rect.width << "x" << rect.height;
}

Rect RectOf(HWND window)
{
    const RECT rect = PlaceOf(window);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string Narrow(const std::wstring &text)
{
    return platform::ToUtf8(text);
}

LONG StyleOf(HWND window)
{
    return ::GetWindowLongW(window, GWL_STYLE);
}

bool Ticked(HWND checkBox)
{
    return ::SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A key pressed and let go where the focus is, through the window's message
// loop as a key from the keyboard goes.
void Press(HWND focus, WPARAM key)
{
    ::PostMessageW(focus, WM_KEYDOWN, key, 1);
    ::PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

class EditorTest : public testing::Test {
protected:
    EditorTest() : form(WaitForWindow(editor.id(), FormClass)) {}

    void SetUp() override { ASSERT_NE(form, nullptr) << "the editor shows no window"; }

    HWND CheckBox(int k) const { return ::GetDlgItem(form, ControlId(SlotControl::CheckBox, k)); }
    HWND Edit(int k) const { return ::GetDlgItem(form, ControlId(SlotControl::Edit, k)); }
    HWND Button(int k) const { return ::GetDlgItem(form, ControlId(SlotControl::Button, k)); }

    void Click(HWND control) const
    {
        ::SendMessageW(control, BM_CLICK, 0, 0);
        Settle();
    }

    // Returns once the editor has handled everything before, the save that
    // follows a dialog among it.
    void Settle() const
    {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(Patience.count()), &ignored);
    }

    // Clicks a control whose handler shows a modal window, and finds it.
    Modal ClickForModal(HWND control) const
    {
        ::PostMessageW(control, BM_CLICK, 0, 0);
        return Modal(WaitForWindow(editor.id(), DialogClass, form));
    }

    // A copy of a level file of the tests' data, named name in the scratch
    // folder.
    std::wstring Level(const std::wstring &name) const
    {
        const Bytes level = ReadFile(HostPath(TOLVANE_TEST_DATA_DIR "/levels/sample-crlf.txt"));
        WriteFile(dir / name, std::string(level.begin(), level.end()));
        return dir / name;
    }

    TempDir dir;
    Process editor{EditorProgram};
    HWND form;
};

TEST_F(EditorTest, StartsAsLaidOut)
{
    EXPECT_EQ(ClassOf(form), L"TForm1");
    EXPECT_EQ(TextOf(form), L"Tolvane Editor");
    EXPECT_TRUE(::GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(StyleOf(form) & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(StyleOf(form) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    const Rect frame = RectOf(form);
    EXPECT_EQ(frame.left, 389);
    EXPECT_EQ(frame.top, 151);
    RECT client{};
    ::GetClientRect(form, &client);
    EXPECT_EQ(client.right, 266);
    EXPECT_EQ(client.bottom, 313);

    // The task bar shows the program's own window, which is not a tool
    // window and is owned by none.
    HWND owner = ::GetWindow(form, GW_OWNER);
    EXPECT_EQ(ClassOf(owner), platform::ApplicationClass);
    EXPECT_EQ(TextOf(owner), L"Tolvane Editor");
    EXPECT_TRUE(::IsWindowVisible(owner));
    EXPECT_FALSE(::GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(::GetWindow(owner, GW_OWNER), nullptr);

    EXPECT_EQ(FocusOf(editor.threadId()), CheckBox(1));
    const HWND label1 = ::GetDlgItem(form, LabelId(1));
    const HWND label2 = ::GetDlgItem(form, LabelId(2));
    EXPECT_EQ(TextOf(label1), L"Level");
    EXPECT_EQ(RectOf(label1), (Rect{8, 8, 26, 13}));
    EXPECT_EQ(TextOf(label2), L"Path");
    EXPECT_EQ(RectOf(label2), (Rect{48, 8, 22, 13}));

    for (int k = 1; k <= LevelCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const LONG offset = 24 * (k - 1);
        EXPECT_EQ(RectOf(CheckBox(k)), (Rect{8, 32 + offset, 40, 17}));
        EXPECT_EQ(TextOf(CheckBox(k)), (k < 10 ? L"0" : L"") + std::to_wstring(k));
        EXPECT_EQ(StyleOf(CheckBox(k)) & (BS_TYPEMASK | BS_LEFTTEXT), BS_AUTOCHECKBOX);
        EXPECT_FALSE(Ticked(CheckBox(k)));
        EXPECT_TRUE(::IsWindowEnabled(CheckBox(k)));
        EXPECT_EQ(RectOf(Edit(k)), (Rect{48, 28 + offset, 160, 21}));
        EXPECT_EQ(ClassOf(Edit(k)), L"Edit");
        EXPECT_EQ(StyleOf(Edit(k)) & ES_MULTILINE, 0);
        EXPECT_GE(static_cast<DWORD>(::SendMessageW(Edit(k), EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEU);
        EXPECT_EQ(TextOf(Edit(k)), L"");
        EXPECT_FALSE(::IsWindowEnabled(Edit(k)));
        EXPECT_EQ(RectOf(Button(k)), (Rect{216, 32 + offset, 41, 17}));
        EXPECT_EQ(TextOf(Button(k)), L"Open");
        EXPECT_EQ(StyleOf(Button(k)) & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_FALSE(::IsWindowEnabled(Button(k)));
    }
    const HWND saveAs = ::GetDlgItem(form, SaveAsId);
    EXPECT_EQ(RectOf(saveAs), (Rect{88, 280, 89, 25}));
    EXPECT_EQ(TextOf(saveAs), L"Save as");
    EXPECT_EQ(StyleOf(saveAs) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_TRUE(::IsWindowEnabled(saveAs));

    // The dialog manager tabs through the controls in the order they are in.
    std::vector<int> tabOrder;
    for (HWND child : ChildrenOf(form))
        if (StyleOf(child) & WS_TABSTOP)
            tabOrder.push_back(::GetDlgCtrlID(child));
    std::vector<int> expected;
    for (int kind = 1; kind <= 3; ++kind)
        for (int k = 1; k <= LevelCount; ++k)
            expected.push_back(100 * kind + k);
    expected.push_back(311);
    EXPECT_EQ(tabOrder, expected);
}

TEST_F(EditorTest, KeysMoveTheFocusTickAndClickAsTheDialogManagerDoes)
{
    // Keys are posted, as the keyboard's are, and handled in their order:
    // once the focus is where a key puts it, every key before has been
    // handled too.
    const auto focus = [this] { return FocusOf(editor.threadId()); };
    const auto focusReaches = [&](HWND control) { return WaitUntil([&] { return focus() == control; }); };
    Click(CheckBox(1));
    for (int k = 2; k <= LevelCount; ++k) {
        Press(focus(), VK_TAB);
        EXPECT_TRUE(focusReaches(CheckBox(k))) << "slot " << k;
    }
    // Disabled controls are skipped.
    for (HWND next : {Edit(1), Button(1), ::GetDlgItem(form, SaveAsId), CheckBox(1), CheckBox(2)}) {
        Press(focus(), VK_TAB);
        EXPECT_TRUE(focusReaches(next)) << "control " << ::GetDlgCtrlID(next);
    }

    Press(CheckBox(2), VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return Ticked(CheckBox(2)); }));
    EXPECT_TRUE(::IsWindowEnabled(Edit(2)));
    // Enter and Esc do nothing away from a button.
    Press(CheckBox(2), VK_RETURN);
    Press(CheckBox(2), VK_ESCAPE);
    Press(CheckBox(2), VK_TAB);
    EXPECT_TRUE(focusReaches(CheckBox(3)));
    EXPECT_TRUE(::IsWindowVisible(form));
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_TRUE(Ticked(CheckBox(2)));

    // Enter clicks the Open button that has the focus.
    for (int i = 0; i < 3 * LevelCount && focus() != Button(2); ++i) {
        const HWND before = focus();
        Press(before, VK_TAB);
        WaitUntil([&] { return focus() != before; });
    }
    ASSERT_EQ(focus(), Button(2));
    Press(Button(2), VK_RETURN);
    const Modal dialog(WaitForWindow(editor.id(), DialogClass, form));
    ASSERT_NE(dialog.window(), nullptr);
    EXPECT_TRUE(dialog.Cancel());
}

TEST_F(EditorTest, TickEnablesTheSlotAndUntickKeepsItsPath)
{
    Click(CheckBox(3));
    EXPECT_TRUE(Ticked(CheckBox(3)));
    EXPECT_TRUE(::IsWindowEnabled(Edit(3)));
    EXPECT_TRUE(::IsWindowEnabled(Button(3)));
    EXPECT_FALSE(::IsWindowEnabled(Edit(4)));
    SetText(Edit(3), L"levels\\three.txt");

    Click(CheckBox(3));
    EXPECT_FALSE(Ticked(CheckBox(3)));
    EXPECT_FALSE(::IsWindowEnabled(Edit(3)));
    EXPECT_FALSE(::IsWindowEnabled(Button(3)));
    EXPECT_EQ(TextOf(Edit(3)), L"levels\\three.txt");

    Click(CheckBox(3));
    EXPECT_TRUE(::IsWindowEnabled(Edit(3)));
    EXPECT_EQ(TextOf(Edit(3)), L"levels\\three.txt");
}

TEST_F(EditorTest, OpenDialogIsSharedAndRemembersOnlyWhatIsConfirmed)
{
    Click(CheckBox(3));
    Click(CheckBox(5));
    const std::wstring chosen = dir / L"missing-yet.txt";

    const Modal first = ClickForModal(Button(3));
    ASSERT_NE(first.window(), nullptr);
    EXPECT_FALSE(::IsWindowEnabled(form));
    EXPECT_EQ(first.FileName(), L"");
    EXPECT_EQ(first.Types(), (std::vector<std::wstring>{L"*.txt", L"*.*"}));
    EXPECT_EQ(::SendMessageW(first.Item(FileTypeList), CB_GETCURSEL, 0, 0), 0);
    // Centred across the form's monitor and a third of the way down.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(form, MONITOR_DEFAULTTONEAREST), &monitor);
    const Rect place = RectOf(first.window());
    const RECT &area = monitor.rcWork;
    EXPECT_EQ(place.left, area.left + (area.right - area.left - place.width) / 2);
    EXPECT_EQ(place.top, area.top + (area.bottom - area.top - place.height) / 3);
    first.ChooseType(1);
    EXPECT_TRUE(first.Confirm(chosen));
    Settle();
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_EQ(TextOf(Edit(3)), chosen);

    // A cancel changes neither the path box nor what the dialog remembers.
    const Modal cancelled = ClickForModal(Button(5));
    ASSERT_NE(cancelled.window(), nullptr);
    EXPECT_EQ(cancelled.FileName(), chosen);
    EXPECT_EQ(::SendMessageW(cancelled.Item(FileTypeList), CB_GETCURSEL, 0, 0), 1);
    SetText(cancelled.Item(FileNameBox), dir / L"other.txt");
    cancelled.ChooseType(0);
    EXPECT_TRUE(cancelled.Cancel());
    Settle();
    EXPECT_EQ(TextOf(Edit(5)), L"");

    const Modal again = ClickForModal(Button(5));
    ASSERT_NE(again.window(), nullptr);
    EXPECT_EQ(again.FileName(), chosen);
    EXPECT_EQ(::SendMessageW(again.Item(FileTypeList), CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(again.Confirm());
    Settle();
    EXPECT_EQ(TextOf(Edit(5)), chosen);
}

TEST_F(EditorTest, SaveWritesWhatTolvaneBuildWritesAndLevelsStay)
{
    std::filesystem::create_directory(dir.path() / L"sauv\u00e9");
    const std::wstring level = Level(L"sauv\u00e9\\niveau-\u65e5\u672c.txt");
    Click(CheckBox(3));
    SetText(Edit(3), level);
    const std::wstring first = dir / L"sauv\u00e9\\first.fxe";

    const Modal save = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(save.window(), nullptr);
    EXPECT_EQ(save.FileName(), L"tolvane.fxe");
    EXPECT_EQ(save.Types(), (std::vector<std::wstring>{L"*.fxe", L"*.*"}));
    EXPECT_EQ(::SendMessageW(save.Item(FileTypeList), CB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(save.Confirm(first));
    Settle();

    const Outcome built = RunProgram(BuildProgram, {L"-l", L"3=" + level, L"-o", dir / L"built.fxe"});
    ASSERT_EQ(built.exitCode, 0U) << built.err;
    EXPECT_EQ(ReadFile(first), ReadFile(dir / L"built.fxe"));

    // Unticked now, slot 3's level is still in the image; the dialog offers
    // the path of the first save.
    Click(CheckBox(3));
    const Modal second = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(second.window(), nullptr);
    EXPECT_EQ(second.FileName(), first);
    EXPECT_TRUE(second.Confirm(dir / L"second.fxe"));
    Settle();
    EXPECT_EQ(ReadFile(dir / L"second.fxe"), ReadFile(dir / L"built.fxe"));
}

TEST_F(EditorTest, APathInQuotesAsExplorerCopiesItIsReadAndTheSavedFileIsOrdinary)
{
    const std::wstring level = Level(L"level.txt");
    Click(CheckBox(3));
    SetText(Edit(3), L"\"" + level + L"\"");
    const Modal save = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(save.window(), nullptr);
    EXPECT_TRUE(save.Confirm(dir / L"out.fxe"));
    Settle();

    const Outcome built = RunProgram(BuildProgram, {L"-l", L"3=" + level, L"-o", dir / L"built.fxe"});
    ASSERT_EQ(built.exitCode, 0U) << built.err;
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), ReadFile(dir / L"built.fxe"));
    EXPECT_EQ(::GetFileAttributesW((dir / L"out.fxe").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(EditorTest, CancelledSaveWritesNothing)
{
    Click(CheckBox(2));
    SetText(Edit(2), Level(L"level-2.txt"));
    const Modal save = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(save.window(), nullptr);
    SetText(save.Item(FileNameBox), dir / L"out.fxe");
    EXPECT_TRUE(save.Cancel());
    Settle();
    EXPECT_EQ(dir.Names(), std::vector<std::wstring>{L"level-2.txt"});

    const Modal again = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(again.window(), nullptr);
    EXPECT_EQ(again.FileName(), L"tolvane.fxe");
    EXPECT_TRUE(again.Cancel());
}

// What an error box shows.
struct ErrorBox {
    std::wstring caption;
    std::wstring text;
    bool icon = false;
    std::vector<std::wstring> buttons;
};

TEST_F(EditorTest, AFailedSaveShowsTheErrorBoxAndTheWindowGoesOn)
{
    WriteFile(dir / L"out.fxe", "old");
    Click(CheckBox(2));
    SetText(Edit(2), dir / L"missing.txt");
    Click(CheckBox(4));
    WriteFile(dir / L"short.txt", "{\r\n1, 2, 3\r\n}\r\n");
    SetText(Edit(4), dir / L"short.txt");

    const auto failedSave = [&](const std::wstring &output) {
        ErrorBox box;
        const Modal save = ClickForModal(::GetDlgItem(form, SaveAsId));
        if (!save.window() || !save.Confirm(output)) {
            ADD_FAILURE() << "no save dialog to confirm";
            return box;
        }
        const Modal shown(WaitForWindow(editor.id(), DialogClass, form));
        if (!shown.window()) {
            ADD_FAILURE() << "no error box";
            return box;
        }
        box.caption = TextOf(shown.window());
        for (HWND child : ChildrenOf(shown.window())) {
            if (!::IsWindowVisible(child))
                continue;
            if (ClassOf(child) == L"Button")
                box.buttons.push_back(TextOf(child));
            else if (ClassOf(child) == L"Static" && (StyleOf(child) & SS_TYPEMASK) == SS_ICON)
                box.icon = true;
            else if (ClassOf(child) == L"Static")
                box.text = TextOf(child);
        }
        EXPECT_FALSE(::IsWindowEnabled(form));
        EXPECT_TRUE(shown.Click(IDOK));
        Settle();
        return box;
    };

    const ErrorBox missing = failedSave(dir / L"out.fxe");
    EXPECT_EQ(missing.caption, L"Tolvane Editor");
    EXPECT_EQ(Narrow(missing.text), Narrow(L"File not found.\n\nLevel file for level 02:\n" + dir / L"missing.txt"));
    EXPECT_TRUE(missing.icon);
    EXPECT_EQ(missing.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_EQ(ReadFile(dir / L"out.fxe"), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(::IsWindowEnabled(form));
    EXPECT_TRUE(Ticked(CheckBox(2)));
    EXPECT_EQ(TextOf(Edit(2)), dir / L"missing.txt");

    Click(CheckBox(2));
    const ErrorBox tooShort = failedSave(dir / L"out.fxe");
    EXPECT_EQ(Narrow(tooShort.text), Narrow(L"Read beyond end of file.\n\nLevel file for level 04:\n" +
                                            dir / L"short.txt" + L"\nThe file ends after 3 of the 280 values."));

    Click(CheckBox(4));
    const ErrorBox noFolder = failedSave(dir / L"nowhere\\out.fxe");
    EXPECT_EQ(Narrow(noFolder.text), Narrow(L"Invalid file name.\n\nGame file:\n" + dir / L"nowhere\\out.fxe" +
                                            L"\nThe folder " + dir / L"nowhere" + L" does not exist."));

    // The dialog remembers the failed save's file; a corrected save goes
    // through.
    const Modal corrected = ClickForModal(::GetDlgItem(form, SaveAsId));
    ASSERT_NE(corrected.window(), nullptr);
    EXPECT_EQ(corrected.FileName(), dir / L"nowhere\\out.fxe");
    EXPECT_TRUE(corrected.Confirm(dir / L"out.fxe"));
    Settle();
    EXPECT_EQ(ReadFile(dir / L"out.fxe").size(), GameImageSize);

    // A save over the level file of a ticked slot, by a name in another
    // case, is refused, and the level file stays. Named as a game file is,
    // so that the dialog adds no ".fxe" of its file type.
    const Bytes level = ReadFile(HostPath(TOLVANE_TEST_DATA_DIR "/levels/sample-crlf.txt"));
    WriteFile(dir / L"level.fxe", std::string(level.begin(), level.end()));
    Click(CheckBox(6));
    SetText(Edit(6), dir / L"level.fxe");
    const ErrorBox overLevel = failedSave(dir / L"LEVEL.fxe");
    EXPECT_EQ(Narrow(overLevel.text),
              Narrow(L"The game file would replace the level file for level 06.\n\nGame file:\n" + dir / L"LEVEL.fxe"));
    EXPECT_EQ(ReadFile(dir / L"level.fxe"), level);
}

TEST_F(EditorTest, ClosingEndsTheProgramWithZeroAskingNothing)
{
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(editor.Wait(), 0U);
}

// The context menu of the form's free area, its labels and Save as, asked
// for at a point of the screen, or from the keys where at is -1, -1 and
// control has the focus; its item with the accelerator key is chosen, and
// the file dialog that it shows is returned. (Wine keeps a menu's items in
// its own process, where another cannot read them.)
Modal ChooseFromBaseMenu(HWND form, DWORD editorId, HWND control, LPARAM at, WPARAM key)
{
    ::PostMessageW(form, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), at);
    const HWND menu = WaitForWindow(editorId, L"#32768");
    if (!menu) {
        ADD_FAILURE() << "no context menu";
        return Modal(nullptr);
    }
    Press(menu, key);
    if (key != 'B')
        return Modal(WaitForWindow(editorId, DialogClass, form));
    // The built-in game shows nothing: the menu gone is the sign that the
    // key chose it, before a save may rely on it.
    EXPECT_TRUE(WaitForNoWindow(editorId, L"#32768")) << "the menu did not take " << static_cast<char>(key);
    return Modal(nullptr);
}

TEST_F(EditorTest, TheFreeAreasMenuStartsFromAGameFileAndAppliesAPatchAsTolvaneBuildDoes)
{
    const std::wstring level = Level(L"level.txt");
    const std::wstring castle = dir / L"castle.fxe";
    const std::wstring patch = dir / L"a.bps";
    ASSERT_EQ(RunProgram(BuildProgram, {L"-l", L"5=" + level, L"-o", castle}).exitCode, 0U);
    ASSERT_EQ(RunProgram(BuildProgram, {L"--from", castle, L"-l", L"6=" + level, L"-p", patch}).exitCode, 0U);
    const auto saveAs = [this](const std::wstring &output) {
        const Modal save = ClickForModal(::GetDlgItem(form, SaveAsId));
        ASSERT_NE(save.window(), nullptr);
        EXPECT_TRUE(save.Confirm(output));
        Settle();
    };
    RECT frame{};
    ::GetWindowRect(form, &frame);

    // A right click on the free area beside the labels.
    const Modal game = ChooseFromBaseMenu(form, editor.id(), form, MAKELPARAM(frame.left + 250, frame.top + 30), 'S');
    ASSERT_NE(game.window(), nullptr);
    EXPECT_EQ(game.Types(), (std::vector<std::wstring>{L"*.fxe", L"*.*"}));
    EXPECT_TRUE(game.Confirm(castle));
    Settle();
    EXPECT_EQ(TextOf(form), L"Tolvane Editor");
    saveAs(dir / L"started.fxe");
    EXPECT_EQ(ReadFile(dir / L"started.fxe"), ReadFile(castle));

    // From the keys, on Save as.
    const Modal patchDialog = ChooseFromBaseMenu(form, editor.id(), ::GetDlgItem(form, SaveAsId), -1, 'A');
    ASSERT_NE(patchDialog.window(), nullptr);
    EXPECT_EQ(patchDialog.Types(), (std::vector<std::wstring>{L"*.bps;*.ips", L"*.bps", L"*.ips", L"*.*"}));
    EXPECT_TRUE(patchDialog.Confirm(patch));
    Settle();
    saveAs(dir / L"patched.fxe");
    const Outcome built = RunProgram(BuildProgram, {L"--from", castle, L"--apply", patch, L"-o", dir / L"built.fxe"});
    ASSERT_EQ(built.exitCode, 0U) << built.err;
    EXPECT_EQ(ReadFile(dir / L"patched.fxe"), ReadFile(dir / L"built.fxe"));

    // A patch as a game file fails, and changes nothing.
    const Modal wrong = ChooseFromBaseMenu(form, editor.id(), ::GetDlgItem(form, LabelId(1)), -1, 'S');
    ASSERT_NE(wrong.window(), nullptr);
    EXPECT_TRUE(wrong.Confirm(patch));
    const Modal failed(WaitForWindow(editor.id(), DialogClass, form));
    ASSERT_NE(failed.window(), nullptr);
    EXPECT_EQ(TextOf(failed.window()), L"Tolvane Editor");
    EXPECT_TRUE(failed.Click(IDOK));
    Settle();
    saveAs(dir / L"still.fxe");
    EXPECT_EQ(ReadFile(dir / L"still.fxe"), ReadFile(dir / L"built.fxe"));

    ChooseFromBaseMenu(form, editor.id(), form, MAKELPARAM(frame.left + 250, frame.top + 30), 'B');
    Settle();
    saveAs(dir / L"built-in.fxe");
    ASSERT_EQ(RunProgram(BuildProgram, {L"-o", dir / L"template.fxe"}).exitCode, 0U);
    EXPECT_EQ(ReadFile(dir / L"built-in.fxe"), ReadFile(dir / L"template.fxe"));
}

// Wine plays Windows 7 to the editor while this is in scope, as
// "winecfg -v win7" would to every program, through its registry.
class AsWindows7 {
public:
    AsWindows7()
    {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        constexpr wchar_t version[] = L"win7";
        set_ = ::RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE *>(version), sizeof version) ==
               ERROR_SUCCESS;
        ::RegCloseKey(key);
    }
    ~AsWindows7() { ::RegDeleteTreeW(HKEY_CURRENT_USER, Key); }
    AsWindows7(const AsWindows7 &) = delete;
    AsWindows7 &operator=(const AsWindows7 &) = delete;

    bool set() const { return set_; }

private:
    static constexpr wchar_t Key[] = L"Software\\Wine\\AppDefaults\\tolvane-editor.exe";
    bool set_ = false;
};

TEST(EditorOnWindows7Test, StartsAsLaidOutAndEndsWithZero)
{
    const AsWindows7 windows7;
    ASSERT_TRUE(windows7.set());
    Process editor{EditorProgram};
    HWND form = WaitForWindow(editor.id(), FormClass);
    ASSERT_NE(form, nullptr) << "the editor shows no window";
    RECT client{};
    ::GetClientRect(form, &client);
    EXPECT_EQ(client.right, 266);
    EXPECT_EQ(client.bottom, 313);
    EXPECT_EQ(RectOf(::GetDlgItem(form, ControlId(SlotControl::Edit, 3))), (Rect{48, 76, 160, 21}));
    ::PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(editor.Wait(), 0U);
}

// The program's file, read as Explorer and the system's loader read it.
TEST(EditorFileTest, CarriesItsIconVersionAndManifest)
{
    HMODULE file = ::LoadLibraryExW(EditorProgram.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr);
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE("icon of " + std::to_string(size));
        auto *icon = static_cast<HICON>(::LoadImageW(file, MAKEINTRESOURCEW(IconId), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP mask{};
        ::GetObjectW(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, size);
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
        ::DestroyIcon(icon);
    }

    ::FreeLibrary(file);

    const std::string manifest = ManifestOf(EditorProgram);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
    // Windows 7, whose behaviour the system keeps for programs that do not
    // name it.
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos);
    EXPECT_EQ(VersionValue(EditorProgram, L"ProductName"), L"Tolvane Editor");
    EXPECT_EQ(VersionValue(EditorProgram, L"OriginalFilename"), L"tolvane-editor.exe");
}

} // namespace
} // namespace tolvane::win32::test
