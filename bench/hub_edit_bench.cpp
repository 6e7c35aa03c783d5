// Edits of the hub's configuration (bench/hub_config.h) against one load of it: each edit reads
// the file, loads it with its statement index, loads the changed text once more and replaces
// the file under its lock. The counter load_ratio is an edit's time over one load's; an edit is
// to stay within 3 of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/hub_config.h"
#include "config/edit.h"
#include "config/load.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The heap kept between iterations, as bench/hub_load_bench keeps it, so that the loads on both
// sides of the ratio do the same work.
[[maybe_unused]] const bool heapKept = [] {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    return true;
}();

using Clock = std::chrono::steady_clock;

constexpr int linkCount = 5000;

// A copy of the hub's file for the edits to change.
const std::string& editedHub() {
    static const std::string path = [] {
        const std::string copy =
            (std::filesystem::temp_directory_path() / "lantern-hub-edit-bench.cfg").string();
        std::filesystem::copy_file(lantern::bench::hubConfig(linkCount), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }();
    return path;
}

double secondsOf(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the edit and the one that undoes it in turn, one of them an iteration, each after a load
// of the same file: the fastest of each, side by side on a machine whose load changes, give the
// ratio.
void runEdits(benchmark::State& state, const lantern::Edit& edit, const lantern::Edit& undo) {
    const std::string& path = editedHub();
    std::FILE* discard = std::fopen("/dev/null", "w");
    lantern::LoadOptions loadOptions;
    loadOptions.messages = discard;
    lantern::EditOptions options;
    options.messages = discard;
    bool forth = true;
    double fastestLoad = 1e9;
    double fastestEdit = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        Clock::time_point start = Clock::now();
        {
            const lantern::LoadResult loaded = lantern::readConfiguration(path, loadOptions);
            benchmark::DoNotOptimize(loaded.config.get());
        }
        fastestLoad = std::min(fastestLoad, secondsOf(start));
        state.ResumeTiming();
        start = Clock::now();
        const lantern::EditResult result =
            lantern::editConfiguration(path, forth ? edit : undo, options);
        fastestEdit = std::min(fastestEdit, secondsOf(start));
        if (result.status != lantern::EditStatus::done) {
            state.SkipWithError("the edit was not made");
            break;
        }
        forth = !forth;
    }
    state.counters["load_ms"] = fastestLoad * 1000;
    state.counters["edit_ms"] = fastestEdit * 1000;
    state.counters["load_ratio"] = fastestEdit / fastestLoad;
    std::fclose(discard);
}

void linkArea(benchmark::State& state) {
    runEdits(state, lantern::LinkArea{"fido.hub.area25000", {{"2:5049/199", {}}}},
             lantern::UnlinkArea{"fido.hub.area25000", {"2:5049/199"}});
}
BENCHMARK(linkArea)->Unit(benchmark::kMillisecond)->Iterations(10);

void addArea(benchmark::State& state) {
    runEdits(state, lantern::AddArea{"fido.hub.new", "passthrough", {}, std::string("2:5000/100")},
             lantern::RemoveArea{"fido.hub.new"});
}
BENCHMARK(addArea)->Unit(benchmark::kMillisecond)->Iterations(10);

void setSysop(benchmark::State& state) {
    runEdits(state, lantern::SetStatement{"sysop", "Jane Doe"},
             lantern::SetStatement{"sysop", "John Smith"});
}
BENCHMARK(setSysop)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
