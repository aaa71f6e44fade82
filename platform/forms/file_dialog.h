#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {

// The system's file dialog for choosing one file to open or to save as. It
// checks nothing about the chosen name (the file need not exist, and an
// existing one is not questioned), adds no extension and has no title or
// folder of its own. It remembers the file name and the file type last
// confirmed, and opens with them.
class FileDialog {
public:
    enum class Purpose { Open, Save };

    // filter: pairs of a description and a pattern, all separated by "|",
    // as in "*.txt|*.txt|*.*|*.*"; the pattern "*.*" means every file.
    FileDialog(Purpose purpose, const QString &filter);

    // Shows the dialog, modal, over owner's window, placed centred across and
    // a third of the way down that window's screen where the dialog lets
    // itself be placed. Returns whether the user confirmed a file.
    bool Execute(QWidget *owner);

    QString fileName() const { return fileName_; }
    void setFileName(const QString &fileName) { fileName_ = fileName; }
    // The file type chosen, counted from 1 in the order of the filter.
    int filterIndex() const { return filterIndex_; }

private:
    Purpose purpose_;
    // The filter as Qt's dialog takes it, one "description (patterns)" each.
    QStringList nameFilters_;
    QString fileName_;
    int filterIndex_ = 1;
};

} // namespace platform
