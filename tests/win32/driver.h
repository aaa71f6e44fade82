#pragma once

// What the tests of the Windows programs share: scratch folders, programs
// started and waited for, and the windows of another process found and
// read through the system's messages, as a user's tools would.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tolvane::win32::test {

using Bytes = std::vector<std::uint8_t>;

// How long a step of another program may take: Wine is slow at times, but a
// test that waits for ever tells nothing.
inline constexpr std::chrono::milliseconds Patience{20000};

// A path of the build machine's, as Wine's drive Z: reaches it.
std::wstring HostPath(const char *path);

// A fresh folder in the system's folder for temporary files, removed with
// everything in it at the end of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::wstring operator/(const std::wstring &name) const { return (path_ / name).wstring(); }
    // The names in the folder, sorted.
    std::vector<std::wstring> Names() const;

private:
    std::filesystem::path path_;
};

void WriteFile(const std::wstring &path, const std::string &content);
Bytes ReadFile(const std::wstring &path);

// What a finished program left: its exit code and its two output streams.
struct Outcome {
    DWORD exitCode;
    std::string out;
    std::string err;
};

// A program's manifest, as the system's loader reads it; empty when it has
// none.
std::string ManifestOf(const std::wstring &program);
// A value of a program's version resource in US English, such as
// L"ProductName"; empty when it has none.
std::wstring VersionValue(const std::wstring &program, const wchar_t *name);

// Runs program with args, quoted as the system's argument parser takes
// them, with the file input, if named, as its standard input, and waits for
// it to end.
Outcome RunProgram(const std::wstring &program, const std::vector<std::wstring> &args, const std::wstring &input = {});

// A program started and left running; ended at the end of scope if it has
// not ended by then.
class Process {
public:
    explicit Process(const std::wstring &program);
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    DWORD id() const { return info_.dwProcessId; }
    DWORD threadId() const { return info_.dwThreadId; }
    // Waits for the end; returns its exit code, or STILL_ACTIVE when it has
    // not ended in time.
    DWORD Wait();
    // Its exit code now, STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION info_{};
};

// Asks until ready says yes or the patience is used up; returns its last
// answer.
bool WaitUntil(const std::function<bool()> &ready);

// A visible top-level window of the process with the given class, and
// owned by owner when one is given; nothing when there is none in time.
HWND WaitForWindow(DWORD processId, const wchar_t *windowClass, HWND owner = nullptr);
// Whether the process has no visible window of that class any more.
bool WaitForNoWindow(DWORD processId, const wchar_t *windowClass);

// Read through the window's own messages, which cross processes.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// A window's rectangle in its parent's client pixels; a top-level window's
// on the screen.
RECT PlaceOf(HWND window);
// The window with the keyboard focus in the thread's input.
HWND FocusOf(DWORD threadId);
// The children of a window in their order, which is the order Tab runs in.
std::vector<HWND> ChildrenOf(HWND window);

void SetText(HWND window, const std::wstring &text);

// The class of the system's dialogs: the file dialogs, the error box and
// the question box.
inline constexpr wchar_t DialogClass[] = L"#32770";
// The common file dialog's file name box and file type list.
inline constexpr int FileNameBox = 0x480;
inline constexpr int FileTypeList = 0x470;

// A file dialog, an error box: a modal window of the editor's, found by its
// controls.
class Modal {
public:
    explicit Modal(HWND window) : window_(window) {}

    HWND window() const { return window_; }
    HWND Item(int id) const { return ::GetDlgItem(window_, id); }
    std::wstring FileName() const { return TextOf(Item(FileNameBox)); }
    // The file types that a file dialog lists, in their order.
    std::vector<std::wstring> Types() const;

    // The modal window's buttons are clicked as posted messages: the click
    // returns when the editor has handled it, and the editor may be busy
    // with what comes next.
    bool Click(int id) const;
    bool Confirm(const std::wstring &fileName) const;
    bool Confirm() const { return Click(IDOK); }
    bool Cancel() const { return Click(IDCANCEL); }
    void ChooseType(int index) const;

private:
    HWND window_;
};

// Input as the keyboard and the mouse give it, through the system's input
// queue, to the window in front, which BringToFront makes window; returns
// whether it is in front.
bool BringToFront(HWND window);
// The mouse: a button pressed and let go at a point of the screen, and a
// drag with the left button along points of the screen.
void ClickAt(POINT at, bool right = false);
void DragAlong(const std::vector<POINT> &points);
// A key pressed and let go with Ctrl and Shift held as asked.
void PressKey(WORD key, bool ctrl = false, bool shift = false);
// Characters typed, whatever the keyboard's layout.
void TypeText(const std::wstring &text);
// The middle of a window's rectangle, of a rectangle in its client area, on
// the screen.
POINT CentreOf(HWND window);
POINT CentreOf(HWND window, const RECT &client);

} // namespace tolvane::win32::test
