#include "platform/win32/application.h"

#include "platform/win32/unicode.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>

namespace platform {
namespace {

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // A click on the task-bar button activates this window, which no one
        // sees: the main window, or the dialog that it is waiting for, takes
        // its place.
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND popup = ::GetLastActivePopup(window);
            if (popup != window && ::IsWindowEnabled(popup))
                ::SetActiveWindow(popup);
        }
        return 0;
    case WM_CLOSE:
        // Closing from the task bar closes the main window, unless it waits
        // for a dialog.
        if (HWND main = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            main && ::IsWindowEnabled(main))
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

Application::Application(const std::string &title, int iconId)
{
    // The file dialogs and the accessibility services are COM objects of
    // this thread, which runs the windows.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm =
        static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                        ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.lpszClassName = ApplicationClass;
    ::RegisterClassExW(&windowClass);
    // Shown but of no size, as the platform's own application window is: a
    // window has a task-bar button only while it is visible, and the tool
    // window that the user sees may not have one.
    owner_ = ::CreateWindowExW(0, ApplicationClass, ToUtf16(title).value_or(L"").c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr, nullptr,
                               instance, nullptr);
    // The task bar asks the window for its icon before it looks at the class.
    ::SendMessageW(owner_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowClass.hIcon));
    ::SendMessageW(owner_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowClass.hIconSm));
    ::ShowWindow(owner_, SW_SHOWNOACTIVATE);
}

Application::~Application()
{
    ::DestroyWindow(owner_);
    ::CoUninitialize();
}

int Application::Run(HWND mainWindow)
{
    ::SetWindowLongPtrW(owner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(mainWindow));
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A key is for the window that holds the focus, whose top-level
        // window decides what it means.
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
            HWND window = ::GetAncestor(message.hwnd, GA_ROOT);
            const auto table = std::ranges::find(accelerators_, window, &std::pair<HWND, HACCEL>::first);
            if (table != accelerators_.end() && ::TranslateAcceleratorW(window, table->second, &message))
                continue;
        }
        if (::IsDialogMessageW(mainWindow, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void Application::SetAccelerators(HWND window, HACCEL table)
{
    std::erase_if(accelerators_, [window](const auto &entry) { return entry.first == window; });
    if (table)
        accelerators_.emplace_back(window, table);
}

} // namespace platform
