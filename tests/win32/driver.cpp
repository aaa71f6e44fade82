/*
 * Starts the programs under test, finds and reads their windows, and gives them input from outside
 * their process. Input takes one of two ways: messages aimed at one window, or SendInput, which
 * reaches whatever is in front, so BringToFront must succeed before keys are sent. Window waits
 * poll through WaitUntil and process waits use the process handle, with Patience as the limit for
 * both. RunProgram runs a program to its end and collects its output through files in a TempDir;
 * Process leaves one running and ends it in its destructor.
 */
#include "tests/win32/driver.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

namespace tolvane::win32::test {
namespace {

// An argument as CommandLineToArgvW and the C run-time read it back.
std::wstring Quoted(const std::wstring &arg)
{
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character is known, because they are special only
    // in front of a quote.
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: the pairs read back as n, and the odd one
        // escapes the quote. So one backslash and a quote are written as three backslashes and a
        // quote. Before any other character they stay as they are.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // These stand before the closing quote, which a single backslash would escape, so they are
    // doubled.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// The caller owns both handles in the result and must close them. With inherit set, the child gets
// the inheritable handles of this process.
PROCESS_INFORMATION Start(const std::wstring &program, const std::vector<std::wstring> &args, STARTUPINFOW &startup,
                          bool inherit)
{
    // CreateProcessW may write into the command line, so it gets a local string. The program's
    // name goes first, as the child's argument 0.
    std::wstring commandLine = Quoted(program);
    for (const std::wstring &arg : args)
        commandLine += L" " + Quoted(arg);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, inherit, 0, nullptr, nullptr, &startup,
                          &info))
        throw std::runtime_error("cannot start " + std::filesystem::path(program).string());
    return info;
}

HANDLE Inheritable(const std::wstring &path)
{
    // TRUE makes the handle inheritable; without it the child could not write to the file as its
    // standard stream.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

std::string Content(const std::wstring &path)
{
    const Bytes bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

struct WindowQuery {
    DWORD processId;
    const wchar_t *windowClass;
    HWND owner;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first window that fits is the one found. A null
// owner in the query fits any window.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto &query = *reinterpret_cast<WindowQuery *>(lParam);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId != query.processId || !::IsWindowVisible(window) || ClassOf(window) != query.windowClass ||
        (query.owner && ::GetWindow(window, GW_OWNER) != query.owner))
        return TRUE;
    query.found = window;
    return FALSE;
}

HWND FindWindowOf(DWORD processId, const wchar_t *windowClass, HWND owner)
{
    // EnumWindows also returns FALSE when the callback stops it, so only found tells whether there
    // was a match.
    WindowQuery query{processId, windowClass, owner, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

} // namespace

std::wstring HostPath(const char *path)
{
    // The path must be absolute: "/a/b" becomes "Z:\a\b".
    std::wstring wide = L"Z:" + std::filesystem::path(path).wstring();
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

TempDir::TempDir()
{
    std::random_device random;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("tolvane-test-" + std::to_string(random()));
        // False means that the folder exists already, so another number is drawn; a real failure
        // throws.
        if (std::filesystem::create_directory(path_))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A file a test made read-only must go too.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    // With the error code, a removal that fails does not throw out of the destructor, which would
    // end the whole test run.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::wstring> TempDir::Names() const
{
    std::vector<std::wstring> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().wstring());
    // A directory_iterator promises no order, and tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

void WriteFile(const std::wstring &path, const std::string &content)
{
    // Binary mode keeps line ends as given. The temporary stream is closed at the end of the
    // statement, so another program can read the file on return.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
}

Bytes ReadFile(const std::wstring &path)
{
    // A file that cannot be opened reads as empty, without an error.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ManifestOf(const std::wstring &program)
{
    HMODULE file = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!file)
        return {};
    HRSRC manifest = ::FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    std::string text;
    // The resource lies in the mapped file, so it is copied before FreeLibrary takes the mapping
    // away.
    if (manifest)
        text.assign(static_cast<const char *>(::LockResource(::LoadResource(file, manifest))),
                    ::SizeofResource(file, manifest));
    ::FreeLibrary(file);
    return text;
}

std::wstring VersionValue(const std::wstring &program, const wchar_t *name)
{
    DWORD ignored = 0;
    std::vector<char> version(::GetFileVersionInfoSizeW(program.c_str(), &ignored));
    if (version.empty() ||
        !::GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()), version.data()))
        return {};
    wchar_t *value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(version.data(), key.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return {};
    // The value points into the version buffer; the returned string is a copy that outlives it.
    return value;
}

Outcome RunProgram(const std::wstring &program, const std::vector<std::wstring> &args, const std::wstring &input)
{
    // Files, unlike pipes, let the program write any amount without a reader. The folder goes only
    // after the result has been read from it.
    const TempDir streams;
    const std::wstring outPath = streams / L"out";
    const std::wstring errPath = streams / L"err";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    startup.hStdInput = input.empty() ? ::GetStdHandle(STD_INPUT_HANDLE)
                                      : ::CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ, &security,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    startup.hStdOutput = Inheritable(outPath);
    startup.hStdError = Inheritable(errPath);
    const PROCESS_INFORMATION info = Start(program, args, startup, true);
    // Without an input file the handle is this process's own standard input, which must stay open.
    if (!input.empty())
        ::CloseHandle(startup.hStdInput);
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    // After a timeout this value stays, so a program ended here reports STILL_ACTIVE and not the 1
    // given to TerminateProcess.
    DWORD exitCode = STILL_ACTIVE;
    if (::WaitForSingleObject(info.hProcess, static_cast<DWORD>(Patience.count())) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(info.hProcess, &exitCode);
    else
        ::TerminateProcess(info.hProcess, 1);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return {exitCode, Content(outPath), Content(errPath)};
}

Process::Process(const std::wstring &program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The idle wait that follows does not promise a visible window; callers still need
    // WaitForWindow.
    info_ = Start(program, {}, startup, false);
    ::WaitForInputIdle(info_.hProcess, static_cast<DWORD>(Patience.count()));
}

Process::~Process()
{
    if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0)
        ::TerminateProcess(info_.hProcess, 1);
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
}

DWORD Process::Wait()
{
    ::WaitForSingleObject(info_.hProcess, static_cast<DWORD>(Patience.count()));
    return ExitCode();
}

DWORD Process::ExitCode() const
{
    DWORD exitCode = STILL_ACTIVE;
    ::GetExitCodeProcess(info_.hProcess, &exitCode);
    return exitCode;
}

bool WaitUntil(const std::function<bool()> &ready)
{
    // The time is looked at only after a no, so ready is asked at least once, and a ready that
    // blocks lengthens the wait.
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

HWND WaitForWindow(DWORD processId, const wchar_t *windowClass, HWND owner)
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindWindowOf(processId, windowClass, owner)) != nullptr; });
    return found;
}

bool WaitForNoWindow(DWORD processId, const wchar_t *windowClass)
{
    // This is true at once if the window has not appeared yet, so the caller must have seen it
    // first.
    return WaitUntil([&] { return FindWindowOf(processId, windowClass, nullptr) == nullptr; });
}

std::wstring TextOf(HWND window)
{
    // The program may change the text between the two messages: a text that
    // fills the buffer is read again with more room, never cut short.
    std::size_t room = static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 2;
    for (;;) {
        std::wstring text(room, L'\0');
        const auto length = static_cast<std::size_t>(
            ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
        // For a text of 5, room is 7 and 5 + 1 < 7 accepts it. If it has grown to 6 or more, 6
        // come back, which may be cut short, and it is read again with room for 14.
        if (length + 1 < room) {
            text.resize(length);
            return text;
        }
        room *= 2;
    }
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    return std::wstring(name, static_cast<std::size_t>(::GetClassNameW(window, name, 256)));
}

RECT PlaceOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // A top-level window's parent is the desktop, so its rectangle stays as it is. Otherwise the
    // RECT is mapped as two points: a child at 408, 212 on the screen, in a client area that
    // starts at 400, 180, is at 8, 32.
    if (HWND parent = ::GetAncestor(window, GA_PARENT); parent && parent != ::GetDesktopWindow())
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

HWND FocusOf(DWORD threadId)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

std::vector<HWND> ChildrenOf(HWND window)
{
    std::vector<HWND> children;
    // Direct children only, from the top of the Z order down.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

void SetText(HWND window, const std::wstring &text)
{
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool Modal::Click(int id) const
{
    ::PostMessageW(Item(id), BM_CLICK, 0, 0);
    // Success means that the window is gone, so a button that leaves it open uses up the patience
    // and gives false.
    return WaitUntil([this] { return !::IsWindow(window_); });
}

bool Modal::Confirm(const std::wstring &fileName) const
{
    // The text is sent, not posted, so it is in place before the click is queued.
    SetText(Item(FileNameBox), fileName);
    return Click(IDOK);
}

std::vector<std::wstring> Modal::Types() const
{
    const HWND list = Item(FileTypeList);
    std::vector<std::wstring> types;
    const auto count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; static_cast<LRESULT>(i) < count; ++i) {
        // The extra character is for the null that CB_GETLBTEXT writes; the resize to the returned
        // length drops it.
        std::wstring type(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        type.resize(
            static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type.data()))));
        types.push_back(type);
    }
    return types;
}

// CB_SETCURSEL does not notify the parent, so the dialog is sent CBN_SELCHANGE as if a user had
// chosen.
void Modal::ChooseType(int index) const
{
    ::SendMessageW(Item(FileTypeList), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(FileTypeList, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(Item(FileTypeList)));
}

bool BringToFront(HWND window)
{
    return WaitUntil([window] {
        if (::GetForegroundWindow() == window)
            return true;
        ::SetForegroundWindow(window);
        // The system may refuse the request or take time over it, so only the check on a later
        // round counts as success.
        return false;
    });
}

namespace {

// One SendInput call keeps the events together, with no other input between them.
void Send(std::vector<INPUT> inputs)
{
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// A move to a point of the screen, in the system's absolute units, which
// span the primary monitor from 0 to 65535.
INPUT MoveTo(POINT at)
{
    INPUT input = Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    // Adding half the divisor rounds to the nearest unit: pixel 100 of 1920 gives (6553600 + 960)
    // / 1920 = 3413. The product fits a 32-bit LONG for pixels below 32768.
    const auto unit = [](LONG pixel, int pixels) { return (pixel * 65536 + pixels / 2) / pixels; };
    input.mi.dx = unit(at.x, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = unit(at.y, ::GetSystemMetrics(SM_CYSCREEN));
    return input;
}

INPUT Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

void ClickAt(POINT at, bool right)
{
    Send({MoveTo(at), Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
          Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)});
}

void DragAlong(const std::vector<POINT> &points)
{
    std::vector<INPUT> inputs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        inputs.push_back(MoveTo(points[i]));
        // The button goes down only once the pointer is at the first point. Three points make five
        // events: move, down, move, move, up.
        if (i == 0)
            inputs.push_back(Mouse(MOUSEEVENTF_LEFTDOWN));
    }
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTUP));
    Send(inputs);
}

void PressKey(WORD key, bool ctrl, bool shift)
{
    std::vector<INPUT> inputs;
    if (ctrl)
        inputs.push_back(Key(VK_CONTROL, false));
    if (shift)
        inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Key(key, false));
    inputs.push_back(Key(key, true));
    // Modifiers are let go after the key, in reverse order, so they are held throughout and none
    // stays down for later input.
    if (shift)
        inputs.push_back(Key(VK_SHIFT, true));
    if (ctrl)
        inputs.push_back(Key(VK_CONTROL, true));
    Send(inputs);
}

void TypeText(const std::wstring &text)
{
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the scan code carries a UTF-16 unit and no virtual key is
            // set. A character outside the basic plane is two units, so four events.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

POINT CentreOf(HWND window, const RECT &client)
{
    // Worked out in client pixels first, then moved to the screen: 0, 0 to 40, 17 has its middle
    // at 20, 8.
    POINT at{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ::ClientToScreen(window, &at);
    return at;
}

} // namespace tolvane::win32::test
