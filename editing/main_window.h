#pragma once

#include "editing/level_opening.h"
#include "game/game_image.h"
#include "game/messages.h"
#include "game/types.h"
#include "ui/slot_preview.h"
#include "ui/window_layout.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::editing {

// The main window's file dialogs: OpenDialog1, which the Open buttons
// share; SaveDialog1 of Save as; and the open dialogs of the base commands,
// with layout::GameOpenFilter and layout::PatchOpenFilter.
enum class MainDialog { LevelFile, Output, GameFile, Patch };

// What the main window's presenter asks of the toolkit's window: the state
// of its controls, its dialogs and its error box. Paths are in the file
// system's encoding, UTF-8 on Windows.
class MainWindowHost {
public:
    // Whether slot k's check box is ticked, and the text of its path box.
    virtual bool Ticked(int k) const = 0;
    virtual std::string PathText(int k) const = 0;
    virtual void SetPathText(int k, const std::string &path) = 0;
    // Clicks slot k's check box as the user does, so that its click handler
    // runs.
    virtual void ClickCheckBox(int k) = 0;
    // Enables or disables slot k's path box and Open button.
    virtual void EnableRow(int k, bool enabled) = 0;
    // Shows the dialog, modal over the window; each remembers the file and
    // the type last confirmed in it. Returns the chosen file, or nothing when
    // cancelled.
    virtual std::optional<std::string> AskFile(MainDialog dialog) = 0;
    // The error box: captioned layout::EditorTitle, text and detail below it.
    virtual void ShowError(const std::string &text, const std::string &detail) = 0;

protected:
    ~MainWindowHost() = default;
};

// Where files are dropped on the main window: onto a control of slot k's
// row, or, with k 0, anywhere else: its free area, a label or Save as.
struct DropPlace {
    int k = 0;
    layout::SlotControl control = layout::SlotControl::CheckBox;
};

// The main window as every front end has it, with no toolkit: its ten
// slots, the run's game image that Save as writes and that the base
// commands replace, the rules for dropped files and what each tooltip and
// level window shows. A front end turns its controls' events into the calls
// below; every handler shows its failure in the error box and leaves the
// window as it was.
class MainWindow {
public:
    // image is the run's game image, which this replaces when the base
    // changes; both it and host must outlive this.
    MainWindow(GameImage &image, MainWindowHost &host);

    const GameImage &Image() const noexcept { return image_; }
    // What the levels of the image that no save placed come from.
    const GameBaseNames &Base() const noexcept { return base_; }

    // Slot k as the window holds it: ticked or not, and its path box's text.
    LevelSlot Slot(int k) const;
    LevelSlots Slots() const;

    // The handlers of the layout's controls, written once for slot k:
    // a tick enables slot k's path box and Open button, an untick disables
    // them; Open puts the file chosen in OpenDialog1 into the path box; Save
    // as writes the game file chosen in SaveDialog1 (SaveGameFile).
    void CheckBoxClick(int k);
    void ButtonClick(int k);
    void Button11Click();

    // A base command of the window's context menu. A game file chosen is
    // read as tolvane-build's --from reads it and becomes the image, and the
    // levels placed before are gone; a patch chosen is applied to the image
    // as it stands, as --apply applies one, a level placed before that it
    // leaves alone staying placed; the built-in game is a new start too.
    void Perform(layout::BaseCommand command);

    // Whether the window takes files dropped at place, files of them: onto
    // a path box any number, else one.
    bool TakesDrop(const DropPlace &place, std::size_t files) const;
    // Files dropped from a file manager at place, unless TakesDrop refuses
    // them. One onto a control of a row is the slot's, its check box ticked
    // as a click ticks it, unless it is a game file or a patch (by its first
    // bytes, KindOfFile) dropped anywhere but the path box, which it is
    // everywhere else on the window: the image then starts from it or has it
    // applied, as Perform does. Several onto slot k's path box fill slot k
    // and those after it, in the order of their names as file managers list
    // them, each as one file does; when they do not fit, the error box says
    // so and nothing changes.
    void Dropped(const DropPlace &place, std::vector<std::string> paths);

    // A level window of slot k saved its level at path: the slot gets the
    // path, and its check box is ticked as a click would tick it.
    void LevelSaved(int k, const std::string &path);

    // What slot k's tooltip shows now (PreviewSlot); never throws.
    SlotPreview Preview(int k) const;
    // What slot k's level window opens with (OpenSlot). Throws the FileError
    // of a level file that fails to read.
    LevelOpening OpenLevel(int k) const;

    // Runs handler, and shows what it throws in the error box: a failed file
    // operation as DescribeFailure tells it, anything else by its text.
    void Handle(const std::function<void()> &handler);

private:
    void PutPath(int k, const std::string &path);
    void FillSlots(int k, std::vector<std::string> paths);
    void StartFrom(const std::string &path);
    void ApplyPatch(const std::string &path);

    GameImage &image_;
    MainWindowHost &host_;
    GameBaseNames base_;
};

// paths in the order a file manager lists their names: by the last part of
// each, with runs of digits compared by their value and letters whatever
// their case, so that level2.txt comes before Level10.txt.
std::vector<std::string> InNameOrder(std::vector<std::string> paths);

} // namespace tolvane::editing
