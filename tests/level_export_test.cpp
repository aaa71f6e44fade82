/*
 * Checks what a level turns into on export: Tiled map and tileset XML, PNG pictures, the format
 * picked from a path, and the set of files left on disk. The XML is parsed again with libxml2 and
 * the PNG decoded again, so the tests compare what a reader gets back, not the bytes as written.
 * AllCodes feeds most of the XML and picture tests, and Xml opens the parsed tree to them. The
 * tests of ExportLevelFile write into a scratch folder and look at its names as well as its
 * contents.
 */
#include "game/level_export.h"

#include "game/file_error.h"
#include "game/level_csv.h"
#include "game/level_picture.h"
#include "game/level_text.h"
#include "game/png_file.h"
#include "game/tiled_map.h"
#include "tests/support/png_decoder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// GoogleTest finds it by argument-dependent lookup, which tidy does not see.
using test::PrintTo; // NOLINT(misc-unused-using-decls)

// Every code once at least: cell i holds i modulo 256.
LevelGrid AllCodes()
{
    LevelGrid grid{};
    // A level has 20 by 14 cells, 280 in all, so the codes wrap once: cell 255 holds 255, cell 256
    // holds 0 again and cell 279 holds 23.
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<std::uint8_t>(i % TileCodes);
    return grid;
}

// An XML text as libxml2 parses it, which refuses one that is not
// well-formed.
class Xml {
public:
    // A text that libxml2 refuses leaves doc_ null. The options keep the parser from printing its
    // complaints and from using the network, so wellFormed() is where a failure shows.
    explicit Xml(const std::string &text)
        : doc_(::xmlReadMemory(text.data(), static_cast<int>(text.size()), "test.xml", nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
               ::xmlFreeDoc)
    {
    }

    bool wellFormed() const { return doc_ != nullptr; }
    // The node belongs to doc_ and is valid only while this Xml lives. Assert wellFormed() first:
    // a null document has no root, and Child reads through its node without a check.
    xmlNode *root() const { return ::xmlDocGetRootElement(doc_.get()); }

    // Finds the first direct child element of that name; text nodes, such as the line breaks
    // between elements, are passed over. Throwing ends the test with the missing name instead of
    // handing a null to the next call.
    static xmlNode *Child(xmlNode *node, const char *name)
    {
        for (xmlNode *child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE && Name(child) == name)
                return child;
        throw std::runtime_error(std::string("no element ") + name);
    }

    static std::string Name(const xmlNode *node) { return reinterpret_cast<const char *>(node->name); }

    static std::string Attribute(xmlNode *node, const char *name)
    {
        // xmlGetProp returns a copy with character references already resolved, so it can be
        // compared with the name as it was before escaping. The copy must be freed by the caller;
        // null means a missing attribute, not an empty one.
        xmlChar *value = ::xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
        if (!value)
            throw std::runtime_error(std::string("no attribute ") + name);
        std::string text(reinterpret_cast<const char *>(value));
        ::xmlFree(value);
        return text;
    }

    static std::string Text(xmlNode *node)
    {
        xmlChar *content = ::xmlNodeGetContent(node);
        std::string text(reinterpret_cast<const char *>(content));
        ::xmlFree(content);
        return text;
    }

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc *)> doc_;
};

// The numbers of a CSV text, whatever separates them.
std::vector<int> Numbers(const std::string &csv)
{
    std::string spaced = csv;
    for (char &c : spaced)
        if (c == ',')
            c = ' ';
    // The stream skips line breaks by itself, so only commas had to be replaced. Reading stops at
    // the first thing that is no number, which then shows as too short a list.
    std::istringstream in(spaced);
    std::vector<int> numbers;
    for (int n = 0; in >> n;)
        numbers.push_back(n);
    return numbers;
}

struct NameCase {
    const char *name;
    std::string text;
};

// Text that already looks escaped must come back character for character, not resolved to a lone
// ampersand. Tabs and line breaks need character references: XML normalises attribute values, so
// written as they are they would be read back as blanks.
const NameCase NameCases[] = {
    {"Plain", "Level 03"},
    {"Markup", "<level id=\"3\"> & 'more'"},
    {"WhatLooksEscapedAlready", "&amp; &#60; ]]> &lt"},
    {"LineBreaksAndTabs", "a\tb\nc\r\nd"},
    {"BeyondAscii", "Niveau \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},
    {"Empty", ""},
};

class TiledNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(TiledNameTest, MapAndTilesetAreWellFormedAndKeepEveryName)
{
    const std::string &text = GetParam().text;
    const TiledNames names{text, text + ".tsx", text + " tiles", "../" + text + ".png"};

    const Xml map(TiledMap(AllCodes(), names));
    // Must end the test on failure, since the lines below walk the tree from its root.
    ASSERT_TRUE(map.wellFormed());
    xmlNode *tileset = Xml::Child(map.root(), "tileset");
    EXPECT_EQ(Xml::Attribute(tileset, "source"), names.tilesetSource);
    EXPECT_EQ(Xml::Attribute(Xml::Child(map.root(), "layer"), "name"), names.layer);

    const Xml tsx(TiledTileset(names));
    ASSERT_TRUE(tsx.wellFormed());
    EXPECT_EQ(Xml::Attribute(tsx.root(), "name"), names.tileset);
    EXPECT_EQ(Xml::Attribute(Xml::Child(tsx.root(), "image"), "source"), names.imageSource);
}

INSTANTIATE_TEST_SUITE_P(Names, TiledNameTest, testing::ValuesIn(NameCases), test::CaseName());

TEST(TiledMapTest, IsTheGridAsTiledReadsAMap)
{
    const LevelGrid grid = AllCodes();
    const Xml map(TiledMap(grid, {"Level 05", "tiles.tsx", "Tiles", "tiles.png"}));
    ASSERT_TRUE(map.wellFormed());
    xmlNode *root = map.root();
    EXPECT_EQ(Xml::Name(root), "map");
    EXPECT_EQ(Xml::Attribute(root, "orientation"), "orthogonal");
    EXPECT_EQ(Xml::Attribute(root, "width"), "20");
    EXPECT_EQ(Xml::Attribute(root, "height"), "14");
    EXPECT_EQ(Xml::Attribute(root, "tilewidth"), "16");
    EXPECT_EQ(Xml::Attribute(root, "tileheight"), "16");
    EXPECT_EQ(Xml::Attribute(root, "infinite"), "0");
    // Tiled keeps 0 for an empty cell and counts a tileset's tiles from firstgid. The layer
    // therefore holds code plus first, and code 0 is written as first itself.
    const int first = std::stoi(Xml::Attribute(Xml::Child(root, "tileset"), "firstgid"));
    EXPECT_EQ(first, TilesetFirstId);

    xmlNode *layer = Xml::Child(root, "layer");
    EXPECT_EQ(Xml::Attribute(layer, "width"), "20");
    EXPECT_EQ(Xml::Attribute(layer, "height"), "14");
    xmlNode *data = Xml::Child(layer, "data");
    EXPECT_EQ(Xml::Attribute(data, "encoding"), "csv");
    const std::vector<int> ids = Numbers(Xml::Text(data));
    ASSERT_EQ(ids.size(), LevelGridSize);
    for (std::size_t i = 0; i < LevelGridSize; ++i)
        EXPECT_EQ(ids[i] - first, grid[i]) << "cell " << i;
}

TEST(TiledMapTest, TilesetIsTheTilesetPicture)
{
    const Xml tsx(TiledTileset({"", "", "Tolvane tiles", "tolvane-tiles.png"}));
    ASSERT_TRUE(tsx.wellFormed());
    xmlNode *root = tsx.root();
    EXPECT_EQ(Xml::Name(root), "tileset");
    EXPECT_EQ(Xml::Attribute(root, "tilewidth"), "16");
    EXPECT_EQ(Xml::Attribute(root, "tileheight"), "16");
    EXPECT_EQ(Xml::Attribute(root, "tilecount"), "256");
    EXPECT_EQ(Xml::Attribute(root, "columns"), std::to_string(TilesetColumns));
    xmlNode *image = Xml::Child(root, "image");
    // Tiled cuts the image by the numbers in this file, so they have to agree with the picture
    // that is really drawn.
    const RgbImage picture = TilesetPicture();
    EXPECT_EQ(Xml::Attribute(image, "width"), std::to_string(picture.width));
    EXPECT_EQ(Xml::Attribute(image, "height"), std::to_string(picture.height));
}

TEST(TiledMapTest, RefusesWhatXmlCannotHold)
{
    // Below 0x20, XML 1.0 allows only tab, line feed and carriage return, and the others not even
    // as character references, so escaping cannot help. In the last name 0x7F would be allowed;
    // 0x1F is what rules it out.
    for (const char *name : {"a\x01z", "\x1b[0m", "\x7f\x1f"}) {
        EXPECT_THROW(TiledMap(AllCodes(), {name, "t.tsx", "t", "t.png"}), std::invalid_argument);
        EXPECT_THROW(TiledTileset({"l", "t.tsx", "t", name}), std::invalid_argument);
    }
}

// The square of PictureCellPitch pixels at left, top.
std::vector<Rgb> Square(const RgbImage &image, int left, int top)
{
    std::vector<Rgb> pixels;
    for (int y = top; y < top + PictureCellPitch; ++y)
        for (int x = left; x < left + PictureCellPitch; ++x)
            pixels.push_back(image.At(x, y));
    return pixels;
}

TEST(TilesetPictureTest, EachTileIsItsCodesCellOfTheLevelPicture)
{
    const RgbImage tiles = TilesetPicture();
    // An exact multiple of the pitch, without the closing grid line that a level picture has at
    // its right and bottom, so the image divides into whole tiles.
    ASSERT_EQ(tiles.width, TilesetColumns * PictureCellPitch);
    ASSERT_EQ(tiles.height, TilesetRows * PictureCellPitch);
    const LevelGrid grid = AllCodes();
    const RgbImage picture = LevelPicture(grid);
    for (int r = 0; r < LevelRows; ++r) {
        for (int c = 0; c < LevelColumns; ++c) {
            const int code = grid[CellIndex(r, c)];
            // Each square takes in the grid lines at its left and top as well as the inside. The
            // remainder of the code gives the tile's column and the quotient its row: with 16
            // columns, code 37 would be in column 5 of row 2.
            EXPECT_EQ(Square(picture, c * PictureCellPitch, r * PictureCellPitch),
                      Square(tiles, code % TilesetColumns * PictureCellPitch, code / TilesetColumns * PictureCellPitch))
                << "code " << code;
        }
    }
}

TEST(PngFileTest, DecodesToThePicturesPixels)
{
    for (const RgbImage &picture : {LevelPicture(AllCodes()), LevelPicture(LevelGrid{}), TilesetPicture()}) {
        const std::vector<std::uint8_t> png = PngFile(picture);
        // Keeps begin() + 8 below within the vector. Those eight bytes are the signature that
        // opens a PNG file.
        ASSERT_GE(png.size(), 8U);
        EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        const auto decoded = test::DecodePng(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, picture.width);
        EXPECT_EQ(decoded->height, picture.height);
        EXPECT_TRUE(decoded->pixels == picture.pixels);
    }
}

TEST(PngFileTest, RefusesAPictureWithoutItsPixels)
{
    EXPECT_THROW(PngFile(RgbImage{}), std::invalid_argument);
    // At three bytes a pixel, 2 by 2 pixels need 12 bytes, so 11 is one too few.
    EXPECT_THROW(PngFile(RgbImage{2, 2, std::vector<std::uint8_t>(11)}), std::invalid_argument);
}

struct FormatCase {
    const char *name;
    const char *path;
    LevelFormat format;
};

// Capitals make no difference, and only the last ending counts. Without a dot, png is a name and
// not an ending, so it falls back to level text as any name without an ending does.
const FormatCase FormatCases[] = {
    {"Csv", "level.csv", LevelFormat::Csv},
    {"TiledMap", "maps/level.tmx", LevelFormat::TiledMap},
    {"Picture", "level.png", LevelFormat::Picture},
    {"EndingInCapitals", "LEVEL.TMX", LevelFormat::TiledMap},
    {"Text", "level.txt", LevelFormat::LevelText},
    {"NoEnding", "level", LevelFormat::LevelText},
    {"EndingOnlyInsideTheName", "level.png.txt", LevelFormat::LevelText},
    {"NameWithoutDot", "png", LevelFormat::LevelText},
};

class LevelFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(LevelFormatTest, ComesFromTheEnding)
{
    EXPECT_EQ(LevelFormatFor(GetParam().path), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Paths, LevelFormatTest, testing::ValuesIn(FormatCases), test::CaseName());

std::string Text(const std::vector<std::uint8_t> &bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(ExportLevelFileTest, WritesEachFormatAndATilesetBesideAMap)
{
    test::TempDir dir;
    const LevelGrid grid = test::SampleGrid(5);
    std::filesystem::create_directory(dir.path() / "maps");
    for (const char *name : {"level.txt", "level.csv", "level.png", "maps/level.tmx"})
        ExportLevelFile(grid, 4, dir / name);
    // Whole lists are compared, so a tileset written beside the text, CSV or picture would fail
    // here.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"level.csv", "level.png", "level.txt", "maps"}));
    EXPECT_EQ(test::FolderNames(dir.path() / "maps"),
              (std::vector<std::string>{"level.tmx", "tolvane-tiles.png", "tolvane-tiles.tsx"}));

    EXPECT_EQ(Text(test::ReadFile(dir / "level.txt")), LevelText(grid, 4));
    EXPECT_EQ(Text(test::ReadFile(dir / "level.csv")), LevelCsv(grid));
    EXPECT_EQ(test::DecodePng(test::ReadFile(dir / "level.png"))->pixels, LevelPicture(grid).pixels);

    const Xml map(Text(test::ReadFile(dir / "maps/level.tmx")));
    ASSERT_TRUE(map.wellFormed());
    // A bare file name, although the map went to maps/: Tiled resolves it from the map's own
    // folder, so the files can be moved together.
    EXPECT_EQ(Xml::Attribute(Xml::Child(map.root(), "tileset"), "source"), "tolvane-tiles.tsx");
    EXPECT_EQ(Xml::Attribute(Xml::Child(map.root(), "layer"), "name"), "Level 04");
    const Xml tsx(Text(test::ReadFile(dir / "maps/tolvane-tiles.tsx")));
    ASSERT_TRUE(tsx.wellFormed());
    EXPECT_EQ(Xml::Attribute(Xml::Child(tsx.root(), "image"), "source"), "tolvane-tiles.png");
    EXPECT_EQ(test::DecodePng(test::ReadFile(dir / "maps/tolvane-tiles.png"))->pixels, TilesetPicture().pixels);
}

TEST(LevelExportTest, PutsTheTilesetBesideTheMap)
{
    const auto paths = [](const std::string &map) {
        std::vector<std::string> written;
        for (const ExportedFile &file : LevelExport(LevelGrid{}, 1, map))
            written.push_back(file.path);
        return written;
    };
    EXPECT_EQ(paths("level.tmx"), (std::vector<std::string>{"level.tmx", "tolvane-tiles.tsx", "tolvane-tiles.png"}));
    // The dot in the folder b.c must neither pass for the start of an ending nor cut the folder
    // short.
    EXPECT_EQ(paths("/a/b.c/level.tmx"),
              (std::vector<std::string>{"/a/b.c/level.tmx", "/a/b.c/tolvane-tiles.tsx", "/a/b.c/tolvane-tiles.png"}));
    EXPECT_EQ(paths("level.csv"), std::vector<std::string>{"level.csv"});
}

// The picture is the last file in LevelExport's list, so the map and the tileset come before the
// one that fails, and neither may be left behind.
TEST(ExportLevelFileTest, AFailedMapWritesNoneOfItsFiles)
{
    test::TempDir dir;
    // The map's folder is there, but a folder stands where the tileset's
    // picture would go.
    std::filesystem::create_directory(dir.path() / "tolvane-tiles.png");
    const auto error = test::Thrown<FileError>([&] { ExportLevelFile(test::SampleGrid(1), 2, dir / "level.tmx"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->cause(), platform::io_code::AccessDenied);
    // The error names the file that could not be written, not the map that was asked for.
    EXPECT_EQ(error->path(), dir / "tolvane-tiles.png");
    EXPECT_EQ(error->role(), FileRole::LevelFile);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"tolvane-tiles.png"});
}

} // namespace
} // namespace tolvane
