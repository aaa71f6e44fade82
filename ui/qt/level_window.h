#pragma once

#include "editing/level_window.h"
#include "platform/qt/file_dialog.h"
#include "ui/qt/level_grid_view.h"
#include "ui/qt/palette_view.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

// The level window of one slot, on Qt Widgets: a normal, resizable window
// owned by the main window, neither modal to the other. Its menus, tool
// buttons, grid, palette, warnings and status line are drawn from what its
// core (editing/level_window.h) says; every key and click goes to the core.
// Closing it asks to save a changed level first, and a closed window is
// deleted.
class TLevelWindow : public QWidget, public tolvane::editing::LevelWindowHost {
public:
    // The window of slot k, opened as opening says; owner is the main
    // window; saved is told each path the level is saved at.
    TLevelWindow(int k, tolvane::editing::LevelOpening opening, QWidget *owner,
                 std::function<void(const std::string &)> saved);

    tolvane::editing::LevelWindow &Core() noexcept { return core_; }
    LevelGridView *Grid() const noexcept { return grid_; }
    PaletteView *Palette() const noexcept { return palette_; }
    QToolButton *ToolButton(tolvane::layout::LevelTool tool) const;
    QLabel *Status() const noexcept { return status_; }
    QLabel *NotesLabel() const noexcept { return notes_; }

    platform::FileDialog SaveDialog;
    platform::FileDialog OpenDialog;

    std::optional<std::string> AskSavePath(const std::string &offered) override;
    std::optional<std::string> AskOpenPath() override;
    tolvane::editing::CloseAnswer AskSaveChanges(const std::string &question) override;
    void ShowError(const std::string &text, const std::string &detail) override;
    void Beep() override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string &text) override;
    void CloseWindow() override;
    void Saved(const std::string &path) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The grid's keys, Tab among them, before Qt takes Tab to move the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MakeMenus();
    QWidget *MakeTools();
    // Runs what the user asked for, then draws what it changed; an
    // exception may not pass through Qt's frames, so one stops here, in the
    // error box.
    void Run(const std::function<void()> &action);
    bool Key(const QKeyEvent &event);
    void Refresh();

    tolvane::editing::LevelWindow core_;
    std::function<void(const std::string &)> saved_;
    LevelGridView *grid_ = nullptr;
    PaletteView *palette_ = nullptr;
    std::array<QToolButton *, std::size(tolvane::layout::ToolButtons)> tools_{};
    QLabel *brush_ = nullptr;
    QLabel *notes_ = nullptr;
    QLabel *status_ = nullptr;
};

// A key as the level window's core takes it; nothing for a key it has no
// use for.
std::optional<tolvane::editing::KeyPress> LevelKey(const QKeyEvent &event);
