/*
 * Builds the field in one pass; backslashes are copied unchanged, so a\b stays a\b between the
 * quotes.
 */
#include "tools/generator/golded_quoting.h"

namespace lantern {

std::string goldedQuoted(std::string_view text) {
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') {
            field += '\\';
        }
        field += c;
    }
    // back() needs a non-empty text, so emptiness is tested first.
    if (!text.empty() && text.back() == '\\') {
        field += ' ';
    }
    field += '"';
    return field;
}

}  // namespace lantern
