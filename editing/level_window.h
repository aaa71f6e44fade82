#pragma once

#include "editing/keys.h"
#include "editing/level_editor.h"
#include "editing/level_opening.h"
#include "platform/io/in_out_error.h"
#include "ui/window_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane::editing {

enum class CloseAnswer { Save, DontSave, Cancel };

// What a level window's core asks of the toolkit's window: its dialogs, the
// clipboard, a beep, and the main window. Texts and paths are UTF-8, paths
// in the file system's encoding where it has one.
class LevelWindowHost {
public:
    // The save dialog, with layout::LevelSaveFilter, opening with offered as
    // its file name. Returns the chosen file, or nothing when cancelled.
    virtual std::optional<std::string> AskSavePath(const std::string &offered) = 0;
    // The open dialog, with layout::LevelOpenFilter; as the main window's,
    // it opens with the file last chosen in it.
    virtual std::optional<std::string> AskOpenPath() = 0;
    // question, with layout's SaveAnswer, DontSaveAnswer and CancelAnswer.
    virtual CloseAnswer AskSaveChanges(const std::string &question) = 0;
    // The error box, as the main window shows it: captioned EditorTitle,
    // with text and detail below it.
    virtual void ShowError(const std::string &text, const std::string &detail) = 0;
    virtual void Beep() = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string &text) = 0;
    // Closes the window as its close box would, and so through MayClose().
    virtual void CloseWindow() = 0;
    // The level was saved at path: the main window's slot gets that path in
    // its path box and its check box ticked, as a click would tick it.
    virtual void Saved(const std::string &path) = 0;

protected:
    ~LevelWindowHost() = default;
};

// A level window as every front end has it, with no toolkit: the level's
// editor, the file it saves to, its caption and warnings, and the commands
// that need the window's dialogs. A front end forwards its input to
// KeyDown() and to Editor()'s mouse and tool calls, then draws what
// TakeDirty() names; a failure of a file is shown in the error box and
// leaves everything as it was.
class LevelWindow {
public:
    LevelWindow(int k, LevelOpening opening, LevelWindowHost &host);

    int Slot() const noexcept { return k_; }
    const std::string &Path() const noexcept { return path_; }
    LevelEditor &Editor() noexcept { return editor_; }
    const LevelEditor &Editor() const noexcept { return editor_; }

    // layout::LevelCaption of the level as it stands.
    std::string Caption() const;
    // Below the grid: the check's warnings on the file last read.
    const std::vector<std::string> &Notes() const noexcept { return notes_; }

    // A key: what the editor does with it, with a beep where it refuses it
    // and its command carried out. Returns whether it was the core's.
    bool KeyDown(const KeyPress &press);
    void Perform(LevelCommand command);

    // Writes the level text (SaveLevelFile) to the level's file, or, for an
    // untitled level, as SaveAs() does. Returns whether it was saved.
    bool Save();
    // Asks for a file, offering the one last chosen, at first the level's
    // own or layout::LevelFileName, and saves to it; the level is then that
    // file's.
    bool SaveAs();
    // Asks for a level file and puts its grid, read as a save reads it, in
    // place of the level as one undo step; the level still saves to its own.
    void Load();
    // Whether the window may close now: when the level has changed, after
    // asking whether to save it, and saving it if so.
    bool MayClose();

    Dirty TakeDirty();

private:
    bool SaveTo(const std::string &path);
    void ShowFailure(const platform::InOutError &error);

    int k_;
    std::string path_;
    std::string offered_;
    std::vector<std::string> notes_;
    LevelEditor editor_;
    LevelWindowHost &host_;
    bool captionDirty_ = false;
    bool notesDirty_ = false;
};

} // namespace tolvane::editing
