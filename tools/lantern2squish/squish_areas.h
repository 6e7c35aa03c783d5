#pragma once

#include <cstdio>

#include "config/config.h"
#include "platform/file_system.h"
#include "tools/generator/generated_area.h"

namespace lantern {

// Who the area list is for.
enum class SquishListForm {
    // Editors and readers of such lists, GoldED among them: with GoldED's extensions -$n
    // (description) and -$g (group).
    extended,
    // The Squish tosser itself, which reads the words of those extensions as its own: without
    // them.
    tosser,
};

// Writes the area lines of every netmail area, the dupe area, the bad area, every echo area
// and every local area, in that order, into an open output; an area that its readers would
// misread gets no line. False at the first write that failed.
bool writeSquishAreas(platform::File& output, const Config& config, SquishListForm form);

// Reports on warnings, area by area in the order of the lines, each area left out and why,
// each description left out, each group GoldED loses and each Jam area, which such a list can
// only give as a *.msg area.
void reportSquishAreas(const Config& config, SquishListForm form, std::FILE* warnings);

// Writes the line of one area, its first word chosen by the table it comes from, unless the
// area is left out; false when the write failed.
bool writeSquishArea(platform::File& output, const Config& config, const Area& area,
                     AreaTable table, SquishListForm form);

}  // namespace lantern
