// One loaded configuration read from several threads at once, through the C interface and
// through the C++ record and its lookups: every thread must read the same, and under
// ThreadSanitizer (-DLANTERN_SANITIZE_THREADS=ON) no read may race with another.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "capi/lantern.h"
#include "config/load.h"
#include "config/lookups.h"

namespace {

// Sizes both the list of threads and the list of results, in which each thread has a place of its
// own.
constexpr int threadCount = 8;

std::string folderOfTheConfigurations() {
    return LANTERN_CAPI_TESTDATA;
}

// Everything a record holds, every nested record and table walked, as one text.
void walk(const lantern_record* record, std::string& seen);

// Returns nothing and appends to seen, because ASSERT_EQ can leave only a function that returns
// void. The field's name goes in first, so even a field without a value leaves a trace in the
// text.
void walkField(const lantern_record* record, const char* field, std::string& seen) {
    lantern_kind kind = LANTERN_KIND_TEXT;
    ASSERT_EQ(lantern_field_kind(record, field, &kind), LANTERN_OK);
    seen += field;
    const char* text = nullptr;
    int64_t number = 0;
    lantern_address address{};
    const lantern_record* nested = nullptr;
    size_t size = 0;
    switch (kind) {
        case LANTERN_KIND_TEXT:
        case LANTERN_KIND_SECRET:
        case LANTERN_KIND_PATH:
            if (lantern_text(record, field, &text) == LANTERN_OK) {
                seen += text;
            }
            break;
        case LANTERN_KIND_NUMBER:
        case LANTERN_KIND_FLAG:
            lantern_number(record, field, &number);
            seen += std::to_string(number);
            break;
        case LANTERN_KIND_ADDRESS:
            lantern_address_field(record, field, &address);
            seen += std::to_string(address.node);
            break;
        case LANTERN_KIND_REFERENCE:
            if (lantern_reference_target(record, field, &nested) == LANTERN_OK) {
                // Adds the target's type but does not walk it; records that refer to each other
                // would otherwise never come to an end.
                seen += lantern_record_type(nested);
            }
            break;
        case LANTERN_KIND_RECORD:
            ASSERT_EQ(lantern_nested(record, field, &nested), LANTERN_OK);
            walk(nested, seen);
            break;
        case LANTERN_KIND_TABLE:
            ASSERT_EQ(lantern_table_size(record, field, &size), LANTERN_OK);
            for (size_t i = 0; i < size; ++i) {
                if (lantern_table_record(record, field, i, &nested) == LANTERN_OK) {
                    walk(nested, seen);
                } else if (lantern_table_text(record, field, i, &text) == LANTERN_OK) {
                    seen += text;
                }
            }
            break;
        // Tristates and bytes add nothing beyond the field's name.
        default:
            break;
    }
}

void walk(const lantern_record* record, std::string& seen) {
    seen += lantern_record_type(record);
    for (size_t i = 0; i < lantern_field_count(record); ++i) {
        walkField(record, lantern_field_name(record, i), seen);
    }
}

// What one thread reads through the C interface: the shortcuts first, so that threads race
// to make the lookups and the handles, then everything.
std::string readThroughC(const lantern_config* config) {
    std::string seen;
    const lantern_record* found = nullptr;
    size_t count = 0;
    if (lantern_find_area(config, "GER.GENERAL", &found) == LANTERN_OK &&
        lantern_area_link_count(found, &count) == LANTERN_OK) {
        for (size_t i = 0; i < count; ++i) {
            const lantern_record* link = nullptr;
            lantern_area_link(found, i, &link);
            seen += lantern_record_type(link);
        }
    }
    if (lantern_find_link(config, "2:9999/20", &found) == LANTERN_OK) {
        seen += "link found";
    }
    const lantern_record* root = nullptr;
    // EXPECT rather than ASSERT, since this function returns a string.
    EXPECT_EQ(lantern_root(config, &root), LANTERN_OK);
    walk(root, seen);
    return seen;
}

TEST(Threads, ReadOneConfigurationThroughTheCInterfaceAtOnce) {
    // Set before any thread starts, as changing the environment while other threads read it is not
    // allowed.
    setenv("LANTERN_DRIVE_C", folderOfTheConfigurations().c_str(), 1);
    lantern_config* config = nullptr;
    ASSERT_EQ(lantern_load_file("c:\\lantern.cfg", nullptr, &config), LANTERN_OK);
    // Full size from the start: each thread writes to its own element, and the vector does not
    // move while they run.
    std::vector<std::string> seen(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        // The index is captured by value because the loop changes i while the threads already run;
        // the rest is shared by reference.
        threads.emplace_back([&, i] { seen[i] = readThroughC(config); });
    }
    // All threads must have ended before the configuration is freed. The texts are copies, so they
    // can be compared after that.
    for (std::thread& thread : threads) {
        thread.join();
    }
    lantern_free(config);
    // Eight empty texts would be equal too, so the walk must have read a good amount.
    EXPECT_GT(seen[0].size(), 1000u);
    for (const std::string& read : seen) {
        EXPECT_EQ(read, seen[0]);
    }
}

TEST(Threads, ReadOneRecordAndItsLookupsAtOnce) {
    setenv("LANTERN_DRIVE_C", folderOfTheConfigurations().c_str(), 1);
    lantern::LoadOptions options;
    options.messages = nullptr;
    const lantern::LoadResult result = lantern::loadConfiguration(options, "c:\\lantern.cfg");
    ASSERT_EQ(result.status, lantern::LoadStatus::loaded);
    // Made once and shared by all threads. It is declared after result, so it is destroyed before
    // the record it was built from.
    const lantern::ConfigLookups lookups(*result.config);
    std::vector<std::size_t> found(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 1000; ++round) {
                const lantern::Area* area = lookups.findArea("ger.general");
                // Each round adds 2 for the area's links, then 1 for the link's position and 1 for
                // the address's position. A failed search adds 100 instead of a position, so it
                // cannot hide in the sum.
                found[i] += area != nullptr ? area->areaLinks.size() : 0;
                found[i] += lookups.findLink("2:9999/20@fidonet").value_or(100);
                found[i] += lookups.findOurAka("21:9/10").value_or(100);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::size_t sum : found) {
        // 1000 rounds of 4 make 4000; a single wrong answer in one round changes the sum.
        EXPECT_EQ(sum, 1000u * (2 + 1 + 1));
    }
}

}  // namespace
