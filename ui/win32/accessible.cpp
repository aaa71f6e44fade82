/*
 * Attaches a name and description to a control, or to one of its children, through the system's
 * accessibility annotation service. Failure to get the service ends the call quietly.
 */
#include "ui/win32/accessible.h"

#include "platform/win32/unicode.h"

#include <oleacc.h>

void Annotate(HWND control, LONG child, const std::string &name, const std::string &description)
{
    IAccPropServices *services = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                  reinterpret_cast<void **>(&services))))
        return;
    const auto set = [&](const MSAAPROPID &property, const std::string &text) {
        // Text that cannot be converted is set as an empty string.
        std::wstring wide = platform::ToUtf16(text).value_or(L"");
        services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), static_cast<DWORD>(child), property,
                                 wide.data());
    };
    // An empty name leaves the control's own in use.
    if (!name.empty())
        set(PROPID_ACC_NAME, name);
    set(PROPID_ACC_DESCRIPTION, description);
    services->Release();
}
