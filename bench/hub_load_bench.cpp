// Loading a hub's configuration: thousands of links and 50,000 echo areas of 40 links each,
// against a plain std::getline pass over the same file. The argument is the number of links;
// the areas are the same for every count, so the two loads differ only in the table searched.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/hub_config.h"
#include "config/load.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using lantern::bench::areaCount;
using lantern::bench::hubConfig;

// Every iteration builds and frees a whole record of tens of megabytes. Left to itself, glibc
// hands the freed heap back to the system, and the next iteration faults it in again at a cost
// that follows its trimming heuristics rather than the loader; keeping the heap makes every
// iteration the same work. (A tool loads once, and its one load pays for fresh pages.)
[[maybe_unused]] const bool heapKept = [] {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    return true;
}();

void plainGetline(benchmark::State& state) {
    const std::string& path = hubConfig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        std::size_t bytes = 0;
        while (std::getline(in, line)) {
            bytes += line.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(plainGetline)->Arg(5000)->Arg(500)->Unit(benchmark::kMillisecond);

void loadHub(benchmark::State& state) {
    const std::string& path = hubConfig(static_cast<int>(state.range(0)));
    std::FILE* discard = std::fopen("/dev/null", "w");
    lantern::LoadOptions options;
    options.messages = discard;
    for (auto _ : state) {
        lantern::LoadResult result = lantern::readConfiguration(path, options);
        if (result.status != lantern::LoadStatus::loaded ||
            result.config->echoAreas.size() != areaCount) {
            state.SkipWithError("the generated configuration did not load");
            break;
        }
        benchmark::DoNotOptimize(result.config.get());
    }
    std::fclose(discard);
}
BENCHMARK(loadHub)->Arg(5000)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
