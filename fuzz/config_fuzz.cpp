// The configuration reader on arbitrary bytes. The input is the main file and is also found
// under the names that an "include" line of it may give, so that it can include itself, once
// or in a cycle; a few directories and a file exist for the statements that look for them.
// Every reference of the record it builds, sound or faulty, must lead into its table: the tools
// follow them without a check.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

#include "config/fields.h"
#include "config/load.h"
#include "fuzz/null_stream.h"
#include "platform/memory_file_system.h"

namespace {

constexpr const char* mainFile = "config";
constexpr const char* includedNames[] = {"self.cfg", "c:\\fido\\carbons.cfg"};
constexpr const char* directories[] = {"c:\\fido\\in", "c:\\fido\\in\\", "sub"};
constexpr const char* otherFile = "c:\\fido\\tab.chs";

using lantern::Config;

// A reference leads to an element of its table, or to the one record it names.
void requireInto(const Config& config, const lantern::ReferencedPosition& reference) {
    const bool inside = std::visit(
        [&](auto table) {
            if constexpr (std::is_same_v<decltype(table), std::monostate>) {
                return false;
            } else if constexpr (requires { (config.*table).size(); }) {
                return reference.position < (config.*table).size();
            } else {
                return reference.position == 0;
            }
        },
        reference.table);
    if (!inside) {
        std::abort();
    }
}

// Every reference of every record the configuration holds, found through the field
// descriptions, so that a new reference is checked as soon as it is described.
struct ReferenceCheck {
    const Config& config;

    template <lantern::DescribedRecord Record>
    void record(const Record& value) const {
        for (const lantern::Field<Record>& field : lantern::fieldsOf<Record>()) {
            lantern::visitFieldTraits(value, field, [&](auto traits, const auto& member) {
                if constexpr (requires { traits.target(field, member); }) {
                    if (!traits.absent(member)) {
                        requireInto(config, traits.target(field, member));
                    }
                }
                if constexpr (requires { traits.forEachRecord(member, *this); }) {
                    traits.forEachRecord(member, [&](const auto& nested) { record(nested); });
                }
            });
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lantern;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::MemoryFileSystem fileSystem;
    fileSystem.files[mainFile] = text;
    for (const char* name : includedNames) {
        fileSystem.files[name] = text;
    }
    fileSystem.directories.insert(std::begin(directories), std::end(directories));
    fileSystem.files[otherFile] = "";

    LoadOptions options;
    options.messages = fuzz::nullStream();
    options.fileSystem = &fileSystem;
    LoadResult result = readConfiguration(mainFile, options);
    if (result.config) {
        ReferenceCheck{*result.config}.record(*result.config);
        freeConfig(std::move(result.config));
    }
    return 0;
}
