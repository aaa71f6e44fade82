/*
 * Compares the tail of a path with an ending, folding only A to Z, so the locale has no influence.
 */
#include "game/file_names.h"

#include <algorithm>

namespace tolvane {
namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool HasEnding(std::string_view path, std::string_view ending)
{
    // The size test must come first, or the iterator would point before the path's start.
    return path.size() >= ending.size() && std::equal(ending.begin(), ending.end(), path.end() - ending.size(),
                                                      [](char a, char b) { return Lower(a) == Lower(b); });
}

} // namespace tolvane
