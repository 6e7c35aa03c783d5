#include "tools/lanterncheck/summary.h"

#include <array>
#include <string_view>

#include "config/fields.h"

namespace lantern {

namespace {

// One line of the summary: what it counts, and the tables of the record whose sizes it adds
// (the routes count three; the names left empty count nothing).
struct SummaryLine {
    constexpr SummaryLine(const char* counted, std::string_view table, std::string_view second = "",
                          std::string_view third = "")
        : what(counted), tables{table, second, third} {}

    const char* what;
    std::array<std::string_view, 3> tables;
};

constexpr SummaryLine summaryLines[] = {
    {"config files", "configFiles"},
    {"addresses", "addr"},
    {"links", "links"},
    {"netmail areas", "netMailAreas"},
    {"echo areas", "echoAreas"},
    {"local areas", "localAreas"},
    {"file areas", "fileAreas"},
    {"bbs areas", "bbsAreas"},
    {"routes", "routes", "routeFile", "routeMail"},
    {"packers", "packs"},
    {"unpackers", "unpacks"},
    {"carbon rules", "carbons"},
    {"remaps", "remaps"},
    {"nodelists", "nodelists"},
};

// Looked up by value: GCC's -fsanitize=undefined makes a field's address compared with nullptr
// no constant expression.
constexpr bool isTable(std::string_view name) {
    for (const Field<Config>& field : RecordDescription<Config>::fields) {
        if (field.name == name) {
            return field.kind == FieldKind::table;
        }
    }
    return false;
}

constexpr bool everyLineCountsTables() {
    for (const SummaryLine& line : summaryLines) {
        for (std::string_view name : line.tables) {
            if (!name.empty() && !isTable(name)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyLineCountsTables());

std::size_t countOf(const Config& config, const SummaryLine& line) {
    std::size_t count = 0;
    for (std::string_view name : line.tables) {
        if (!name.empty()) {
            count += tableSize(config, *findField<Config>(name));
        }
    }
    return count;
}

}  // namespace

void printSummary(const Config& config, std::FILE* out) {
    for (const SummaryLine& line : summaryLines) {
        std::fprintf(out, "%-20s %zu\n", line.what, countOf(config, line));
    }
    std::fprintf(out, "Configuration OK\n");
}

}  // namespace lantern
