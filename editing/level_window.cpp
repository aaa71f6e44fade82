/*
 * Carries out a level window's commands by joining the editor, which holds the level and its undo
 * steps, to the host, which supplies dialogs, the clipboard and the error box. Keys go to the
 * editor first, and a command that comes back goes through Perform(). Both ways of saving end in
 * SaveTo(), and closing asks MayClose(), which may save first. What changes outside the editor is
 * flagged here and merged into the editor's own flags by TakeDirty().
 */
#include "editing/level_window.h"

#include "game/level_check.h"
#include "game/level_text.h"
#include "game/messages.h"
#include "ui/slot_preview.h"

#include <utility>

namespace tolvane::editing {

// offered_ reads path_, not opening.path, which has been moved from by then; this relies on path_
// being declared before offered_.
LevelWindow::LevelWindow(int k, LevelOpening opening, LevelWindowHost &host)
    : k_(k), path_(std::move(opening.path)), offered_(path_.empty() ? layout::LevelFileName(k) : path_),
      notes_(std::move(opening.notes)), editor_(opening.grid), host_(host)
{
}

std::string LevelWindow::Caption() const
{
    return layout::LevelCaption(k_, path_, editor_.Changed());
}

bool LevelWindow::KeyDown(const KeyPress &press)
{
    const KeyOutcome outcome = editor_.KeyDown(press);
    if (outcome.beep)
        host_.Beep();
    if (outcome.command)
        Perform(*outcome.command);
    return outcome.handled;
}

void LevelWindow::Perform(LevelCommand command)
{
    switch (command) {
    case LevelCommand::Save:
        Save();
        break;
    case LevelCommand::SaveAs:
        SaveAs();
        break;
    case LevelCommand::Load:
        Load();
        break;
    case LevelCommand::Close:
        // Only a request: the host comes back through MayClose(), so unsaved changes are still
        // asked about.
        host_.CloseWindow();
        break;
    case LevelCommand::Undo:
        editor_.Undo();
        break;
    case LevelCommand::Redo:
        editor_.Redo();
        break;
    case LevelCommand::Cut:
        host_.SetClipboardText(editor_.Cut());
        break;
    case LevelCommand::Copy:
        host_.SetClipboardText(editor_.Copy());
        break;
    case LevelCommand::Paste:
        editor_.Paste(host_.ClipboardText());
        break;
    case LevelCommand::Delete:
        editor_.Delete();
        break;
    case LevelCommand::SelectAll:
        editor_.SelectAll();
        break;
    }
}

bool LevelWindow::SaveTo(const std::string &path)
{
    try {
        SaveLevelFile(path, editor_.Grid(), k_, k_);
    } catch (const platform::InOutError &error) {
        ShowFailure(error);
        return false;
    }
    // Reached only after the write succeeded, so a failed save leaves the level changed and its
    // path as it was.
    editor_.MarkSaved();
    if (path != path_) {
        path_ = path;
        captionDirty_ = true;
    }
    host_.Saved(path_);
    return true;
}

bool LevelWindow::Save()
{
    return path_.empty() ? SaveAs() : SaveTo(path_);
}

bool LevelWindow::SaveAs()
{
    const auto chosen = host_.AskSavePath(offered_);
    if (!chosen)
        return false;
    // Kept even if the save then fails, so the next dialog offers this name again, while path_
    // changes only on success.
    offered_ = *chosen;
    return SaveTo(*chosen);
}

void LevelWindow::Load()
{
    const auto chosen = host_.AskOpenPath();
    if (!chosen)
        return;
    const LevelCheck check = CheckLevelFile(*chosen, k_);
    if (check.error) {
        ShowFailure(*check.error);
        return;
    }
    // The editor takes the grid as one step, and path_ stays, so Save still writes to the level's
    // earlier file.
    editor_.Load(*check.grid);
    notes_ = WarningNotes(check.warnings);
    notesDirty_ = true;
}

bool LevelWindow::MayClose()
{
    if (!editor_.Changed())
        return true;
    switch (host_.AskSaveChanges(layout::SaveChangesQuestion(k_))) {
    case CloseAnswer::Save:
        // A cancelled save dialog or a failed write gives false, which keeps the window open with
        // its changes.
        return Save();
    case CloseAnswer::DontSave:
        return true;
    case CloseAnswer::Cancel:
        break;
    }
    return false;
}

void LevelWindow::ShowFailure(const platform::InOutError &error)
{
    const FailureReport report = DescribeFailure(error);
    host_.ShowError(report.text, ErrorBoxDetail(report));
}

Dirty LevelWindow::TakeDirty()
{
    Dirty dirty = editor_.TakeDirty();
    dirty.caption = dirty.caption || std::exchange(captionDirty_, false);
    dirty.notes = dirty.notes || std::exchange(notesDirty_, false);
    return dirty;
}

} // namespace tolvane::editing
