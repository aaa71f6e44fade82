#include "platform/qt/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QMimeDatabase>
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

// Icons and types from the names alone. Qt's own provider reads a file's
// first bytes to tell its type, and a FIFO without a writer, a device or a
// file of /proc such as kmsg never answers: the dialog would hang on it.
class NameOnlyIcons : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        return QIcon::fromTheme(MimeType(info).iconName(), icon(File));
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = MimeType(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType MimeType(const QFileInfo &info) const
    {
        return names_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase names_;
};

// The nearest folder of path that exists, the path itself if it is one.
QString ExistingFolder(const QString &path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    while (!folder.exists() && !folder.isRoot() && folder.cdUp()) {
    }
    return folder.absolutePath();
}

// Offers fileName in the dialog's name box as it is. Qt's selectFile drops
// the leading "/" of a path whose folder does not exist and opens another
// folder; the dialog then opens in the nearest folder that does exist, and
// the name box holds the whole path.
void Offer(QFileDialog &dialog, const QString &fileName)
{
    if (QFileInfo(fileName).isRelative() || QFileInfo(fileName).absoluteDir().exists()) {
        dialog.selectFile(fileName);
        return;
    }
    dialog.setDirectory(ExistingFolder(fileName));
    if (auto *nameBox = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        nameBox->setText(fileName);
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
    for (const FileType &type : types)
        descriptions_ << type.first;
}

bool FileDialog::Execute(QWidget *owner)
{
    NameOnlyIcons icons;
    QFileDialog dialog(owner ? owner->window() : nullptr);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(purpose_ == Purpose::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The list of types shows each description as it stands, not followed by
    // the patterns that Qt filters with.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(nameFilters_);
    if (filterIndex_ >= 1 && filterIndex_ <= nameFilters_.size())
        dialog.selectNameFilter(nameFilters_[filterIndex_ - 1]);
    if (!fileName_.isEmpty())
        Offer(dialog, fileName_);
    dialog.setWindowModality(Qt::ApplicationModal);
    PlaceOnScreen(dialog, owner);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    filterIndex_ = std::max(1, static_cast<int>(descriptions_.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

} // namespace platform
