#include "platform/qt/file_dialog.h"

#include <QFileDialog>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {

QStringList NameFilters(const std::vector<FileDialog::FileType> &types)
{
    QStringList nameFilters;
    for (const auto &[description, typePatterns] : types) {
        // Qt's "*.*" needs a dot in the name; the system's means every file.
        QString patterns = typePatterns;
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*")).replace(u';', u' ');
        nameFilters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return nameFilters;
}

void PlaceOnScreen(QFileDialog &dialog, const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = dialog.sizeHint();
    dialog.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
}

} // namespace

FileDialog::FileDialog(Purpose purpose, const std::vector<FileType> &types)
    : purpose_(purpose), nameFilters_(NameFilters(types))
{
}

bool FileDialog::Execute(QWidget *owner)
{
    QFileDialog dialog(owner ? owner->window() : nullptr);
    dialog.setAcceptMode(purpose_ == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(nameFilters_);
    if (filterIndex_ >= 1 && filterIndex_ <= nameFilters_.size())
        dialog.selectNameFilter(nameFilters_[filterIndex_ - 1]);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    dialog.setWindowModality(Qt::ApplicationModal);
    PlaceOnScreen(dialog, owner);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    filterIndex_ = std::max(1, static_cast<int>(nameFilters_.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

} // namespace platform
