// Loading a configuration of 200,000 simple statements, against a plain std::getline pass over
// the same file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/load.h"

namespace {

// A multiple of 8, so that each of the eight kinds of line below is written 25,000 times.
constexpr int statementCount = 200000;

// Writes the file on the first call and returns the same path afterwards, so both benchmarks read
// one file.
const std::string& generatedConfig() {
    static const std::string path = [] {
        const std::string file =
            (std::filesystem::temp_directory_path() / "lantern-load-bench.cfg").string();
        std::ofstream out(file, std::ios::trunc);
        out << "msgbasedir passthrough\n";
        for (int i = 0; i < statementCount; ++i) {
            // The kinds take turns, so that no long run of one statement favours the loader.
            switch (i % 8) {
                case 0:
                    out << "name The Lantern Node number " << i << "\n";
                    break;
                case 1:
                    out << "Sysop Joe Sysop   # the operator\n";
                    break;
                case 2:
                    // For i = 10 this is 2:5020/10.3@fidonet; for i = 42 the point is written out
                    // as .0.
                    out << "address 2:5020/" << i % 5000 << "." << i % 7 << "@fidonet\n";
                    break;
                case 3:
                    out << "defarcmailsize " << i << "\n";
                    break;
                case 4:
                    out << "CreateDirs\n";
                    break;
                case 5:
                    out << "\tlogLevels 123456789abcdef\n";
                    break;
                case 6:
                    out << "filemaxdupeage " << i % 365 << " days\n";
                    break;
                default:
                    out << "# comment line " << i << "\n";
                    break;
            }
        }
        // The stream is closed as the lambda returns, so the whole file is on hand before a
        // benchmark opens it.
        return file;
    }();
    return path;
}

void plainGetline(benchmark::State& state) {
    const std::string& path = generatedConfig();
    for (auto _ : state) {
        // Opened anew in each iteration, so the time includes opening the file, as it does for a
        // load.
        std::ifstream in(path);
        std::string line;
        std::size_t bytes = 0;
        while (std::getline(in, line)) {
            bytes += line.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(plainGetline)->Unit(benchmark::kMillisecond);

void loadSimpleStatements(benchmark::State& state) {
    const std::string& path = generatedConfig();
    // Opened once outside the loop, so that opening it is not timed.
    std::FILE* discard = std::fopen("/dev/null", "w");
    lantern::LoadOptions options;
    options.messages = discard;
    for (auto _ : state) {
        lantern::LoadResult result = lantern::readConfiguration(path, options);
        if (result.status != lantern::LoadStatus::loaded) {
            state.SkipWithError("the generated configuration did not load");
        }
        // The result lives within the iteration, so the time covers freeing the record as well as
        // building it.
        benchmark::DoNotOptimize(result.config.get());
    }
    std::fclose(discard);
}
BENCHMARK(loadSimpleStatements)->Unit(benchmark::kMillisecond);

}  // namespace
