/*
 * Puts the Qt window around an editing core that holds the level's state. Menu commands, tools,
 * palette and keys go through Run, which calls the core and then Refresh; the grid's mouse events
 * reach the editor directly and then call Refresh. Refresh asks the core what changed and updates
 * those widgets alone. In the other direction the core was given this window, and calls it for
 * paths, questions, errors, the clipboard and closing.
 */
#include "ui/qt/level_window.h"

#include "platform/qt/error_box.h"
#include "platform/qt/native_path.h"
#include "ui/qt/dialog_types.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace layout = tolvane::layout;
namespace editing = tolvane::editing;
using editing::Key;

namespace {

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text);
}

// Joins the lines with no break after the last; an empty list gives an empty text.
QString Lines(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << platform::FromNative(line);
    return list.join(u'\n');
}

} // namespace

// Gives nothing for a key the editor has no use for, so that the caller can leave it to Qt.
// Shift+Tab arrives from Qt as Key_Backtab and becomes Tab with the shift flag set.
std::optional<editing::KeyPress> LevelKey(const QKeyEvent &event)
{
    constexpr std::pair<int, Key> NamedKeys[] = {
        {Qt::Key_Left, Key::Left},     {Qt::Key_Right, Key::Right},         {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},     {Qt::Key_Home, Key::Home},           {Qt::Key_End, Key::End},
        {Qt::Key_Return, Key::Enter},  {Qt::Key_Enter, Key::Enter},         {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Backtab, Key::Tab},   {Qt::Key_Backspace, Key::Backspace}, {Qt::Key_Delete, Key::Delete},
        {Qt::Key_Escape, Key::Escape},
    };
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    editing::KeyPress press{Key::Character, 0, (modifiers & Qt::ShiftModifier) != 0,
                            (modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::AltModifier) != 0};
    const int key = event.key();
    for (const auto &[qtKey, named] : NamedKeys)
        if (key == qtKey) {
            press.key = named;
            return press;
        }
    // Qt's codes of these keys are their characters', the upper-case one for
    // a letter, on the keypad as well.
    if (key == Qt::Key_Space || key == Qt::Key_Comma || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        // The codes let through here are all ASCII, so the cast loses nothing.
        press.character = static_cast<char>(key);
        return press;
    }
    return std::nullopt;
}

TLevelWindow::TLevelWindow(int k, editing::LevelOpening opening, QWidget *owner,
                           std::function<void(const std::string &)> saved)
    : QWidget(owner, Qt::Window), SaveDialog(platform::FileDialog::Purpose::Save, DialogTypes(layout::LevelSaveFilter)),
      OpenDialog(platform::FileDialog::Purpose::Open, DialogTypes(layout::LevelOpenFilter)),
      core_(k, std::move(opening), *this), saved_(std::move(saved))
{
    // Qt deletes the window once a close is accepted, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("LevelWindow%1").arg(k));

    grid_ = new LevelGridView(
        core_, [this] { Refresh(); }, this);
    grid_->setAccessibleDescription(QString::fromLatin1(layout::GridDescription));
    // The grid normally has the focus; the filter sees its keys before the grid does.
    grid_->installEventFilter(this);
    palette_ =
        new PaletteView([this](std::uint8_t code) { Run([this, code] { core_.Editor().SetBrush(code); }); }, this);
    notes_ = new QLabel(this);
    notes_->setAccessibleName(QString::fromLatin1(layout::NotesName));
    notes_->setWordWrap(true);
    status_ = new QLabel(this);
    status_->setAccessibleName(QString::fromLatin1(layout::StatusName));
    status_->setFrameShape(QFrame::StyledPanel);

    auto *column = new QVBoxLayout(this);
    column->addWidget(MakeTools());
    column->addWidget(grid_, 1);
    column->addWidget(palette_);
    column->addWidget(notes_);
    column->addWidget(status_);
    MakeMenus();

    // Refresh writes just what the core reports as changed, so the first texts are set here by
    // hand. MakeTools has to run before this, as it makes brush_ and the tool buttons.
    setWindowTitle(platform::FromNative(core_.Caption()));
    grid_->setAccessibleName(Utf8(core_.Editor().CursorText()));
    status_->setText(Utf8(core_.Editor().StatusText()));
    brush_->setText(Utf8(layout::BrushText(core_.Editor().Brush())));
    palette_->SetBrush(core_.Editor().Brush());
    notes_->setText(Lines(core_.Notes()));
    notes_->setVisible(!core_.Notes().empty());
    ToolButton(core_.Editor().Tool())->setChecked(true);
    // Drawn at the scale it opens at, where the screen has room.
    const QSize room = owner && owner->screen() ? owner->screen()->availableGeometry().size() * 9 / 10 : QSize();
    // Nine tenths of the free screen at most: 1920 by 1040 allows 1728 by 936. Without an owner or
    // its screen, room is a default QSize, which is invalid, and the full size hint is used.
    resize(room.isValid() ? sizeHint().boundedTo(room) : sizeHint());
    grid_->setFocus();
}

// Fills tools_ in the order of layout::ToolButtons; ToolButton relies on the two having the same
// indexes.
QWidget *TLevelWindow::MakeTools()
{
    auto *tools = new QWidget(this);
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < std::size(layout::ToolButtons); ++i) {
        const layout::ToolButton &tool = layout::ToolButtons[i];
        auto *button = new QToolButton(tools);
        button->setText(Utf8(layout::ToolCaption(tool)));
        button->setCheckable(true);
        // Buttons of one parent exclude each other, so checking one releases the previous one.
        button->setAutoExclusive(true);
        button->setAccessibleName(QString::fromLatin1(tool.name));
        button->setAccessibleDescription(QString::fromLatin1(tool.description));
        // Listens to clicked, which setChecked does not send, so Refresh can check a button
        // without setting the tool again.
        connect(button, &QToolButton::clicked, this,
                [this, which = tool.tool] { Run([this, which] { core_.Editor().SetTool(which); }); });
        row->addWidget(button);
        tools_[i] = button;
    }
    row->addStretch(1);
    brush_ = new QLabel(tools);
    row->addWidget(brush_);
    return tools;
}

void TLevelWindow::MakeMenus()
{
    auto *bar = new QMenuBar(this);
    // Needs the layout that the constructor has already made; layout() is the widget's own,
    // layout:: the namespace.
    layout()->setMenuBar(bar);
    for (const layout::CommandMenu &menu : layout::CommandMenus) {
        QMenu *items = bar->addMenu(QString::fromLatin1(menu.caption));
        for (const layout::LevelCommand command : menu.commands) {
            QAction *action = items->addAction(Utf8(layout::MenuItemText(command)));
            connect(action, &QAction::triggered, this,
                    [this, command] { Run([this, command] { core_.Perform(command); }); });
            // Whether there is something to undo or redo is asked as the menu opens; the other
            // items stay enabled.
            if (command == layout::LevelCommand::Undo || command == layout::LevelCommand::Redo)
                connect(items, &QMenu::aboutToShow, action, [this, action, command] {
                    action->setEnabled(command == layout::LevelCommand::Undo ? core_.Editor().CanUndo()
                                                                             : core_.Editor().CanRedo());
                });
        }
    }
}

// The callers use the result unchecked, so a tool that the editor can hold needs an entry in
// layout::ToolButtons.
QToolButton *TLevelWindow::ToolButton(layout::LevelTool tool) const
{
    for (std::size_t i = 0; i < std::size(layout::ToolButtons); ++i)
        if (layout::ToolButtons[i].tool == tool)
            return tools_[i];
    return nullptr;
}

// Runs one action on the core and shows a standard exception as an error box instead of letting it
// pass into Qt's event loop. Refresh follows in both cases, so changes made before a failure are
// shown too.
void TLevelWindow::Run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        ShowError(error.what(), {});
    }
    Refresh();
}

void TLevelWindow::Refresh()
{
    const editing::Dirty dirty = core_.TakeDirty();
    const editing::LevelEditor &editor = core_.Editor();
    if (dirty.cells.any())
        grid_->Repaint(dirty.cells);
    if (dirty.cursor)
        grid_->setAccessibleName(Utf8(editor.CursorText()));
    if (dirty.status)
        status_->setText(Utf8(editor.StatusText()));
    if (dirty.brush) {
        brush_->setText(Utf8(layout::BrushText(editor.Brush())));
        palette_->SetBrush(editor.Brush());
    }
    if (dirty.tool)
        ToolButton(editor.Tool())->setChecked(true);
    if (dirty.caption)
        setWindowTitle(platform::FromNative(core_.Caption()));
    if (dirty.notes) {
        notes_->setText(Lines(core_.Notes()));
        // Hidden when empty, so that the label takes no room in the column.
        notes_->setVisible(!core_.Notes().empty());
    }
}

bool TLevelWindow::Key(const QKeyEvent &event)
{
    const auto press = LevelKey(event);
    if (!press)
        return false;
    // Stays false if KeyDown throws, since Run catches the error; the key then counts as not
    // handled.
    bool handled = false;
    Run([&] { handled = core_.KeyDown(*press); });
    return handled;
}

bool TLevelWindow::eventFilter(QObject *watched, QEvent *event)
{
    // True ends the event here. As the filter runs before the grid's own handling, the core gets
    // Tab before Qt can move the focus with it.
    if (watched == grid_ && event->type() == QEvent::KeyPress)
        return Key(*static_cast<QKeyEvent *>(event));
    return false;
}

// Serves keys that come to the window itself and not through the filter; those the core leaves go
// to Qt's default handling.
void TLevelWindow::keyPressEvent(QKeyEvent *event)
{
    if (!Key(*event))
        QWidget::keyPressEvent(event);
}

void TLevelWindow::closeEvent(QCloseEvent *event)
{
    // Starts as false, so that an error while asking or saving keeps the window open.
    bool mayClose = false;
    Run([&] { mayClose = core_.MayClose(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

std::optional<std::string> TLevelWindow::AskSavePath(const std::string &offered)
{
    SaveDialog.setFileName(platform::FromNative(offered));
    // Has to use the filter that SaveDialog was built from, because the result is a position in
    // it: a name ending in .csv gives 2.
    SaveDialog.setFilterIndex(layout::FileTypeOf(layout::LevelSaveFilter, offered));
    if (!SaveDialog.Execute(this))
        return std::nullopt;
    return platform::NativePath(SaveDialog.fileName());
}

std::optional<std::string> TLevelWindow::AskOpenPath()
{
    if (!OpenDialog.Execute(this))
        return std::nullopt;
    return platform::NativePath(OpenDialog.fileName());
}

// Escape and closing the box count as Cancel, and so does whatever is not Save or Don't Save;
// changes are given up on an explicit click alone.
editing::CloseAnswer TLevelWindow::AskSaveChanges(const std::string &question)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(layout::EditorTitle), Utf8(question),
                    QMessageBox::NoButton, this);
    QPushButton *save = box.addButton(QString::fromLatin1(layout::SaveAnswer), QMessageBox::AcceptRole);
    QPushButton *dontSave = box.addButton(QString::fromLatin1(layout::DontSaveAnswer), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QString::fromLatin1(layout::CancelAnswer), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (box.clickedButton() == save)
        return editing::CloseAnswer::Save;
    return box.clickedButton() == dontSave ? editing::CloseAnswer::DontSave : editing::CloseAnswer::Cancel;
}

void TLevelWindow::ShowError(const std::string &text, const std::string &detail)
{
    platform::ShowErrorBox(this, QString::fromLatin1(layout::EditorTitle), platform::FromNative(text),
                           platform::FromNative(detail));
}

void TLevelWindow::Beep()
{
    QApplication::beep();
}

std::string TLevelWindow::ClipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

void TLevelWindow::SetClipboardText(const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TLevelWindow::CloseWindow()
{
    // Goes through closeEvent, so the core's MayClose still decides. Qt defers the deletion, which
    // lets a Run that is still under way finish its Refresh.
    close();
}

void TLevelWindow::Saved(const std::string &path)
{
    // The callback may be empty, and calling an empty std::function throws.
    if (saved_)
        saved_(path);
}
