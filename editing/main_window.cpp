/*
 * Runs the main window's slots, base commands and file drops against a host that owns the
 * controls. The slots' ticks and paths are not stored here but read from the host each time, while
 * the game image and the names of its base are replaced together. Event handlers run their work
 * inside Handle(), which turns exceptions into error boxes. A drop is first tested by TakesDrop(),
 * then becomes a new base, a patch or a slot's path, and paths reach the slots through PutPath().
 */
#include "editing/main_window.h"

#include "game/game_file.h"
#include "game/game_patch.h"
#include "game/game_writer.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string_view>
#include <utility>

namespace tolvane::editing {
namespace {

using layout::SlotControl;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    // Only A to Z change; other bytes, such as those of UTF-8 letters, are compared as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Below 0 when name a comes before b, as InNameOrder orders them.
int CompareNames(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Skips leading zeros but keeps a last digit, so "007" gives "7" and "000" gives "0",
            // and leaves at just past the run.
            const auto number = [](std::string_view text, std::size_t &at) {
                while (at + 1 < text.size() && text[at] == '0' && IsDigit(text[at + 1]))
                    ++at;
                const std::size_t start = at;
                while (at < text.size() && IsDigit(text[at]))
                    ++at;
                return text.substr(start, at - start);
            };
            const std::string_view x = number(a, i);
            const std::string_view y = number(b, j);
            // With no leading zeros the longer run is the larger number: "10" beats "2" by length.
            // Nothing is converted to an integer, so long runs cannot overflow.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0)
                return order;
            // Equal numbers: i and j are already past both runs, so the steps below must not
            // advance them again.
            continue;
        }
        if (Lower(a[i]) != Lower(b[j]))
            return Lower(a[i]) < Lower(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // One name has run out: the one with characters left comes later, so "level" precedes
    // "level2".
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

} // namespace

std::vector<std::string> InNameOrder(std::vector<std::string> paths)
{
    std::ranges::sort(paths, [](const std::string &a, const std::string &b) {
        const int order = CompareNames(layout::FileNameOf(a), layout::FileNameOf(b));
        // Names such as "Level02" and "level2" compare equal; the full path then decides, as
        // std::ranges::sort does not keep the order of equal elements.
        return order != 0 ? order < 0 : a < b;
    });
    return paths;
}

MainWindow::MainWindow(GameImage &image, MainWindowHost &host) : image_(image), host_(host) {}

LevelSlot MainWindow::Slot(int k) const
{
    return {host_.Ticked(k), host_.PathText(k)};
}

LevelSlots MainWindow::Slots() const
{
    LevelSlots slots;
    for (int k = 1; k <= LevelCount; ++k)
        slots[SlotIndex(k)] = Slot(k);
    return slots;
}

void MainWindow::Handle(const std::function<void()> &handler)
{
    try {
        // Work that must leave the window as it was on failure has to do its throwing steps before
        // it changes anything; nothing is rolled back here.
        handler();
    } catch (const platform::InOutError &error) {
        const FailureReport report = DescribeFailure(error);
        host_.ShowError(report.text, ErrorBoxDetail(report));
    } catch (const std::exception &error) {
        host_.ShowError(error.what(), {});
    }
}

void MainWindow::CheckBoxClick(int k)
{
    Handle([&] { host_.EnableRow(k, host_.Ticked(k)); });
}

void MainWindow::ButtonClick(int k)
{
    Handle([&] {
        if (const auto chosen = host_.AskFile(MainDialog::LevelFile))
            host_.SetPathText(k, *chosen);
    });
}

void MainWindow::Button11Click()
{
    Handle([&] {
        if (const auto chosen = host_.AskFile(MainDialog::Output))
            SaveGameFile(image_, *chosen, Slots());
    });
}

void MainWindow::Perform(layout::BaseCommand command)
{
    Handle([&] {
        switch (command) {
        case layout::BaseCommand::StartFromGameFile:
            if (const auto chosen = host_.AskFile(MainDialog::GameFile))
                StartFrom(*chosen);
            break;
        case layout::BaseCommand::ApplyPatch:
            if (const auto chosen = host_.AskFile(MainDialog::Patch))
                ApplyPatch(*chosen);
            break;
        case layout::BaseCommand::StartFromBuiltIn:
            // base_ is reset with the image, or previews would go on naming the earlier file and
            // patches.
            image_ = GameImage();
            base_ = {};
            break;
        }
    });
}

void MainWindow::StartFrom(const std::string &path)
{
    // The file is read before the assignment, so a failed read leaves both the image and base_
    // alone. The new base starts with an empty list of patches.
    image_ = GameImage(ReadGameFile(path));
    base_ = {layout::FileNameOf(path), {}};
}

void MainWindow::ApplyPatch(const std::string &path)
{
    const std::vector<std::uint8_t> patch = ReadPatchFile(path);
    // A copy that current views, so it must live until the comparison below is done.
    const std::vector<std::uint8_t> before = image_.Bytes();
    const std::span<const std::uint8_t, GameImageSize> current(before.data(), GameImageSize);
    std::vector<std::uint8_t> after = ApplyGamePatch(current, patch, path);
    // Must come before after is moved into the new image, since the comparison reads its bytes.
    const PatchChange change =
        ComparePatched(path, current, std::span<const std::uint8_t, GameImageSize>(after.data(), GameImageSize));
    GameImage patched(std::move(after));
    // The bytes of a placed level are in the patched image already; one
    // that the patch left alone is still the level that a save placed.
    for (int k = 1; k <= LevelCount; ++k)
        if (image_.Placed(k) && std::ranges::find(change.levels, k) == change.levels.end())
            patched.PlaceLevel(k, image_.Level(k));
    // Replaced only now, because the loop above still reads placed levels from the old image.
    image_ = std::move(patched);
    base_.patches.push_back(layout::FileNameOf(path));
}

bool MainWindow::TakesDrop(const DropPlace &place, std::size_t files) const
{
    if (files == 0)
        return false;
    // Several files need a path box to start from, as they fill that slot and those after it.
    return files == 1 || (place.k != 0 && place.control == SlotControl::Edit);
}

void MainWindow::Dropped(const DropPlace &place, std::vector<std::string> paths)
{
    if (!TakesDrop(place, paths.size()))
        return;
    Handle([&] {
        if (paths.size() > 1) {
            // TakesDrop() has let several files through only for a path box, so place.k is a real
            // slot here.
            FillSlots(place.k, std::move(paths));
            return;
        }
        const std::string &path = paths.front();
        // A path box takes a single file as its path without looking at the kind.
        if (place.k != 0 && place.control == SlotControl::Edit) {
            PutPath(place.k, path);
            return;
        }
        FileKind kind = FileKind::Other;
        try {
            // If this throws for a file on a slot's row, kind stays Other and the path is put in
            // the slot below.
            kind = KindOfFile(path);
        } catch (const platform::InOutError &) {
            // A file for a slot fails when a save reads it, as a typed path does.
            if (place.k == 0)
                throw;
        }
        if (kind == FileKind::Patch)
            ApplyPatch(path);
        else if (kind == FileKind::GameFile || place.k == 0)
            StartFrom(path);
        else
            PutPath(place.k, path);
    });
}

void MainWindow::FillSlots(int k, std::vector<std::string> paths)
{
    // With ten slots, a drop on slot 8 has room for 10 - 8 + 1 = 3 files. The check precedes the
    // first PutPath(), so a refused drop fills no slot.
    const int room = LevelCount - k + 1;
    if (paths.size() > static_cast<std::size_t>(room)) {
        host_.ShowError(layout::TooManyFilesText(paths.size(), k), layout::TooManyFilesDetail(k));
        return;
    }
    paths = InNameOrder(std::move(paths));
    for (std::size_t i = 0; i < paths.size(); ++i)
        PutPath(k + static_cast<int>(i), paths[i]);
}

void MainWindow::PutPath(int k, const std::string &path)
{
    // Clicked only when unticked, since a click on a ticked box would untick it. The click also
    // runs the handler that enables the row.
    if (!host_.Ticked(k))
        host_.ClickCheckBox(k);
    host_.SetPathText(k, path);
}

void MainWindow::LevelSaved(int k, const std::string &path)
{
    Handle([&] { PutPath(k, path); });
}

SlotPreview MainWindow::Preview(int k) const
{
    try {
        return PreviewSlot(image_, k, Slot(k), base_);
    } catch (const std::exception &error) {
        // A tooltip is no place for an error box.
        return {SlotPreviewTitle(k), {}, std::nullopt, {error.what()}};
    }
}

LevelOpening MainWindow::OpenLevel(int k) const
{
    // Not wrapped in Handle(), so the caller gets the exception and no opening.
    return OpenSlot(image_, k, Slot(k));
}

} // namespace tolvane::editing
