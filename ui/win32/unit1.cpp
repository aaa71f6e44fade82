#include "ui/win32/unit1.h"

#include "platform/win32/dpi.h"
#include "platform/win32/error_box.h"
#include "platform/win32/unicode.h"
#include "ui/win32/accessible.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/dialog_types.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

namespace layout = tolvane::layout;
namespace win32 = tolvane::win32;
using layout::SlotControl;

constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_TOOLWINDOW;
constexpr UINT LayoutDpi = USER_DEFAULT_SCREEN_DPI;

std::wstring Wide(const std::string &text)
{
    return platform::ToUtf16(text).value_or(L"");
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND Control(HWND parent, const wchar_t *kind, const std::string &caption, DWORD style, int id, DWORD exStyle = 0)
{
    return ::CreateWindowExW(exStyle, kind, Wide(caption).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

// The size of window with a client area of client's.
SIZE FrameSize(HWND window, SIZE client)
{
    RECT frame{0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT WorkArea(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// A control of a slot's row takes a file dropped on it from Explorer, and
// shows the menu of its slot's row (a path box would show its own); the
// form decides.
LRESULT CALLBACK RowControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form)
{
    switch (message) {
    case WM_DROPFILES:
        ::SendMessageW(reinterpret_cast<TForm1 *>(form)->Handle(), WM_DROPFILES, wParam,
                       reinterpret_cast<LPARAM>(control));
        return 0;
    case WM_CONTEXTMENU:
        ::SendMessageW(reinterpret_cast<TForm1 *>(form)->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
                       lParam);
        return 0;
    default:
        return ::DefSubclassProc(control, message, wParam, lParam);
    }
}

// The items of a path box's menu below the first, each enabled when the box
// can do it now, as the box's own menu has them.
void AddPathBoxItems(HMENU menu, HWND edit, int firstId)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<DWORD>(::GetWindowTextLengthW(edit));
    const bool enabled = ::IsWindowEnabled(edit) != FALSE;
    const bool selected = start != end;
    for (const layout::PathBoxMenuItem &item : layout::PathBoxMenu) {
        bool can = false;
        switch (item.item) {
        case layout::PathBoxItem::Undo:
            can = ::SendMessageW(edit, EM_CANUNDO, 0, 0) != 0;
            break;
        case layout::PathBoxItem::Cut:
        case layout::PathBoxItem::Copy:
        case layout::PathBoxItem::Delete:
            can = selected;
            break;
        case layout::PathBoxItem::Paste:
            can = ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
            break;
        case layout::PathBoxItem::SelectAll:
            can = length > 0 && (start > 0 || end < length);
            break;
        }
        if (item.apart)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING | (enabled && can ? MF_ENABLED : MF_GRAYED),
                      static_cast<UINT_PTR>(firstId + static_cast<int>(item.item)), Wide(item.caption).c_str());
    }
}

// What the box's own menu does for item.
void DoPathBoxItem(HWND edit, layout::PathBoxItem item)
{
    switch (item) {
    case layout::PathBoxItem::Undo:
        ::SendMessageW(edit, WM_UNDO, 0, 0);
        break;
    case layout::PathBoxItem::Cut:
        ::SendMessageW(edit, WM_CUT, 0, 0);
        break;
    case layout::PathBoxItem::Copy:
        ::SendMessageW(edit, WM_COPY, 0, 0);
        break;
    case layout::PathBoxItem::Paste:
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        break;
    case layout::PathBoxItem::Delete:
        ::SendMessageW(edit, WM_CLEAR, 0, 0);
        break;
    case layout::PathBoxItem::SelectAll:
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        break;
    }
}

} // namespace

TForm1::TForm1(platform::Application &application, tolvane::GameImage &image)
    : OpenDialog1(platform::FileDialog::Purpose::Open, DialogTypes(layout::OpenFilter)),
      SaveDialog1(platform::FileDialog::Purpose::Save, DialogTypes(layout::SaveFilter)),
      OpenDialog2(platform::FileDialog::Purpose::Open, DialogTypes(layout::GameOpenFilter)),
      OpenDialog3(platform::FileDialog::Purpose::Open, DialogTypes(layout::PatchOpenFilter)), application_(application),
      presenter_(image, *this)
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = win32::FormClass;
    ::RegisterClassExW(&windowClass);
    form_ = ::CreateWindowExW(FormExStyle, win32::FormClass, Wide(layout::EditorTitle).c_str(), FormStyle,
                              layout::FormPlace.left, layout::FormPlace.top, 0, 0, application.Handle(), nullptr,
                              instance, this);

    Label1 = Control(form_, L"STATIC", layout::Labels[0].caption, SS_LEFT | SS_NOPREFIX, win32::LabelId(1));
    Label2 = Control(form_, L"STATIC", layout::Labels[1].caption, SS_LEFT | SS_NOPREFIX, win32::LabelId(2));

    // The dialog manager tabs in the order the controls were made: down the
    // check boxes, the path boxes, the Open buttons, then Save as.
    for (SlotControl control : layout::SlotControls) {
        for (int k = 1; k <= tolvane::LevelCount; ++k) {
            SlotRow &row = rows_[tolvane::SlotIndex(k)];
            const std::string caption = layout::SlotCaptionOf(control, k);
            const int id = win32::ControlId(control, k);
            switch (control) {
            case SlotControl::CheckBox:
                row.checkBox = Control(form_, WC_BUTTONW, caption, BS_AUTOCHECKBOX | WS_TABSTOP, id);
                AddTooltip(row.checkBox);
                break;
            case SlotControl::Edit:
                row.edit =
                    Control(form_, WC_EDITW, caption, ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, id, WS_EX_CLIENTEDGE);
                // No limit of its own: a path is as long as the file system lets it be.
                ::SendMessageW(row.edit, EM_SETLIMITTEXT, 0, 0);
                AddTooltip(row.edit);
                break;
            case SlotControl::Button:
                row.button = Control(form_, WC_BUTTONW, caption, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, id);
                break;
            }
            // The system hands a drop to the control under the pointer; a
            // disabled one it passes over for the form, which finds the row
            // by the point of the drop.
            HWND made = rows_[tolvane::SlotIndex(k)].control(control);
            ::DragAcceptFiles(made, TRUE);
            ::SetWindowSubclass(made, RowControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
        }
    }
    ::DragAcceptFiles(form_, TRUE);
    Button11 = Control(form_, WC_BUTTONW, layout::SaveAsCaption, BS_PUSHBUTTON | WS_TABSTOP, win32::SaveAsId);

    // What a screen reader says of a control, where the control's own
    // caption would say too little ("Open" of which level?).
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (SlotControl control : layout::SlotControls)
            Annotate(Row(k).control(control), CHILDID_SELF, layout::AccessibleName(control, k),
                     layout::AccessibleDescription(control, k));
    Annotate(Button11, CHILDID_SELF, {}, layout::SaveAsDescription);

    SaveDialog1.setFileName(Wide(layout::SaveFileName));
    focus_ = Row(1).checkBox;
    Scale(platform::WindowDpi(form_));
}

TForm1::~TForm1()
{
    if (form_)
        ::DestroyWindow(form_);
    if (font_)
        ::DeleteObject(font_);
}

void TForm1::Show()
{
    ::ShowWindow(form_, SW_SHOWNORMAL);
    ::SetFocus(focus_);
}

HWND TForm1::SlotRow::control(SlotControl kind) const
{
    switch (kind) {
    case SlotControl::CheckBox:
        return checkBox;
    case SlotControl::Edit:
        return edit;
    case SlotControl::Button:
        return button;
    }
    return nullptr;
}

tolvane::LevelSlot TForm1::Slot(int k) const
{
    return presenter_.Slot(k);
}

tolvane::LevelSlots TForm1::Slots() const
{
    return presenter_.Slots();
}

bool TForm1::Ticked(int k) const
{
    return ::SendMessageW(Row(k).checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string TForm1::PathText(int k) const
{
    return platform::ToUtf8(TextOf(Row(k).edit));
}

void TForm1::SetPathText(int k, const std::string &path)
{
    ::SetWindowTextW(Row(k).edit, Wide(path).c_str());
}

void TForm1::EditLevel(int k)
{
    std::unique_ptr<TLevelWindow> &level = levels_[tolvane::SlotIndex(k)];
    TLevelWindow::Owner &owner = *this;
    if (level)
        level->Raise();
    else
        level = std::make_unique<TLevelWindow>(application_, form_, owner, k, presenter_.OpenLevel(k));
}

void TForm1::LevelSaved(int k, const std::string &path)
{
    presenter_.LevelSaved(k, path);
}

void TForm1::LevelClosed(int k)
{
    levels_[tolvane::SlotIndex(k)].reset();
}

bool TForm1::CloseLevels()
{
    // Nothing else of the form's may run while a level window asks.
    ::EnableWindow(form_, FALSE);
    bool closed = true;
    for (int k = 1; k <= tolvane::LevelCount && closed; ++k) {
        if (TLevelWindow *level = LevelWindow(k)) {
            ::SendMessageW(level->Handle(), WM_CLOSE, 0, 0);
            if (LevelWindow(k)) {
                LevelWindow(k)->Raise();
                closed = false;
            }
        }
    }
    ::EnableWindow(form_, TRUE);
    return closed;
}

void TForm1::ClickCheckBox(int k)
{
    // What a click does, told to the form as a click tells it, but without
    // the focus that BM_CLICK's button press would take: a level window
    // whose save ticks the box keeps its keys.
    HWND box = Row(k).checkBox;
    ::SendMessageW(box, BM_SETCHECK, Ticked(k) ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(form_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box), BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

void TForm1::EnableRow(int k, bool enabled)
{
    ::EnableWindow(Row(k).edit, enabled);
    ::EnableWindow(Row(k).button, enabled);
}

std::optional<std::string> TForm1::AskFile(tolvane::editing::MainDialog dialog)
{
    using tolvane::editing::MainDialog;
    platform::FileDialog &shown = dialog == MainDialog::LevelFile  ? OpenDialog1
                                  : dialog == MainDialog::Output   ? SaveDialog1
                                  : dialog == MainDialog::GameFile ? OpenDialog2
                                                                   : OpenDialog3;
    if (!shown.Execute(form_))
        return std::nullopt;
    return platform::ToUtf8(shown.fileName());
}

void TForm1::ShowError(const std::string &text, const std::string &detail)
{
    platform::ShowErrorBox(form_, layout::EditorTitle, text, detail);
}

void TForm1::Command(int id)
{
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        if (id == win32::ControlId(SlotControl::CheckBox, k))
            presenter_.CheckBoxClick(k);
        else if (id == win32::ControlId(SlotControl::Button, k))
            presenter_.ButtonClick(k);
    }
    if (id == win32::SaveAsId)
        presenter_.Button11Click();
}

void TForm1::Scale(UINT dpi)
{
    const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, static_cast<int>(dpi), LayoutDpi); };
    const auto place = [&scaled](HWND control, layout::Place at) {
        ::SetWindowPos(control, nullptr, scaled(at.left), scaled(at.top), scaled(at.width), scaled(at.height),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    };

    HFONT font = ::CreateFontW(scaled(layout::FontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               Wide(layout::FontName).c_str());
    const auto setFont = [font](HWND control) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    };

    place(Label1, layout::Labels[0].place);
    place(Label2, layout::Labels[1].place);
    setFont(Label1);
    setFont(Label2);
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        for (SlotControl control : layout::SlotControls) {
            place(Row(k).control(control), layout::SlotPlace(control, k));
            setFont(Row(k).control(control));
        }
    }
    place(Button11, layout::SaveAsPlace);
    setFont(Button11);
    if (font_)
        ::DeleteObject(font_);
    font_ = font;
    dpi_ = dpi;

    const int width = scaled(layout::FormPlace.width);
    const int height = scaled(layout::FormPlace.height);
    const RECT frame = platform::FrameForClient({0, 0, width, height}, FormStyle, FormExStyle, dpi);
    const auto resize = [this](int frameWidth, int frameHeight) {
        ::SetWindowPos(form_, nullptr, 0, 0, frameWidth, frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    resize(frame.right - frame.left, frame.bottom - frame.top);
    // Where the frame drawn is not the one the system reckoned with (Wine's,
    // at other than 96 pixels per inch), the client area is made exact.
    RECT client{};
    ::GetClientRect(form_, &client);
    if (client.right != width || client.bottom != height)
        resize(frame.right - frame.left + width - client.right, frame.bottom - frame.top + height - client.bottom);
}

void TForm1::AddTooltip(HWND control)
{
    if (!tooltip_) {
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     0, 0, 0, 0, form_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowSubclass(tooltip_, TooltipProc, 0, reinterpret_cast<DWORD_PTR>(this));
        // A picture is looked at for longer than a line is read.
        ::SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(SHRT_MAX, 0));
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tooltip control keeps its timing, its place by the pointer and its
// text; what it draws, and the room for it, is the slot's tip.
LRESULT CALLBACK TForm1::TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto *form = reinterpret_cast<TForm1 *>(data);
    const auto paint = [tooltip, form](HDC dc) {
        RECT client{};
        ::GetClientRect(tooltip, &client);
        form->tip_->Paint(dc, client);
    };
    switch (message) {
    case TTM_WINDOWFROMPOINT:
        return reinterpret_cast<LRESULT>(form->ControlAt(*reinterpret_cast<const POINT *>(lParam)));
    case WM_WINDOWPOSCHANGING:
        if (form->tip_)
            form->FitTip(*reinterpret_cast<WINDOWPOS *>(lParam));
        break;
    case WM_ERASEBKGND:
        if (form->tip_)
            return TRUE;
        break;
    case WM_PAINT:
        if (form->tip_) {
            PAINTSTRUCT paintStruct{};
            paint(::BeginPaint(tooltip, &paintStruct));
            ::EndPaint(tooltip, &paintStruct);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (form->tip_) {
            paint(reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    default:
        break;
    }
    return ::DefSubclassProc(tooltip, message, wParam, lParam);
}

void TForm1::OpenTip(HWND control)
{
    tip_.reset();
    for (int k = 1; k <= tolvane::LevelCount; ++k) {
        if (control != Row(k).checkBox && control != Row(k).edit)
            continue;
        const tolvane::SlotPreview preview = presenter_.Preview(k);
        LOGFONTW font{};
        ::GetObjectW(font_, sizeof font, &font);
        const RECT work = WorkArea(::MonitorFromWindow(form_, MONITOR_DEFAULTTONEAREST));
        tip_.emplace(preview, font, dpi_, work.right - work.left - FrameSize(tooltip_, {0, 0}).cx);
        return;
    }
}

void TForm1::FitTip(WINDOWPOS &pos) const
{
    if (pos.flags & SWP_NOSIZE)
        return;
    const SIZE frame = FrameSize(tooltip_, tip_->size());
    pos.cx = frame.cx;
    pos.cy = frame.cy;
    if (pos.flags & SWP_NOMOVE)
        return;
    // The control placed the tip below the pointer for a size of its own,
    // pushed left as far as that size needed, a long path's the whole screen
    // wide; it starts at the pointer and stays on the screen, and above the
    // pointer where there is no room below, never under it.
    POINT pointer{};
    ::GetCursorPos(&pointer);
    const RECT work = WorkArea(::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST));
    pos.x = std::max<int>(work.left, std::min<int>(pointer.x, work.right - pos.cx));
    if (pos.y + pos.cy > work.bottom)
        pos.y = pointer.y - pos.cy;
    pos.y = std::max<int>(work.top, pos.y);
}

HWND TForm1::ControlAt(POINT at) const
{
    // The system does not find a disabled control, the path box of an
    // unticked slot among them, at a point; its tooltip shows all the same.
    HWND window = ::WindowFromPoint(at);
    if (window != form_ && ::GetAncestor(window, GA_PARENT) != form_)
        return window;
    ::ScreenToClient(form_, &at);
    return ::ChildWindowFromPointEx(form_, at, CWP_SKIPINVISIBLE);
}

void TForm1::Dropped(HDROP drop, HWND control)
{
    if (!control) {
        POINT at{};
        ::DragQueryPoint(drop, &at);
        control = ::ChildWindowFromPointEx(form_, at, CWP_SKIPINVISIBLE);
    }
    const tolvane::editing::DropPlace place = PlaceOf(control);
    std::vector<std::string> paths(::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
    for (UINT i = 0; i < paths.size(); ++i) {
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths[i] = platform::ToUtf8(path);
    }
    // Let go of before the drop's error box, if it has one, holds the window.
    ::DragFinish(drop);
    presenter_.Dropped(place, std::move(paths));
}

tolvane::editing::DropPlace TForm1::PlaceOf(HWND control) const
{
    for (int k = 1; k <= tolvane::LevelCount; ++k)
        for (SlotControl kind : layout::SlotControls)
            if (control == Row(k).control(kind))
                return {k, kind};
    return {};
}

void TForm1::ShowContextMenu(HWND control, LPARAM at)
{
    // From the keys, the point is -1, -1: the menu opens below the control,
    // or at the top of the form when no control has the focus.
    const bool fromKeys = at == -1;
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // A click on a disabled control is the form's.
    if (control == form_ && !fromKeys)
        control = ControlAt(point);
    if (fromKeys) {
        RECT place{};
        ::GetWindowRect(control, &place);
        point = {place.left, control == form_ ? place.top : place.bottom};
    }
    if (const int k = PlaceOf(control).k; k != 0)
        ShowSlotMenu(k, control, point);
    else
        ShowBaseMenu(point);
}

void TForm1::ShowSlotMenu(int k, HWND control, POINT at)
{
    const bool pathBox = control == Row(k).edit;
    if (pathBox && ::IsWindowEnabled(control))
        ::SetFocus(control);

    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, win32::EditLevelId, Wide(layout::EditLevelItem(k)).c_str());
    constexpr int FirstPathBoxItem = win32::EditLevelId + 1;
    if (pathBox)
        AddPathBoxItems(menu, control, FirstPathBoxItem);
    const int chosen = static_cast<int>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, form_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == win32::EditLevelId)
        presenter_.Handle([this, k] { EditLevel(k); });
    else if (chosen >= FirstPathBoxItem)
        DoPathBoxItem(control, static_cast<layout::PathBoxItem>(chosen - FirstPathBoxItem));
}

void TForm1::ShowBaseMenu(POINT at)
{
    HMENU menu = ::CreatePopupMenu();
    for (std::size_t i = 0; i < std::size(layout::BaseMenu); ++i)
        ::AppendMenuW(menu, MF_STRING, i + 1, Wide(layout::BaseMenu[i].caption).c_str());
    const auto chosen = static_cast<std::size_t>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, form_, nullptr));
    ::DestroyMenu(menu);
    if (chosen > 0)
        presenter_.Perform(layout::BaseMenu[chosen - 1].command);
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->form_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->Message(window, message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Enter and Esc come as IDOK and IDCANCEL, which no control has.
        if (HIWORD(wParam) == BN_CLICKED)
            Command(LOWORD(wParam));
        return 0;
    case DM_GETDEFID: {
        // Enter clicks the button that has the focus, and nothing elsewhere:
        // no button is the default.
        HWND focus = ::GetFocus();
        const int id = ::GetDlgCtrlID(focus);
        const bool button =
            focus && ::GetParent(focus) == form_ && (::GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON;
        return button ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = ::GetFocus(); focus && ::GetParent(focus) == form_)
                focus_ = focus;
        } else if (focus_) {
            ::SetFocus(focus_);
        }
        return 0;
    case WM_NOTIFY:
        if (auto *info = reinterpret_cast<NMTTDISPINFOW *>(lParam); info->hdr.hwndFrom == tooltip_) {
            // Read when the tooltip opens, and let go of when it closes.
            if (info->hdr.code == TTN_GETDISPINFOW) {
                OpenTip(reinterpret_cast<HWND>(info->hdr.idFrom));
                info->lpszText = tip_ ? tip_->text().data() : info->szText;
            } else if (info->hdr.code == TTN_POP) {
                tip_.reset();
            }
        }
        return 0;
    case WM_MOUSEMOVE: {
        // The pointer over a disabled control moves over the form instead;
        // the tooltip hears of it as the control's.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MSG relayed{};
        relayed.hwnd = ::ChildWindowFromPointEx(form_, at, CWP_SKIPINVISIBLE);
        ::MapWindowPoints(form_, relayed.hwnd, &at, 1);
        relayed.message = message;
        relayed.wParam = wParam;
        relayed.lParam = MAKELPARAM(at.x, at.y);
        relayed.time = static_cast<DWORD>(::GetMessageTime());
        const DWORD place = ::GetMessagePos();
        relayed.pt = {GET_X_LPARAM(place), GET_Y_LPARAM(place)};
        ::SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        return 0;
    }
    case WM_DROPFILES:
        Dropped(reinterpret_cast<HDROP>(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CONTEXTMENU:
        ShowContextMenu(reinterpret_cast<HWND>(wParam), lParam);
        return 0;
    case WM_DPICHANGED: {
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        ::SetWindowPos(form_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Scale(HIWORD(wParam));
        return 0;
    }
    case WM_CLOSE:
        // Not from under a dialog of the form's; and the level windows go
        // first, each asking where its level changed.
        if (::IsWindowEnabled(window) && CloseLevels())
            ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        form_ = nullptr;
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
