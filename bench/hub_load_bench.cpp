// Loading a hub's configuration: thousands of links and 50,000 echo areas of 40 links each,
// against a plain std::getline pass over the same file. The argument is the number of links;
// the areas are the same for every count, so the two loads differ only in the table searched.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "config/load.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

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

constexpr int areaCount = 50000;
constexpr int linksPerArea = 40;

// Every address has the same length whatever the number of links: 2:NNNN/NNN.
std::string linkAddress(int link) {
    return "2:" + std::to_string(5000 + link / 100) + "/" + std::to_string(100 + link % 100);
}

void writeLink(std::ofstream& out, int link) {
    out << "link Hub Node " << link << "\n"
        << "aka " << linkAddress(link) << "@fidonet\n"
        << "ouraka 2:5020/0\n"
        << "password pw" << link % 1000000 << "\n"
        << "areafix off\n"
        << "level " << link % 200 << "\n"
        << "arcmailsize 500\n"
        << (link % 3 == 0 ? "export off\n" : "import on\n") << "optgrp AB\n"
        << "linkgrp A\n"
        << "\n";
}

void writeArea(std::ofstream& out, int area, int linkCount) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d", area);
    out << "EchoArea Fido.Hub.Area" << name << " c:\\msg\\area" << name
        << " -b Squish -dupeCheck move -dupeHistory 14 -g " << static_cast<char>('A' + area % 3);
    for (int k = 0; k < linksPerArea; ++k) {
        // Forty different links per area, spread over the whole table.
        out << ' ' << linkAddress((area * 37 + k * 101) % linkCount);
        if (k % 10 == 9) {
            out << " -r";
        }
    }
    out << " -d \"Area number " << area << " of the hub\"\n";
}

const std::string& hubConfig(int linkCount) {
    static std::map<int, std::string> paths;
    auto [entry, added] = paths.try_emplace(linkCount);
    if (added) {
        entry->second = (std::filesystem::temp_directory_path() /
                         ("lantern-hub-bench-" + std::to_string(linkCount) + ".cfg"))
                            .string();
        std::ofstream out(entry->second, std::ios::trunc);
        out << "msgbasedir passthrough\naddress 2:5020/0\naddress 2:5020/1\n";
        for (int link = 0; link < linkCount; ++link) {
            writeLink(out, link);
        }
        for (int area = 0; area < areaCount; ++area) {
            writeArea(out, area, linkCount);
        }
    }
    return entry->second;
}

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
