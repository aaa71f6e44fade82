/*
 * Runs the shell's COM file dialog afresh for each Execute call: creates it, adjusts its options,
 * fills in the remembered type and name, shows it and reads the choice back. COM must already be
 * initialised on the calling thread. A failed set-up call becomes an exception by way of Check,
 * while a cancelled dialog returns false and leaves the remembered values alone. Held releases
 * each interface as its scope ends, also when an exception leaves it. Placer listens to the
 * dialog's events while it is shown and moves its window once.
 */
#include "platform/win32/file_dialog.h"

#include <shobjidl.h>

#include <stdexcept>
#include <utility>

namespace platform {
namespace {

// Releases a COM object at the end of scope.
template <class Interface>
class Held {
public:
    Held() = default;
    ~Held()
    {
        if (object_)
            object_->Release();
    }
    // A copy would release the same reference a second time.
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    Interface *operator->() const { return object_; }
    // Hands out the bare pointer's address without releasing what it holds, so each Held is to be
    // filled only once.
    Interface **Out() { return &object_; }
    void **OutVoid() { return reinterpret_cast<void **>(&object_); }

private:
    Interface *object_ = nullptr;
};

void Check(HRESULT result)
{
    if (FAILED(result))
        throw std::runtime_error("The file dialog cannot be shown.");
}

// COM interfaces have no virtual destructor: the object releases itself.
#ifdef __GNUC__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

// Moves the dialog, once it has a window, centred across and a third of the
// way down its owner's monitor, as the dialog has no call that places it.
class Placer final : public IFileDialogEvents {
public:
    explicit Placer(HWND owner) : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
            *object = static_cast<IFileDialogEvents *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The dialog lives shorter than this object, which is on the stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // This event and OnTypeChange also come as the dialog opens, so whichever first finds a window
    // places it.
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog *dialog) override
    {
        Place(dialog);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog *dialog) override
    {
        Place(dialog);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog *, IShellItem *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog *, IShellItem *, FDE_SHAREVIOLATION_RESPONSE *) override
    {
        return E_NOTIMPL;
    }
    // Accepts without a question, in line with the FOS_OVERWRITEPROMPT that Execute clears.
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog *, IShellItem *, FDE_OVERWRITE_RESPONSE *response) override
    {
        *response = FDEOR_ACCEPT;
        return S_OK;
    }

private:
    void Place(IFileDialog *dialog)
    {
        Held<IOleWindow> window;
        HWND handle = nullptr;
        // Without a window yet, placed_ stays false and the next event tries again.
        if (placed_ || FAILED(dialog->QueryInterface(IID_IOleWindow, window.OutVoid())) ||
            FAILED(window->GetWindow(&handle)) || !handle)
            return;
        // Set before the measuring, so that later folder or type changes never pull back a dialog
        // the user has moved.
        placed_ = true;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        RECT frame{};
        if (!::GetMonitorInfoW(::MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST), &monitor) ||
            !::GetWindowRect(handle, &frame))
            return;
        // The work area leaves out the task bar. With an area of 1920 by 1040 at 0, 0 and a dialog
        // of 960 by 640, left is 960 / 2 = 480 and top is 400 / 3 = 133.
        const RECT &area = monitor.rcWork;
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        ::SetWindowPos(handle, nullptr, area.left + (area.right - area.left - width) / 2,
                       area.top + (area.bottom - area.top - height) / 3, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND owner_;
    bool placed_ = false;
};

#ifdef __GNUC__
#pragma GCC diagnostic pop
#endif

} // namespace

FileDialog::FileDialog(Purpose purpose, std::vector<FileType> types) : purpose_(purpose), types_(std::move(types)) {}

bool FileDialog::Execute(HWND owner)
{
    Held<IFileDialog> dialog;
    Check(::CoCreateInstance(purpose_ == Purpose::Open ? CLSID_FileOpenDialog : CLSID_FileSaveDialog, nullptr,
                             CLSCTX_INPROC_SERVER, IID_IFileDialog, dialog.OutVoid()));
    // Starts from the dialog's own defaults, so options not named below keep their values.
    FILEOPENDIALOGOPTIONS options = 0;
    Check(dialog->GetOptions(&options));
    // No check of the name: a file that is missing, or that cannot be read or
    // written, fails when the save uses it, with a message that says so.
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_OVERWRITEPROMPT |
                                                   FOS_CREATEPROMPT | FOS_NOREADONLYRETURN);
    // FOS_FORCEFILESYSTEM limits the choice to items with a file-system path, which GetDisplayName
    // asks for below; FOS_NOCHANGEDIR keeps the process's working directory.
    options |= FOS_FORCEFILESYSTEM | FOS_NOVALIDATE | FOS_NOTESTFILECREATE | FOS_NOCHANGEDIR;
    Check(dialog->SetOptions(options));

    // Each entry borrows its strings from types_, which must stay unchanged while specs is in use.
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const FileType &type : types_)
        specs.push_back({type.description.c_str(), type.patterns.c_str()});
    if (!specs.empty()) {
        Check(dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data()));
        Check(dialog->SetFileTypeIndex(static_cast<UINT>(filterIndex_)));
    }
    if (!fileName_.empty())
        Check(dialog->SetFileName(fileName_.c_str()));

    Placer placer(owner);
    DWORD cookie = 0;
    // A failure here costs only the placing: the dialog is still shown.
    const bool advised = SUCCEEDED(dialog->Advise(&placer, &cookie));
    const HRESULT shown = dialog->Show(owner);
    if (advised)
        dialog->Unadvise(cookie);
    // Cancelling arrives as a failed HRESULT, so it is told apart before Check, which would throw
    // on it.
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return false;
    Check(shown);

    Held<IShellItem> item;
    PWSTR path = nullptr;
    if (FAILED(dialog->GetResult(item.Out())) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        throw std::runtime_error("The file dialog gave no path for the chosen file.");
    fileName_ = path;
    ::CoTaskMemFree(path);
    // If the index cannot be read, the earlier filterIndex_ stays.
    UINT index = 1;
    if (SUCCEEDED(dialog->GetFileTypeIndex(&index)))
        filterIndex_ = static_cast<int>(index);
    return true;
}

} // namespace platform
