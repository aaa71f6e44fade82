#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

// The system's common file dialog in its newer style, for choosing one
// file to open or to save as. It checks nothing about the chosen name (the
// file and its folder need not exist, and an existing one is not
// questioned), adds no extension and has no title or folder of its own. It
// remembers the file name and the file type last confirmed, and opens with
// them. Names are UTF-16, as the system's calls take them.
class FileDialog {
public:
    enum class Purpose { Open, Save };
    struct FileType {
        std::wstring description;
        // Patterns separated by ";"; "*.*" means every file.
        std::wstring patterns;
    };

    FileDialog(Purpose purpose, std::vector<FileType> types);

    // Shows the dialog modal to owner, placed centred across and a third of
    // the way down owner's monitor. Returns whether the user confirmed a
    // file; fileName() is then its full path, of any length. Throws
    // std::runtime_error when the system cannot show the dialog or gives no
    // path for the chosen file.
    bool Execute(HWND owner);

    const std::wstring &fileName() const { return fileName_; }
    void setFileName(std::wstring fileName) { fileName_ = std::move(fileName); }
    // The file type chosen, counted from 1 in the order given.
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }

private:
    Purpose purpose_;
    std::vector<FileType> types_;
    std::wstring fileName_;
    int filterIndex_ = 1;
};

} // namespace platform
