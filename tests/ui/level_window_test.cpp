// The level window driven as a user drives it: the main window's context
// menus, the mouse on the grid and palette, keys typed into the grid, the
// dialogs answered, and what lands in the main window and the files.

#include "game/level_picture.h"
#include "game/level_reader.h"
#include "game/level_text.h"
#include "game/png_file.h"
#include "platform/qt/native_path.h"
#include "tests/support/test_support.h"
#include "tests/ui/qt_support.h"
#include "tests/ui/window_waits.h"
#include "ui/qt/level_window.h"
#include "ui/qt/level_windows.h"
#include "ui/qt/unit1.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using tolvane::Cell;
using tolvane::GameImage;
using tolvane::LevelGrid;
using tolvane::test::DeadlineMs;
using tolvane::test::ExpectNoWaitLeft;
using tolvane::test::ReadFile;
using tolvane::test::Texts;
using tolvane::test::WhenUp;

// The level windows open: the class has no meta-object of its own for
// findChildren() to tell it by.
int LevelWindowsOpen()
{
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += dynamic_cast<TLevelWindow *>(window) && window->isVisible() ? 1 : 0;
    return open;
}

class LevelWindowTest : public testing::Test {
protected:
    LevelWindowTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, DeadlineMs)) << "the window was not shown";
    }
    ~LevelWindowTest() override { ExpectNoWaitLeft(); }

    // A right click on control, as the window system delivers it.
    void RightClick(QWidget *control)
    {
        const QPoint at = control->mapTo(&form, control->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
    }

    // Opens slot k's window from the context menu of control, with the
    // menu's accelerator; returns the menu's items.
    QStringList EditFromMenu(int k, QWidget *control, const std::function<void()> &open = {})
    {
        QStringList items;
        WhenUp<QMenu>([&](QMenu *menu) {
            items = Texts(menu);
            QTest::keyClick(menu, Qt::Key_E);
        });
        if (open)
            open();
        else
            RightClick(control);
        QCoreApplication::processEvents();
        if (TLevelWindow *window = form.LevelWindows1->Window(k)) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window, DeadlineMs)) << "the level window was not shown";
        }
        return items;
    }

    TLevelWindow *Open(int k)
    {
        EditFromMenu(k, form.Row(k).checkBox);
        TLevelWindow *window = form.LevelWindows1->Window(k);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // A mouse action on a widget of a level window, as the window system
    // delivers it.
    static void Mouse(QTest::MouseAction action, QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {})
    {
        QWindow *window = widget->window()->windowHandle();
        const QPoint inWindow = widget->mapTo(widget->window(), at);
        if (action == QTest::MouseMove)
            QTest::mouseMove(window, inWindow);
        else
            QTest::mouseEvent(action, window, button, modifiers, inWindow);
        QCoreApplication::processEvents();
    }

    static QPoint Centre(TLevelWindow *window, Cell cell)
    {
        return window->Grid()->CellRect(cell.row, cell.column).center();
    }

    static void Keys(TLevelWindow *window, const QString &keys)
    {
        QTest::keyClicks(window->Grid(), keys);
        QCoreApplication::processEvents();
    }

    static void Key(TLevelWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window->Grid(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Answers the question on closing with the button captioned answer, and
    // returns the question and its buttons' captions, which the platform's
    // style puts in its own order.
    static QStringList AnswerClose(const QString &answer, const std::function<void()> &close)
    {
        QStringList asked;
        WhenUp<QMessageBox>([&](QMessageBox *box) {
            asked << box->text();
            QStringList buttons;
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            buttons.sort();
            asked << buttons;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer) {
                    button->click();
                    return;
                }
            box->reject();
        });
        close();
        QCoreApplication::processEvents();
        return asked;
    }

    QString Path(const std::string &name) { return QString::fromStdString(dir / name); }

    tolvane::test::TempDir dir;
    GameImage image;
    TForm1 form{image};
};

TEST_F(LevelWindowTest, EachRowsContextMenuOpensItsSlotsOneWindow)
{
    // Nothing of a level window exists before it is asked for.
    EXPECT_EQ(LevelWindowsOpen(), 0);

    EXPECT_EQ(EditFromMenu(3, form.Row(3).checkBox), QStringList{"&Edit level 03…"});
    TLevelWindow *window = form.LevelWindows1->Window(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Level 03 — Tolvane Editor");
    EXPECT_EQ(window->windowType(), Qt::Window);
    EXPECT_EQ(window->parentWidget(), &form);
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->Core().Editor().Grid(), image.Level(3));
    EXPECT_TRUE(form.isEnabled());

    // Again, from Shift+F10 on the focused check box: the same window.
    form.activateWindow();
    form.Row(3).checkBox->setFocus();
    EditFromMenu(3, nullptr, [&] { QTest::keyClick(form.Row(3).checkBox, Qt::Key_F10, Qt::ShiftModifier); });
    EXPECT_EQ(form.LevelWindows1->Window(3), window);
    // And from the context-menu key, which the window system turns into a
    // context menu event from the keyboard for the focused control.
    const QStringList fromKey = EditFromMenu(3, nullptr, [&] {
        QWidget *focused = form.Row(3).checkBox;
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, focused->rect().center(),
                                  focused->mapToGlobal(focused->rect().center()));
        QApplication::sendEvent(focused, &menuKey);
    });
    EXPECT_EQ(fromKey, QStringList{"&Edit level 03…"});
    EXPECT_EQ(form.LevelWindows1->Window(3), window);
    EXPECT_EQ(LevelWindowsOpen(), 1);

    // A disabled path box has the item alone; an enabled one keeps its own
    // items below it.
    EditFromMenu(5, form.Row(5).edit);
    EXPECT_NE(form.LevelWindows1->Window(5), nullptr);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.Row(6).checkBox->geometry().center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.Row(6).checkBox->isChecked());
    const QStringList items = EditFromMenu(6, form.Row(6).edit);
    ASSERT_GT(items.size(), 3);
    EXPECT_EQ(items[0], "&Edit level 06…");
    EXPECT_EQ(items[1], "-");
    EXPECT_TRUE(items.join(' ').contains("&Copy")) << items.join(' ').toStdString();
    EXPECT_EQ(LevelWindowsOpen(), 3);
}

TEST_F(LevelWindowTest, PaintTypeUndoSaveAndTheMainWindowPlacesTheLevel)
{
    TLevelWindow *window = Open(3);
    ASSERT_NE(window, nullptr);
    LevelGrid expected = image.Level(3);

    // The palette's code 39 as the brush, then a drag with the pencil.
    PaletteView *palette = window->Palette();
    Mouse(QTest::MouseClick, palette, palette->CellRect(1, 19).center());
    EXPECT_EQ(window->Core().Editor().Brush(), 39);
    Mouse(QTest::MousePress, window->Grid(), Centre(window, {0, 0}));
    Mouse(QTest::MouseMove, window->Grid(), Centre(window, {0, 4}));
    Mouse(QTest::MouseRelease, window->Grid(), Centre(window, {0, 4}));
    for (int c = 0; c <= 4; ++c)
        expected[tolvane::CellIndex(0, c)] = 39;
    EXPECT_EQ(window->Core().Editor().Grid(), expected);
    EXPECT_EQ(window->windowTitle(), "*Level 03 — Tolvane Editor");
    EXPECT_EQ(window->Status()->text(), "Row 1, column 5: 39");

    // A row typed as the level file has it; Tab puts a code in, too.
    Key(window, Qt::Key_Down);
    Keys(window, "1, 2, 3,4\t5,");
    for (int c = 0; c <= 4; ++c)
        expected[tolvane::CellIndex(1, c)] = static_cast<std::uint8_t>(c + 1);
    EXPECT_EQ(window->Core().Editor().Grid(), expected);
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    expected[tolvane::CellIndex(1, 4)] = image.Level(3)[tolvane::CellIndex(1, 4)];
    EXPECT_EQ(window->Core().Editor().Grid(), expected);

    // Saved: the dialog asks for a name, the file is the level text, and
    // the main window's slot is ticked with the path.
    const QString saved = Path("castle.txt");
    QStringList filters;
    QString offered;
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        offered = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->selectFile(saved);
        static_cast<QDialog *>(dialog)->accept();
    });
    Key(window, Qt::Key_S, Qt::ControlModifier);
    // A type for each format the level is written in, the level text first.
    ASSERT_EQ(filters.size(), 5);
    for (int i = 0; const char *type : {"*.txt", "*.csv", "*.tmx", "*.png", "*.*"})
        EXPECT_TRUE(filters.value(i++).startsWith(type)) << filters.join(' ').toStdString();
    EXPECT_EQ(offered, "level03.txt");
    const tolvane::test::Bytes text = ReadFile(platform::NativePath(saved));
    EXPECT_EQ(std::string(text.begin(), text.end()), tolvane::LevelText(expected, 3));
    EXPECT_EQ(window->windowTitle(), "Level 03 — castle.txt — Tolvane Editor");
    EXPECT_TRUE(form.Row(3).checkBox->isChecked());
    EXPECT_TRUE(form.Row(3).edit->isEnabled());
    EXPECT_EQ(form.Row(3).edit->text(), saved);

    // The main window's Save as places the saved level.
    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("out.fxe"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(form.Button11, Qt::LeftButton);
    QCoreApplication::processEvents();
    const tolvane::test::Bytes game = ReadFile(dir / "out.fxe");
    ASSERT_EQ(game.size(), tolvane::GameImageSize);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), game.begin() + tolvane::LevelEntryOffset(3)));
}

TEST_F(LevelWindowTest, ExportFromTheFileMenuWritesAPictureAndLeavesTheSlot)
{
    TLevelWindow *window = Open(4);
    ASSERT_NE(window, nullptr);
    const auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QStringList file;
    for (const QAction *action : bar->actions().value(0)->menu()->actions())
        file << action->text();
    EXPECT_TRUE(file.contains("&Export…\tCtrl+E")) << file.join(' ').toStdString();

    WhenUp<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(Path("level.png"));
        static_cast<QDialog *>(dialog)->accept();
    });
    Key(window, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(dir / "level.png"), tolvane::PngFile(tolvane::LevelPicture(image.Level(4))));
    EXPECT_FALSE(form.Row(4).checkBox->isChecked());
    EXPECT_EQ(window->windowTitle(), "Level 04 — Tolvane Editor");
}

TEST_F(LevelWindowTest, ATickedFileOpensWithItsWarningsAndAFileThatFailsOpensNothing)
{
    std::string large = "{\r\n300";
    for (std::size_t i = 1; i < tolvane::LevelGridSize; ++i)
        large += ", 0";
    tolvane::test::WriteFile(dir / "large.txt", large);
    form.Row(2).checkBox->setChecked(true);
    form.Row(2).edit->setText(Path("large.txt"));
    TLevelWindow *window = Open(2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Level 02 — large.txt — Tolvane Editor");
    EXPECT_EQ(window->Core().Editor().Grid()[0], 44);
    EXPECT_TRUE(window->NotesLabel()->isVisible());
    EXPECT_EQ(window->NotesLabel()->text(), "Line 2, column 1: 300 is above 255 and is read as 44.");

    tolvane::test::WriteFile(dir / "short.txt", "{ 1, 2, 3 }");
    form.Row(4).checkBox->setChecked(true);
    form.Row(4).edit->setText(Path("short.txt"));
    QString shown;
    WhenUp<QMessageBox>([&](QMessageBox *box) {
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    EditFromMenu(4, form.Row(4).checkBox);
    EXPECT_EQ(shown, "Read beyond end of file.");
    EXPECT_EQ(form.LevelWindows1->Window(4), nullptr);
}

TEST_F(LevelWindowTest, ClosingAChangedWindowAsksFirst)
{
    QPointer<TLevelWindow> window = Open(7);
    ASSERT_TRUE(window);
    Keys(window, "9,");
    const QStringList asked = AnswerClose("Cancel", [&] { Key(window, Qt::Key_W, Qt::ControlModifier); });
    EXPECT_EQ(asked, QStringList({"Save changes to level 07?", "Cancel", "Don't save", "Save"}));
    EXPECT_TRUE(window && window->isVisible());

    AnswerClose("Don't save", [&] { window->close(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_TRUE(dir.Names().empty());
    // A closed window opens afresh, from the slot.
    TLevelWindow *again = Open(7);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Core().Editor().Grid(), image.Level(7));
}

TEST_F(LevelWindowTest, ClosingTheMainWindowClosesEveryLevelWindowAskingForChangedOnes)
{
    QPointer<TLevelWindow> unchanged = Open(2);
    QPointer<TLevelWindow> changed = Open(5);
    ASSERT_TRUE(unchanged && changed);
    Keys(changed, "1,");

    EXPECT_EQ(AnswerClose("Cancel", [&] { form.close(); }).value(0), "Save changes to level 05?");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(changed && changed->isVisible());

    AnswerClose("Save", [&] {
        WhenUp<QFileDialog>([&](QFileDialog *dialog) {
            dialog->selectFile(Path("five.txt"));
            static_cast<QDialog *>(dialog)->accept();
        });
        form.close();
    });
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(tolvane::ReadLevelFile(dir / "five.txt")[0], 1);
}

TEST_F(LevelWindowTest, ScreenReadersHearTheCursorsCellAndEveryPartsName)
{
    TLevelWindow *window = Open(1);
    ASSERT_NE(window, nullptr);
    const auto name = [](QWidget *widget) {
        const QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    const LevelGrid grid = image.Level(1);
    EXPECT_EQ(name(window->Grid()), QStringLiteral("Row 1, column 1: %1").arg(grid[0]));
    Key(window, Qt::Key_End);
    Key(window, Qt::Key_Down);
    EXPECT_EQ(name(window->Grid()), QStringLiteral("Row 2, column 20: %1").arg(grid[tolvane::CellIndex(1, 19)]));
    EXPECT_EQ(name(window->Palette()), "Palette");
    for (const auto &tool : tolvane::layout::ToolButtons) {
        QToolButton *button = window->ToolButton(tool.tool);
        EXPECT_EQ(name(button), tool.name);
        EXPECT_TRUE(button->text().endsWith(QStringLiteral("(%1)").arg(tool.key)));
    }
    // The tool's key checks its button.
    Key(window, Qt::Key_F);
    EXPECT_TRUE(window->ToolButton(tolvane::layout::LevelTool::Fill)->isChecked());
}

} // namespace
