/*
 * Turns a level grid into the files of the format that the path's ending selects, and saves them.
 * LevelExport builds the contents in memory: one file or, for a Tiled map, three. ExportLevelFile
 * takes that list and puts the files in place together.
 */
#include "game/level_export.h"

#include "game/file_error.h"
#include "game/file_names.h"
#include "game/level_csv.h"
#include "game/level_picture.h"
#include "game/level_text.h"
#include "game/messages.h"
#include "game/png_file.h"
#include "game/tiled_map.h"
#include "platform/io/byte_file.h"

#include <memory>

namespace tolvane {
namespace {

constexpr std::string_view TiledMapEnding = ".tmx";
constexpr std::string_view PictureEnding = ".png";
constexpr std::string_view TilesetName = "Tolvane tiles";

std::vector<std::uint8_t> BytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

LevelFormat LevelFormatFor(std::string_view path)
{
    if (IsCsvPath(path))
        return LevelFormat::Csv;
    if (HasEnding(path, TiledMapEnding))
        return LevelFormat::TiledMap;
    if (HasEnding(path, PictureEnding))
        return LevelFormat::Picture;
    // Any other ending, or none, gives level text, so no path is refused here.
    return LevelFormat::LevelText;
}

std::vector<ExportedFile> LevelExport(const LevelGrid &grid, int k, const std::string &path)
{
    switch (LevelFormatFor(path)) {
    case LevelFormat::Csv:
        return {{path, BytesOf(LevelCsv(grid))}};
    case LevelFormat::TiledMap: {
        // The same names go into the contents and into the paths below, so what the map and
        // tileset refer to matches the names the files are saved under.
        const TiledNames names{"Level " + SlotCaption(k), std::string(TilesetFileName), std::string(TilesetName),
                               std::string(TilesetPictureName)};
        return {{path, BytesOf(TiledMap(grid, names))},
                {platform::PathBeside(path, names.tilesetSource), BytesOf(TiledTileset(names))},
                {platform::PathBeside(path, names.imageSource), PngFile(TilesetPicture())}};
    }
    case LevelFormat::Picture:
        return {{path, PngFile(LevelPicture(grid))}};
    case LevelFormat::LevelText:
        break;
    }
    return {{path, BytesOf(LevelText(grid, k))}};
}

void ExportLevelFile(const LevelGrid &grid, int k, const std::string &path)
{
    // Built before any file is opened, so a failure here leaves existing files as they were.
    const std::vector<ExportedFile> files = LevelExport(grid, k, path);
    WithRole(FileRole::LevelFile, [&] {
        // All files are opened, then all written, then all committed: if the third fails to write,
        // the first two are not yet in place.
        std::vector<std::unique_ptr<platform::SaveFile>> saves;
        saves.reserve(files.size());
        for (const ExportedFile &file : files)
            saves.push_back(std::make_unique<platform::SaveFile>(file.path));
        for (std::size_t i = 0; i < files.size(); ++i)
            saves[i]->Write(files[i].bytes);
        for (const auto &save : saves)
            save->Commit();
    });
}

} // namespace tolvane
