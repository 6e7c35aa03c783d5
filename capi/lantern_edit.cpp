/*
 * Turns each C call into one lantern::Edit value and has a shared runner apply it, handing back an
 * opaque handle with the outcome. The entry points differ only in a lambda, which checks their
 * arguments and builds the edit, or gives nothing when a needed one is null. The runner calls that
 * lambda, collects the loader's messages in a memory stream, runs editConfiguration() and turns
 * its result into a lantern_status. The accessors then read from the handle, which the caller owns
 * until lantern_edit_free().
 */
#include "capi/lantern_edit.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "config/edit.h"
#include "platform/memory_stream.h"

// Owns the strings behind the pointers that the accessors return, so those pointers last only
// until the handle is freed.
struct lantern_edit {
    std::string messages;
    lantern::EditResult result;
};

namespace {

// A load that failed has no single status of its own: notLoaded leaves the switch and is split
// below into not found, not opened or faulty.
lantern_status statusOf(const lantern::EditResult& result) {
    switch (result.status) {
        case lantern::EditStatus::done:
            return LANTERN_OK;
        case lantern::EditStatus::refused:
            return LANTERN_EDIT_REFUSED;
        case lantern::EditStatus::notWritten:
            return LANTERN_EDIT_NOT_WRITTEN;
        case lantern::EditStatus::notLoaded:
            break;
    }
    // This comes first because, when no configuration was located, the load status has nothing to
    // tell about a file.
    if (!result.located) {
        return LANTERN_NOT_FOUND;
    }
    return result.load == lantern::LoadStatus::notOpened ? LANTERN_NOT_OPENED : LANTERN_FAULTY;
}

// With a count of 0 the range is empty, so a null words gives an empty vector.
std::vector<std::string> wordsOf(const char* const* words, std::size_t count) {
    return std::vector<std::string>(words, words + count);
}

// Reads nothing when count is 0, so a null array is fine then; with a larger count the caller must
// have ruled out a null array first.
bool anyNull(const char* const* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (words[i] == nullptr) {
            return true;
        }
    }
    return false;
}

// Runs the edit that make() gives (nothing for a null argument) into a new handle.
template <class Make>
lantern_status run(const char* path, int dryRun, lantern_edit** edit, Make make) {
    // Without a place for the handle nothing is attempted, so the file is not touched.
    if (edit == nullptr) {
        return LANTERN_NULL_ARGUMENT;
    }
    *edit = nullptr;
    // No exception may cross into a C caller, so building the edit, which copies strings and can
    // run out of memory, happens inside the try as well.
    try {
        const std::optional<lantern::Edit> change = make();
        if (!change) {
            return LANTERN_NULL_ARGUMENT;
        }
        // Until release() the handle belongs to this pointer, so an early return or an exception
        // frees it and leaves *edit null.
        auto made = std::make_unique<lantern_edit>();
        lantern::platform::MemoryStream messages;
        if (messages.stream() == nullptr) {
            return LANTERN_NO_MEMORY;
        }
        lantern::EditOptions options;
        options.messages = messages.stream();
        options.dryRun = dryRun != 0;
        made->result = lantern::editConfiguration(
            path ? std::optional<std::string>(path) : std::nullopt, *change, options);
        made->messages = messages.text();
        // Must be taken before release(), which leaves made null.
        const lantern_status status = statusOf(made->result);
        *edit = made.release();
        return status;
    } catch (const std::bad_alloc&) {
        return LANTERN_NO_MEMORY;
    } catch (...) {
        return LANTERN_INTERNAL_ERROR;
    }
}

}  // namespace

lantern_status lantern_edit_add_area(const char* path, const char* name, const char* base,
                                     const char* const* words, size_t word_count, const char* from,
                                     int dry_run, lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        // The order of the tests matters: anyNull() reads words only after a null array with a
        // nonzero count has been turned away. No words at all is accepted.
        if (name == nullptr || base == nullptr || (word_count > 0 && words == nullptr) ||
            anyNull(words, word_count)) {
            return std::nullopt;
        }
        return lantern::AddArea{name, base, wordsOf(words, word_count),
                                from ? std::optional<std::string>(from) : std::nullopt};
    });
}

lantern_status lantern_edit_remove_area(const char* path, const char* name, int dry_run,
                                        lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        if (name == nullptr) {
            return std::nullopt;
        }
        return lantern::RemoveArea{name};
    });
}

lantern_status lantern_edit_link(const char* path, const char* area, const char* const* words,
                                 size_t word_count, int dry_run, lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        // Each test protects the next: words[0] exists and is not null by the time its first
        // character is read. A flag in first place is turned away because it would have no address
        // to belong to.
        if (area == nullptr || word_count == 0 || words == nullptr || anyNull(words, word_count) ||
            words[0][0] == '-') {
            return std::nullopt;
        }
        lantern::LinkArea change{area, {}};
        // Groups the flat list by address: "2:5020/10", "-r", "2:5020/11" gives two links, the
        // first with the flag -r and the second with none. back() is valid since the first word is
        // known not to be a flag.
        for (std::size_t i = 0; i < word_count; ++i) {
            if (words[i][0] == '-') {
                change.links.back().flags.emplace_back(words[i]);
            } else {
                change.links.push_back({words[i], {}});
            }
        }
        return change;
    });
}

lantern_status lantern_edit_unlink(const char* path, const char* area, const char* const* addresses,
                                   size_t address_count, int dry_run, lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        // Unlike the words of a new area, an empty list is a null-argument error here.
        if (area == nullptr || address_count == 0 || addresses == nullptr ||
            anyNull(addresses, address_count)) {
            return std::nullopt;
        }
        return lantern::UnlinkArea{area, wordsOf(addresses, address_count)};
    });
}

lantern_status lantern_edit_add_link(const char* path, const char* name, const char* aka,
                                     const char* password, const char* our_aka, int dry_run,
                                     lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        // Only our_aka may be null; it is then passed on as not given.
        if (name == nullptr || aka == nullptr || password == nullptr) {
            return std::nullopt;
        }
        return lantern::AddLink{
            name, aka, password, our_aka ? std::optional<std::string>(our_aka) : std::nullopt, {}};
    });
}

lantern_status lantern_edit_remove_link(const char* path, const char* address, int dry_run,
                                        lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        if (address == nullptr) {
            return std::nullopt;
        }
        return lantern::RemoveLink{address};
    });
}

lantern_status lantern_edit_set(const char* path, const char* keyword, const char* value,
                                int dry_run, lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        if (keyword == nullptr || value == nullptr) {
            return std::nullopt;
        }
        return lantern::SetStatement{keyword, value};
    });
}

lantern_status lantern_edit_unset(const char* path, const char* keyword, int dry_run,
                                  lantern_edit** edit) {
    return run(path, dry_run, edit, [&]() -> std::optional<lantern::Edit> {
        if (keyword == nullptr) {
            return std::nullopt;
        }
        return lantern::UnsetStatement{keyword};
    });
}

const char* lantern_edit_messages(const lantern_edit* edit) {
    // A null handle reads as an empty text, so the result can go straight to string functions.
    return edit ? edit->messages.c_str() : "";
}

size_t lantern_edit_report_count(const lantern_edit* edit) {
    return edit ? edit->result.reports.size() : 0;
}

const char* lantern_edit_report(const lantern_edit* edit, size_t position) {
    // With no reports even position 0 is past the end, and the null ends a loop that counts up.
    if (edit == nullptr || position >= edit->result.reports.size()) {
        return nullptr;
    }
    return edit->result.reports[position].c_str();
}

const char* lantern_edit_diff(const lantern_edit* edit) {
    return edit ? edit->result.diff.c_str() : "";
}

void lantern_edit_free(lantern_edit* edit) {
    // The destructor of the local pointer deletes the handle with its strings, and does nothing
    // for null.
    std::unique_ptr<lantern_edit> released(edit);
}
