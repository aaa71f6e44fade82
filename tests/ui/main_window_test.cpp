// The main window's base commands and drops of several files, driven as a
// user drives them: the context menu of the window's free area, its labels
// and Save as, the dialogs answered, files dropped, and what the tooltips,
// the level windows and Save as then show and write. What each does in
// every case is its presenter's, tested without a window; these check that
// the window hands it every event and shows what it says.

#include "game/patch_writer.h"
#include "platform/qt/native_path.h"
#include "tests/support/test_support.h"
#include "tests/ui/qt_support.h"
#include "tests/ui/window_waits.h"
#include "ui/qt/level_window.h"
#include "ui/qt/level_windows.h"
#include "ui/qt/unit1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>

#include <string>

namespace {

using tolvane::GameImage;
using tolvane::LevelCount;
using tolvane::test::Bytes;
using tolvane::test::ExpectNoWaitLeft;
using tolvane::test::ReadFile;
using tolvane::test::ShownTypes;
using tolvane::test::Texts;
using tolvane::test::WhenUp;

// What an error box said: its text, and the detail below it.
QStringList Said(QMessageBox *box)
{
    QString detail = box->informativeText();
    return {box->text(), detail.remove(QChar(0x200B))};
}

class EditorBaseTest : public testing::Test {
protected:
    EditorBaseTest()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    ~EditorBaseTest() override { ExpectNoWaitLeft(); }

    QString Path(const std::string &name) const { return QString::fromStdString(dir / name); }

    QString File(const std::string &name, const Bytes &bytes) const
    {
        tolvane::test::WriteFile(dir / name, std::string(bytes.begin(), bytes.end()));
        return Path(name);
    }

    // The menu that a right click at a point of the form's opens, as the
    // window system delivers it, answered with key; returns its items.
    QStringList ChooseAt(QPoint at, Qt::Key key)
    {
        QStringList items;
        WhenUp<QMenu>([&](QMenu *menu) {
            items = Texts(menu);
            QTest::keyClick(menu, key);
        });
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        return items;
    }

    // The next file dialog, confirmed with path; returns its file types.
    static QStringList ConfirmNextDialog(const QString &path, QStringList &types)
    {
        WhenUp<QFileDialog>([&types, path](QFileDialog *dialog) {
            types = ShownTypes(dialog);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        return types;
    }

    // The next error box's texts, once it is dismissed.
    static void NoteNextError(QStringList &said)
    {
        WhenUp<QMessageBox>([&said](QMessageBox *box) {
            said = Said(box);
            box->button(QMessageBox::Ok)->click();
        });
    }

    // The text of the tooltip that control shows now.
    static QString Tip(QWidget *control)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(control, &help);
        QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }

    void SaveAs(const QString &output)
    {
        QStringList types;
        ConfirmNextDialog(output, types);
        QTest::mouseClick(form.Button11, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    tolvane::test::TempDir dir;
    GameImage image;
    TForm1 form{image};
    // A game file with levels 5 and 6 of its own, and a patch of it.
    const Bytes castle = tolvane::test::ChangedGame(tolvane::test::TemplateBytes(), {5, 6}, {}, 10);
    const Bytes patched = tolvane::test::ChangedGame(castle, {6}, {}, 20);
    const QString castlePath = File("castle.fxe", castle);
    const QString patchPath = File("a.ips", tolvane::IpsPatch(castle, patched));
};

TEST_F(EditorBaseTest, TheFreeAreasMenuStartsFromAGameFileAppliesAPatchAndGoesBack)
{
    // A level window open before the base changes keeps its own level.
    form.LevelWindows1->Edit(6);
    TLevelWindow *before = form.LevelWindows1->Window(6);
    ASSERT_NE(before, nullptr);
    const tolvane::LevelGrid builtIn6 = image.Level(6);

    // The free area beside the labels.
    QStringList types;
    ConfirmNextDialog(castlePath, types);
    const QStringList items = ChooseAt(QPoint(240, 12), Qt::Key_S);
    EXPECT_EQ(items, QStringList({"&Start from a game file…", "&Apply a patch…", "Start from the &built-in game"}));
    EXPECT_EQ(types, QStringList({"*.fxe", "*.*"}));
    EXPECT_EQ(form.windowTitle(), "Tolvane Editor");
    EXPECT_TRUE(Tip(form.Row(5).checkBox).contains("The level in castle.fxe"));
    EXPECT_EQ(before->Core().Editor().Grid(), builtIn6);
    form.LevelWindows1->Edit(5);
    ASSERT_NE(form.LevelWindows1->Window(5), nullptr);
    EXPECT_EQ(form.LevelWindows1->Window(5)->Core().Editor().Grid(), tolvane::test::SampleGrid(15));

    // A label's menu is the same.
    ConfirmNextDialog(patchPath, types);
    EXPECT_EQ(ChooseAt(form.Label1->geometry().center(), Qt::Key_A), items);
    EXPECT_EQ(types, QStringList({"*.bps;*.ips", "*.bps", "*.ips", "*.*"}));
    EXPECT_TRUE(Tip(form.Row(6).edit).contains("The level in castle.fxe after a.ips"));
    SaveAs(Path("patched.fxe"));
    EXPECT_EQ(ReadFile(dir / "patched.fxe"), patched);

    // A file that is no game file shows the error box and changes nothing.
    QStringList said;
    ConfirmNextDialog(patchPath, types);
    NoteNextError(said);
    ChooseAt(form.Label2->geometry().center(), Qt::Key_S);
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].startsWith("Not a game file of Tolvane: it has ")) << said[0].toStdString();
    EXPECT_EQ(said[1], "Game file:\n" + patchPath);
    EXPECT_TRUE(Tip(form.Row(6).edit).contains("The level in castle.fxe after a.ips"));

    // Save as's menu, from Shift+F10 on it, and back to the built-in game.
    WhenUp<QMenu>([](QMenu *menu) { QTest::keyClick(menu, Qt::Key_B); });
    form.activateWindow();
    form.Button11->setFocus();
    QTest::keyClick(form.Button11, Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Tip(form.Row(6).edit).contains("The built-in level"));
    SaveAs(Path("built-in.fxe"));
    EXPECT_EQ(ReadFile(dir / "built-in.fxe"), tolvane::test::TemplateBytes());
}

TEST_F(EditorBaseTest, TheRowsKeepTheirOwnMenuAndTheKeysWithNoFocusGiveTheWindowsOwn)
{
    QStringList items;
    const auto noteMenu = [&items] {
        WhenUp<QMenu>([&items](QMenu *menu) {
            items = Texts(menu);
            menu->close();
        });
    };
    noteMenu();
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, form.Row(4).checkBox->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(items, QStringList{"&Edit level 04…"});

    // The context-menu key where no control has the focus, which Qt hands
    // the window with its middle, over slot 6's path box.
    noteMenu();
    const QPoint middle = form.rect().center();
    ASSERT_EQ(form.childAt(middle), form.Row(6).edit);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, middle, form.mapToGlobal(middle));
    QApplication::sendEvent(&form, &menuKey);
    QCoreApplication::processEvents();
    EXPECT_EQ(items.value(0), "&Start from a game file…");
}

TEST_F(EditorBaseTest, AGameFileOrAPatchDroppedOffThePathBoxesChangesTheBase)
{
    EXPECT_TRUE(tolvane::test::DropOn(form, form.Label2, {QUrl::fromLocalFile(castlePath)}));
    EXPECT_TRUE(Tip(form.Row(5).checkBox).contains("The level in castle.fxe"));
    // On a check box of a row too, which a level file would tick.
    EXPECT_TRUE(tolvane::test::DropOn(form, form.Row(3).checkBox, {QUrl::fromLocalFile(patchPath)}));
    EXPECT_FALSE(form.Row(3).checkBox->isChecked());
    EXPECT_TRUE(Tip(form.Row(6).checkBox).contains("The level in castle.fxe after a.ips"));

    // A level file dropped off the rows is no game file.
    const QString level =
        File("level.txt", tolvane::test::BytesOf(tolvane::test::LevelTextFor(tolvane::test::SampleGrid(1))));
    QStringList said;
    NoteNextError(said);
    EXPECT_TRUE(tolvane::test::DropOn(form, form.Button11, {QUrl::fromLocalFile(level)}));
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].startsWith("Not a game file of Tolvane")) << said[0].toStdString();
    EXPECT_EQ(said[1], "Game file:\n" + level);
    SaveAs(Path("out.fxe"));
    EXPECT_EQ(ReadFile(dir / "out.fxe"), patched);
}

TEST_F(EditorBaseTest, SeveralFilesOnAPathBoxFillItsSlotAndTheNextOrSayThatTheyDoNotFit)
{
    const QList<QUrl> three = {QUrl::fromLocalFile(Path("level10.txt")), QUrl::fromLocalFile(Path("level2.txt")),
                               QUrl::fromLocalFile(Path("level1.txt"))};
    // Slot 8's path box is disabled: the form takes the drop for it.
    EXPECT_TRUE(tolvane::test::DropOn(form, form.Row(8).edit, three));
    const QStringList names = {"level1.txt", "level2.txt", "level10.txt"};
    for (int k = 8; k <= LevelCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(form.Row(k).checkBox->isChecked());
        EXPECT_TRUE(form.Row(k).edit->isEnabled());
        EXPECT_EQ(form.Row(k).edit->text(), Path(names[k - 8].toStdString()));
    }

    QStringList said;
    NoteNextError(said);
    EXPECT_TRUE(tolvane::test::DropOn(form, form.Row(9).edit, three));
    EXPECT_EQ(said, QStringList({"3 level files do not fit from level 09 on.",
                                 "Levels 09 to 10 take 2 files; drop fewer, or drop them on an earlier level. "
                                 "Nothing was changed."}));
    EXPECT_EQ(form.Row(9).edit->text(), Path("level2.txt"));
    EXPECT_EQ(form.Row(10).edit->text(), Path("level10.txt"));
}

} // namespace
