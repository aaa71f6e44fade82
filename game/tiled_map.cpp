/*
 * Builds the XML text of a Tiled map and of its tileset as strings, writing no file itself. Both
 * take their tile size from PictureCellPitch and pass the names they are given through one
 * escaping function, so that the map's tiles fit the tileset's picture and a name cannot break out
 * of its attribute.
 */
#include "game/tiled_map.h"

#include "game/level_picture.h"

#include <stdexcept>
#include <string_view>

namespace tolvane {
namespace {

// The TMX format's version whose features the files use.
constexpr std::string_view TmxVersion = "1.8";
constexpr std::string_view XmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// text as the value of an attribute in double quotes. The line breaks and the
// tab are character references, which a parser keeps, where as written it
// would turn them into blanks.
std::string Attribute(std::string_view text)
{
    std::string escaped;
    // One pass over the input, so the "&" of a reference just added is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        case '\t':
            escaped += "&#9;";
            break;
        case '\n':
            escaped += "&#10;";
            break;
        case '\r':
            escaped += "&#13;";
            break;
        default:
            // Without the cast, the bytes of UTF-8 characters beyond ASCII would be negative where
            // char is signed, and be refused here. Tab, line feed and carriage return never get
            // this far.
            if (static_cast<unsigned char>(c) < 0x20)
                throw std::invalid_argument("XML cannot hold the control character " +
                                            std::to_string(static_cast<int>(c)) + " of a name");
            escaped += c;
            break;
        }
    }
    return escaped;
}

std::string Number(int n)
{
    return std::to_string(n);
}

} // namespace

std::string TiledMap(const LevelGrid &grid, const TiledNames &names)
{
    std::string map(XmlDeclaration);
    // The single layer below has id 1 and there are no objects, hence the next free ids 2 and 1.
    map += "<map version=\"" + std::string(TmxVersion) +
           "\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" + Number(LevelColumns) + "\" height=\"" +
           Number(LevelRows) + "\" tilewidth=\"" + Number(PictureCellPitch) + "\" tileheight=\"" +
           Number(PictureCellPitch) + "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
    map +=
        " <tileset firstgid=\"" + Number(TilesetFirstId) + "\" source=\"" + Attribute(names.tilesetSource) + "\"/>\n";
    map += " <layer id=\"1\" name=\"" + Attribute(names.layer) + "\" width=\"" + Number(LevelColumns) + "\" height=\"" +
           Number(LevelRows) + "\">\n";
    map += "  <data encoding=\"csv\">\n";
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            // The sum is an int, so code 255 gives 256 rather than wrapping to 0. In TMX the id 0
            // means an empty cell, so code 0 is written as 1.
            map += Number(grid[CellIndex(r, c)] + TilesetFirstId);
            // A comma follows the last number of a row too, as the line break does not separate
            // values; just the grid's very last number goes without.
            if (r < LevelRows - 1 || c < LevelColumns - 1)
                map += ',';
        }
        map += '\n';
    }
    map += "</data>\n </layer>\n</map>\n";
    return map;
}

std::string TiledTileset(const TiledNames &names)
{
    std::string tileset(XmlDeclaration);
    tileset += "<tileset version=\"" + std::string(TmxVersion) + "\" name=\"" + Attribute(names.tileset) +
               "\" tilewidth=\"" + Number(PictureCellPitch) + "\" tileheight=\"" + Number(PictureCellPitch) +
               "\" tilecount=\"" + Number(TileCodes) + "\" columns=\"" + Number(TilesetColumns) + "\">\n";
    // The size in pixels of the whole picture, with no margin or spacing declared, so Tiled cuts a
    // tile at every PictureCellPitch pixels.
    tileset += " <image source=\"" + Attribute(names.imageSource) + "\" width=\"" +
               Number(TilesetColumns * PictureCellPitch) + "\" height=\"" + Number(TilesetRows * PictureCellPitch) +
               "\"/>\n";
    tileset += "</tileset>\n";
    return tileset;
}

} // namespace tolvane
