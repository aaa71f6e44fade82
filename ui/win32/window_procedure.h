#pragma once

#include <windows.h>

// The window procedure of a window class of ours whose windows each belong
// to an object of Object, passed as CreateWindowExW's last argument. From
// WM_NCCREATE on, the window is the object's: Attach(window) tells it its
// handle, and Message(message, wParam, lParam) takes its messages. An
// object that goes before its window sets the window's GWLP_USERDATA to 0
// first; the window's messages then take the system's course.
template <class Object>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *created = static_cast<Object *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        created->Attach(window);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto *object = reinterpret_cast<Object *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return object ? object->Message(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}
