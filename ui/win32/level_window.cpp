/*
 * Makes the window in which one slot's level is edited, and carries what the user does to the core
 * and the core's changes back to the screen. Commands, tool clicks, the palette and the grid go
 * through Input, which runs a call of the core and then has Show redraw what TakeDirty names. The
 * constructor makes the controls, then scales them, and only then sizes the frame, because
 * ClientSizeAt measures the scaled controls. Until grid_ is set, size and focus messages leave the
 * controls alone. A close goes from WM_CLOSE through MayClose to WM_NCDESTROY, where the owner
 * deletes the object.
 */
#include "ui/win32/level_window.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/error_box.h"
#include "platform/win32/question_box.h"
#include "platform/win32/unicode.h"
#include "ui/win32/accessible.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dialog_types.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_procedure.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

namespace editing = tolvane::editing;
namespace layout = tolvane::layout;
namespace win32 = tolvane::win32;

// CreateWindowExW and the FrameSize calls must be given the same styles, or the client area comes
// out at another size than was asked for.
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = 0;

// Text that cannot be converted becomes empty instead of failing. The result is a temporary at
// most calls here, so its c_str() is good only until the end of that statement.
std::wstring Wide(const std::string &text)
{
    return platform::ToUtf16(text).value_or(L"");
}

// Made without a size, as Layout places it later, and hidden unless style holds WS_VISIBLE. For a
// child window the menu argument carries the control's identifier.
HWND Control(HWND parent, const wchar_t *kind, DWORD style, int id, DWORD exStyle = 0)
{
    return ::CreateWindowExW(exStyle, kind, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

// Where a command's row is in layout::CommandKeys: its first, which its
// menu item shows.
std::size_t RowOf(layout::LevelCommand command)
{
    // The subtraction holds only while CommandKeyOf returns a reference into CommandKeys itself:
    // the third element gives 2, but a copy would give a meaningless number.
    return static_cast<std::size_t>(&layout::CommandKeyOf(command) - std::begin(layout::CommandKeys));
}

// Items carry the same CommandId of a row as the accelerators do, so Command can look up both in
// one table. The bar goes to CreateWindowExW, and the system destroys it together with the window.
HMENU MakeMenu()
{
    HMENU bar = ::CreateMenu();
    for (const layout::CommandMenu &menu : layout::CommandMenus) {
        HMENU popup = ::CreatePopupMenu();
        for (const layout::LevelCommand command : menu.commands)
            ::AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(win32::CommandId(RowOf(command))),
                          Wide(layout::MenuItemText(command)).c_str());
        ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(menu.caption).c_str());
    }
    return bar;
}

// Each row of the command keys, with Ctrl but Delete, as the accelerator of
// its command's identifier.
HACCEL MakeAccelerators()
{
    std::vector<ACCEL> keys;
    for (std::size_t row = 0; row < std::size(layout::CommandKeys); ++row) {
        const layout::CommandKey &key = layout::CommandKeys[row];
        // FVIRTKEY makes the key a virtual-key code, where a letter is the code of its capital:
        // 'S' is 0x53, while 's', 0x73, would be F4.
        BYTE flags = FVIRTKEY;
        if (key.key)
            flags |= FCONTROL;
        if (key.shift)
            flags |= FSHIFT;
        keys.push_back(
            {flags, static_cast<WORD>(key.key ? key.key : VK_DELETE), static_cast<WORD>(win32::CommandId(row))});
    }
    // The table belongs to the caller; the destructor destroys it.
    return ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// The key of a row of the command keys, as the core takes it.
editing::KeyPress KeyOfRow(const layout::CommandKey &key)
{
    // Has to agree with MakeAccelerators: a row whose key is zero is Delete there too, and the
    // others are pressed with Ctrl.
    if (!key.key)
        return {editing::Key::Delete};
    return {editing::Key::Character, key.key, key.shift, true};
}

RECT WorkArea(HWND window)
{
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize is set first. The work area it gives leaves out the task
    // bar.
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

int Height(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

} // namespace

TLevelWindow::TLevelWindow(platform::Application &application, HWND ownerWindow, Owner &owner, int k,
                           editing::LevelOpening opening)
    : application_(application), owner_(owner), level_(k, std::move(opening), *this),
      saveDialog_(platform::FileDialog::Purpose::Save, DialogTypes(layout::LevelSaveFilter)),
      openDialog_(platform::FileDialog::Purpose::Open, DialogTypes(layout::LevelOpenFilter))
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // A function's static is initialised once, so the class is registered for the first level
    // window and later ones use it again.
    static const bool registered = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ObjectWindowProc<TLevelWindow>;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // A system colour given as a class brush is its index plus one, which keeps zero free to
        // mean no brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hIcon = static_cast<HICON>(
            ::LoadImageW(instance, MAKEINTRESOURCEW(win32::IconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        // LR_SHARED leaves the icons to the system, so they are not destroyed here.
        windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(win32::IconId), IMAGE_ICON,
                                                              ::GetSystemMetrics(SM_CXSMICON),
                                                              ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        windowClass.lpszClassName = win32::LevelWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    static_cast<void>(registered);
    ::CreateWindowExW(WindowExStyle, win32::LevelWindowClass, Wide(level_.Caption()).c_str(), WindowStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ownerWindow, MakeMenu(), instance,
                      this);
    // window_ is set by Attach while CreateWindowExW runs, from the pointer passed as its last
    // argument; if it is still null, no window was made.
    if (!window_)
        throw std::runtime_error("The level window cannot be made.");

    MakeToolBar();
    brush_ = Control(window_, WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, win32::BrushId);
    palette_.emplace(window_, win32::PaletteId,
                     [this](std::uint8_t code) { Input([this, code] { level_.Editor().SetBrush(code); }); });
    // The grid gets Input as its callback, so that failures in its calls are shown and their
    // changes drawn just as for the commands.
    grid_.emplace(window_, win32::GridId, level_, [this](const std::function<void()> &input) { Input(input); });
    // A text box, not a label, so that the warnings can be read over again
    // and copied.
    notes_ = Control(window_, WC_EDITW, ES_MULTILINE | ES_READONLY, win32::NotesId);
    Annotate(notes_, CHILDID_SELF, layout::NotesName, {});
    status_ = Control(window_, STATUSCLASSNAMEW, WS_VISIBLE | SBARS_SIZEGRIP, win32::StatusId);
    Annotate(status_, CHILDID_SELF, layout::StatusName, {});
    accelerators_ = MakeAccelerators();
    application_.SetAccelerators(window_, accelerators_);

    const UINT dpi = DpiOf(ownerWindow);
    // Has to come before the measuring below: ClientSizeAt relies on dpi_, the font and the tool
    // bar's size, all of which Scale sets.
    Scale(dpi);
    // As large as the layout says where the screen has room, beside the main
    // window as far as there is room for it there.
    const RECT work = WorkArea(ownerWindow);
    int scale = layout::OpeningScale * PictureScale(dpi);
    SIZE frame = FrameSize(ClientSizeAt(scale), WindowStyle, WindowExStyle, true, dpi);
    // The body measures the next smaller scale before the count goes down, so frame always matches
    // scale. From 3, a frame that is too large is measured again at 2 and tested again; at 1 it is
    // taken even if it does not fit.
    for (; scale > 1 && (frame.cx > work.right - work.left || frame.cy > work.bottom - work.top); --scale)
        frame = FrameSize(ClientSizeAt(scale - 1), WindowStyle, WindowExStyle, true, dpi);
    RECT beside{};
    ::GetWindowRect(ownerWindow, &beside);
    // In a work area from 0 to 1920, with the owner's right edge at 1500 and a frame 600 wide, min
    // gives 1320 and the window overlaps its owner. max comes last, so that a frame larger than
    // the work area keeps its left and top edges on the screen.
    const LONG left = std::max(work.left, std::min(beside.right, work.right - frame.cx));
    const LONG top = std::max(work.top, std::min(beside.top, work.bottom - frame.cy));
    ::SetWindowPos(window_, nullptr, left, top, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    editing::Dirty everything;
    everything.cursor = everything.status = everything.brush = everything.tool = everything.caption = true;
    // This flag also makes Show call Layout, even when there are no warnings.
    everything.notes = true;
    Show(everything);
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetFocus(grid_->Handle());
}

TLevelWindow::~TLevelWindow()
{
    // After the window's own close, WM_NCDESTROY has already cleared window_, and only the table
    // and the font are left to free.
    if (window_) {
        // Destroyed with its owner's object, not by its own close: it tells
        // the owner nothing.
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        application_.SetAccelerators(window_, nullptr);
        ::DestroyWindow(window_);
    }
    if (accelerators_)
        ::DestroyAcceleratorTable(accelerators_);
    // Deleted only after the window is gone, because its controls draw with this font until then.
    if (font_)
        ::DeleteObject(font_);
}

void TLevelWindow::MakeToolBar()
{
    // The CCS styles keep the bar from docking itself to the top of its parent, so that it stays
    // where Layout puts it.
    toolBar_ = Control(window_, TOOLBARCLASSNAMEW,
                       WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_FLAT | TBSTYLE_LIST |
                           TBSTYLE_TOOLTIPS,
                       win32::ToolBarId);
    ::SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(toolBar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    ::SendMessageW(toolBar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    // Each button keeps a pointer into its caption until TB_ADDBUTTONSW is sent. All captions are
    // therefore collected first: growing the vector later could move the strings and leave those
    // pointers dangling.
    std::vector<std::wstring> captions;
    for (const layout::ToolButton &button : layout::ToolButtons)
        captions.push_back(Wide(layout::ToolCaption(button)));
    std::vector<TBBUTTON> buttons;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = win32::ToolId(layout::ToolButtons[i].tool);
        button.fsState = TBSTATE_ENABLED;
        // In a check group, pressing one button releases the others.
        button.fsStyle = BTNS_CHECKGROUP | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(captions[i].c_str());
        buttons.push_back(button);
    }
    ::SendMessageW(toolBar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // Accessible children count from 1, so button 0 is child 1.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        Annotate(toolBar_, static_cast<LONG>(i + 1), {}, layout::ToolButtons[i].description);
}

void TLevelWindow::Scale(UINT dpi)
{
    dpi_ = dpi;
    // The new font goes to every control before the old one is deleted, as a control uses its font
    // until WM_SETFONT replaces it.
    HFONT font = ::CreateFontW(Scaled(layout::FontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, Wide(layout::FontName).c_str());
    for (HWND control : {toolBar_, brush_, notes_, status_})
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    grid_->SetLook(font, dpi);
    palette_->SetDpi(dpi);
    if (font_)
        ::DeleteObject(font_);
    font_ = font;
    ::SendMessageW(toolBar_, TB_AUTOSIZE, 0, 0);
    // The status bar takes the height of its font.
    ::SendMessageW(status_, WM_SIZE, 0, 0);
}

SIZE TLevelWindow::ClientSizeAt(int scale) const
{
    // Adds up the same stack that Layout places, so a change to one needs the other. With a margin
    // of 4, tools 24, palette 40, grid 300, status bar 22 and no warnings, the height is 398;
    // Layout then puts the grid at 76 and gives it 300 again.
    const int margin = Scaled(4, dpi_);
    SIZE tools{};
    ::SendMessageW(toolBar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&tools));
    const SIZE palette = palette_->Size();
    const SIZE grid = grid_->SizeAt(scale);
    const int notes = NotesHeight() ? NotesHeight() + margin : 0;
    const LONG width = std::max({grid.cx, palette.cx + 2 * margin, tools.cx + Scaled(96, dpi_)});
    return {width, margin + tools.cy + margin + palette.cy + margin + grid.cy + notes + Height(status_)};
}

int TLevelWindow::NotesHeight() const
{
    if (level_.Notes().empty())
        return 0;
    TEXTMETRICW metrics{};
    HDC dc = ::GetDC(notes_);
    // A fresh device context holds the system's font, so the control's own is selected for
    // measuring, and the old one is put back before the release. Three warnings in a font 16 high
    // take 48.
    HGDIOBJ old = ::SelectObject(dc, font_);
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(notes_, dc);
    return static_cast<int>(level_.Notes().size()) * metrics.tmHeight;
}

void TLevelWindow::Layout()
{
    RECT client{};
    ::GetClientRect(window_, &client);
    const int margin = Scaled(4, dpi_);
    SIZE tools{};
    ::SendMessageW(toolBar_, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&tools));
    ::SetWindowPos(toolBar_, nullptr, margin, margin, tools.cx, tools.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(brush_, nullptr, margin + tools.cx + 2 * margin, margin, Scaled(88, dpi_), tools.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const SIZE palette = palette_->Size();
    const int paletteTop = margin + tools.cy + margin;
    ::SetWindowPos(palette_->Handle(), nullptr, margin, paletteTop, palette.cx, palette.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);

    // The status bar places itself along the bottom.
    ::SendMessageW(status_, WM_SIZE, 0, 0);
    int bottom = client.bottom - Height(status_);
    // The margin lies below the warnings: with bottom at 376, a height of 48 and a margin of 4,
    // they take 324 to 372 and the grid ends at 324.
    if (const int height = NotesHeight()) {
        bottom -= height + margin;
        ::SetWindowPos(notes_, nullptr, margin, bottom, std::max(0, static_cast<int>(client.right) - 2 * margin),
                       height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The grid gets whatever height is left, and none, rather than a negative one, when the window
    // is too low.
    const int gridTop = paletteTop + palette.cy + margin;
    ::SetWindowPos(grid_->Handle(), nullptr, 0, gridTop, client.right, std::max(0, bottom - gridTop),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLevelWindow::Raise() const
{
    // A minimised window has to be restored first. GetLastActivePopup returns the window itself
    // when no dialog is open.
    if (::IsIconic(window_))
        ::ShowWindow(window_, SW_RESTORE);
    ::SetForegroundWindow(::GetLastActivePopup(window_));
}

void TLevelWindow::Input(const std::function<void()> &input)
{
    try {
        input();
    } catch (const std::exception &error) {
        // The core shows the failures of files itself; what is left is the
        // system's, a dialog that cannot be shown.
        platform::ShowErrorBox(window_, layout::EditorTitle, error.what(), {});
    }
    // Outside the try block, so that what the core changed before a failure is drawn as well.
    Show(level_.TakeDirty());
}

void TLevelWindow::Show(const editing::Dirty &dirty)
{
    const editing::LevelEditor &editor = level_.Editor();
    grid_->Redraw(dirty.cells);
    if (dirty.cursor)
        grid_->Announce();
    if (dirty.status)
        ::SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Wide(editor.StatusText()).c_str()));
    if (dirty.brush) {
        ::SetWindowTextW(brush_, Wide(layout::BrushText(editor.Brush())).c_str());
        palette_->SetBrush(editor.Brush());
    }
    // Every button is set, not just the chosen one, so the bar also follows a tool that was
    // changed other than by a click on it.
    if (dirty.tool)
        for (const layout::ToolButton &button : layout::ToolButtons)
            ::SendMessageW(toolBar_, TB_CHECKBUTTON, static_cast<WPARAM>(win32::ToolId(button.tool)),
                           MAKELPARAM(button.tool == editor.Tool(), 0));
    if (dirty.caption)
        ::SetWindowTextW(window_, Wide(level_.Caption()).c_str());
    if (dirty.notes) {
        // A multiline text box breaks lines only at "\r\n", which goes between the warnings: "a"
        // and "b" become "a\r\nb".
        std::string notes;
        for (const std::string &note : level_.Notes())
            notes += (notes.empty() ? "" : "\r\n") + note;
        ::SetWindowTextW(notes_, Wide(notes).c_str());
        ::ShowWindow(notes_, notes.empty() ? SW_HIDE : SW_SHOWNA);
        // The number of warnings decides their height, so the grid's room has to be worked out
        // again.
        Layout();
    }
}

void TLevelWindow::Command(WORD id, bool accelerator)
{
    // Tools and commands share one range of WM_COMMAND identifiers, so ToolId and CommandId must
    // not overlap. An identifier that matches neither does nothing.
    for (const layout::ToolButton &button : layout::ToolButtons)
        if (id == win32::ToolId(button.tool))
            Input([this, &button] { level_.Editor().SetTool(button.tool); });
    for (std::size_t row = 0; row < std::size(layout::CommandKeys); ++row) {
        if (id != win32::CommandId(row))
            continue;
        const layout::CommandKey &key = layout::CommandKeys[row];
        // A key of a command is the core's to decide, as the grid's keys are:
        // it drops a code being typed first. A menu item gives the command.
        if (accelerator)
            Input([this, &key] { level_.KeyDown(KeyOfRow(key)); });
        else
            Input([this, &key] { level_.Perform(key.command); });
    }
}

std::optional<std::string> TLevelWindow::AskSavePath(const std::string &offered)
{
    saveDialog_.setFileName(Wide(offered));
    // Follows the offered name, so the dialog is set anew on each call although saveDialog_ is
    // kept between calls.
    saveDialog_.setFilterIndex(layout::FileTypeOf(layout::LevelSaveFilter, offered));
    if (!saveDialog_.Execute(window_))
        return std::nullopt;
    return platform::ToUtf8(saveDialog_.fileName());
}

std::optional<std::string> TLevelWindow::AskOpenPath()
{
    if (!openDialog_.Execute(window_))
        return std::nullopt;
    return platform::ToUtf8(openDialog_.fileName());
}

editing::CloseAnswer TLevelWindow::AskSaveChanges(const std::string &question)
{
    // AskQuestion's result is used as an index, so the answers must stand in the same order as the
    // captions passed below.
    constexpr editing::CloseAnswer Answers[] = {editing::CloseAnswer::Save, editing::CloseAnswer::DontSave,
                                                editing::CloseAnswer::Cancel};
    return Answers[platform::AskQuestion(window_, layout::EditorTitle, question,
                                         {layout::SaveAnswer, layout::DontSaveAnswer, layout::CancelAnswer})];
}

void TLevelWindow::ShowError(const std::string &text, const std::string &detail)
{
    platform::ShowErrorBox(window_, layout::EditorTitle, text, detail);
}

void TLevelWindow::Beep()
{
    ::MessageBeep(MB_OK);
}

std::string TLevelWindow::ClipboardText()
{
    return platform::ClipboardText(window_);
}

void TLevelWindow::SetClipboardText(const std::string &text)
{
    if (!platform::SetClipboardText(window_, text))
        Beep();
}

void TLevelWindow::CloseWindow()
{
    // Later, from the message loop: the window may not go while the core's
    // call that asks for it is still running.
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

void TLevelWindow::Saved(const std::string &path)
{
    owner_.LevelSaved(level_.Slot(), path);
}

LRESULT TLevelWindow::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The high word is 1 for an accelerator and 0 for a menu item.
        Command(LOWORD(wParam), HIWORD(wParam) == 1);
        return 0;
    case WM_NOTIFY:
        // The tool bar's tooltip asks for its text when it is about to appear, naming the button
        // by its command identifier. lstrcpynW cuts a long description to fit szText, terminator
        // included.
        if (auto *tip = reinterpret_cast<NMTTDISPINFOW *>(lParam); tip->hdr.code == TTN_GETDISPINFOW) {
            for (const layout::ToolButton &button : layout::ToolButtons)
                if (tip->hdr.idFrom == static_cast<UINT_PTR>(win32::ToolId(button.tool)))
                    ::lstrcpynW(tip->szText, Wide(button.description).c_str(),
                                static_cast<int>(std::size(tip->szText)));
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // The grid is where the keys go.
        if (grid_)
            ::SetFocus(grid_->Handle());
        return 0;
    case WM_SIZE:
        if (grid_)
            Layout();
        return 0;
    case WM_GETMINMAXINFO:
        // Room for the grid drawn once.
        if (grid_) {
            auto &limits = *reinterpret_cast<MINMAXINFO *>(lParam);
            // The limit is for the whole frame, not the client area. As ClientSizeAt counts the
            // warnings, the least height grows with them.
            const SIZE frame = FrameSize(ClientSizeAt(1), WindowStyle, WindowExStyle, true, dpi_);
            limits.ptMinTrackSize = {frame.cx, frame.cy};
        }
        return 0;
    case WM_DPICHANGED: {
        // The high word is the new dpi. Scaling comes first, so that the WM_SIZE caused by the
        // move lays out controls already in their new sizes.
        Scale(HIWORD(wParam));
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                       suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE: {
        // A window that waits for its dialog does not go from under it.
        if (!::IsWindowEnabled(window_))
            return 0;
        // Stays false if MayClose throws, so the window stays open after the error is shown.
        bool close = false;
        Input([this, &close] { close = level_.MayClose(); });
        // Deletes this, through the owner.
        if (close)
            ::DestroyWindow(window_);
        return 0;
    }
    case WM_NCDESTROY: {
        // Cleared before the owner is told, because the destructor runs inside LevelClosed and
        // must not destroy this window a second time.
        HWND window = std::exchange(window_, nullptr);
        application_.SetAccelerators(window, nullptr);
        // Kept in a local, since the object is gone once LevelClosed returns and no member may be
        // touched after that.
        const LRESULT result = ::DefWindowProcW(window, message, wParam, lParam);
        owner_.LevelClosed(level_.Slot());
        return result;
    }
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}
