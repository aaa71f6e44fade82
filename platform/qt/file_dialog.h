#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace platform {

// The system's file dialog for choosing one file to open or to save as. It
// checks nothing about the chosen name (the file need not exist, and an
// existing one is not questioned), adds no extension and has no title or
// folder of its own. It remembers the file name and the file type last
// confirmed, and opens with them.
class FileDialog {
public:
    enum class Purpose { Open, Save };
    // A description and its patterns, separated by ";"; "*.*" means every file.
    using FileType = std::pair<QString, QString>;

    FileDialog(Purpose purpose, const std::vector<FileType> &types);

    // Shows the dialog, modal, over owner's window, placed centred across and
    // a third of the way down that window's screen where the dialog lets
    // itself be placed. Returns whether the user confirmed a file.
    bool Execute(QWidget *owner);

    QString fileName() const { return fileName_; }
    void setFileName(const QString &fileName) { fileName_ = fileName; }
    // The file type chosen, counted from 1 in the order given.
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }

private:
    Purpose purpose_;
    // The types as Qt's dialog takes them, one "description (patterns)" each,
    // and the descriptions alone, which it shows and names the chosen one by.
    QStringList nameFilters_;
    QStringList descriptions_;
    QString fileName_;
    int filterIndex_ = 1;
};

} // namespace platform
