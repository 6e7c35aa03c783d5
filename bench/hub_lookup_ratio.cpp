// A million lookups on a hub's configuration (5,000 links, 50,000 echo areas) through
// ConfigLookups and through the C interface, each against a std::unordered_map<std::string,
// std::size_t> of the same keys; prints the ratios of the fastest of five runs at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/hub_config.h"
#include "capi/lantern.h"
#include "config/load.h"
#include "config/lookups.h"

namespace {

// Links 0 to 4999 are written, so the generated addresses run from 2:5000/100 to 2:5049/199.
constexpr int hubLinks = 5000;
// Both the length of Hub::order and the item count lookUp reports for one iteration.
constexpr int lookupCount = 1000000;

// Gives each new key the size of the map before it goes in, so distinct keys get 0, 1, 2 and so
// on. A key met again is not inserted by emplace and keeps its first number.
void fill(std::unordered_map<std::string, std::size_t>& map, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        map.emplace(key, map.size());
    }
}

// The hub loaded both ways, the keys looked up (in a random order) and their maps.
struct Hub {
    // Declared before lookups, which is built from *config, so that it is destroyed after it.
    std::unique_ptr<lantern::Config> config;
    std::unique_ptr<lantern::ConfigLookups> lookups;
    // A second load of the same file, apart from config, so the two interfaces do not share a
    // record.
    lantern_config* handle = nullptr;
    std::vector<std::string> areaNames;  // as stored: in lower case
    std::vector<std::string> linkAddresses;
    std::vector<std::string> ourAddresses;
    std::unordered_map<std::string, std::size_t> areaMap;
    std::unordered_map<std::string, std::size_t> linkMap;
    std::unordered_map<std::string, std::size_t> ourMap;
    // Raw random numbers rather than positions: lookUp takes each modulo the number of keys, so
    // that one sequence serves lists of any length.
    std::vector<std::uint32_t> order;

    Hub() {
        const std::string& path = lantern::bench::hubConfig(hubLinks);
        lantern::LoadOptions options;
        options.messages = nullptr;
        config = lantern::loadConfiguration(options, path).config;
        lookups = std::make_unique<lantern::ConfigLookups>(*config);
        lantern_load_file(path.c_str(), nullptr, &handle);
        // The names come from the loaded record, not from the generator, because the file spells
        // them with capitals and the map compares keys exactly.
        for (const lantern::Area& area : config->echoAreas) {
            areaNames.emplace_back(*area.areaName);
        }
        for (int link = 0; link < hubLinks; ++link) {
            // Without the @fidonet that writeLink puts after the address in the file.
            linkAddresses.push_back(lantern::bench::linkAddress(link));
        }
        // The two address statements that hubConfig writes at the head of the file.
        ourAddresses = {"2:5020/0", "2:5020/1"};
        // The maps' keys are copies made after the keys looked up, not beside each of them in
        // memory, where reading a key would bring its copy into the cache.
        fill(areaMap, areaNames);
        fill(linkMap, linkAddresses);
        fill(ourMap, ourAddresses);
        // The fixed seed gives the same order in each run, so that runs can be compared.
        std::mt19937 random(27);
        for (int i = 0; i < lookupCount; ++i) {
            order.push_back(static_cast<std::uint32_t>(random()));
        }
    }
};

// Loads on the first call only. The benchmarks pass hub()'s lists as arguments to lookUp, so the
// load is over before the timed loop starts.
Hub& hub() {
    static Hub loaded;
    return loaded;
}

// Runs a million find(key) over keys in the random order; find returns something to sum.
template <class Find>
void lookUp(benchmark::State& state, const std::vector<std::string>& keys, Find find) {
    const Hub& h = hub();
    for (auto _ : state) {
        std::uintptr_t sum = 0;
        for (const std::uint32_t i : h.order) {
            // With 5,000 keys the number 12,345 picks key 2,345. The modulo and the read of the
            // key cost the same in each way of looking up, so they are part of both sides of a
            // ratio.
            sum += find(keys[i % keys.size()]);
        }
        // Keeps the compiler from dropping lookups whose sum is not used.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lookupCount);
}

// The key must be in the map: the result of find is dereferenced without a test against end().
std::size_t inMap(const std::unordered_map<std::string, std::size_t>& map, const std::string& key) {
    return map.find(key)->second;
}

// Turns a handle into a number that lookUp can add up.
std::uintptr_t handleValue(const lantern_record* record) {
    return reinterpret_cast<std::uintptr_t>(record);
}

// The names of these functions matter: printRatios puts them together from area, link or ourAka
// and Map, Lookups or C, and a renamed one drops out of the ratios without a word.
void areaMap(benchmark::State& state) {
    lookUp(state, hub().areaNames,
           [](const std::string& key) { return inMap(hub().areaMap, key); });
}
void areaLookups(benchmark::State& state) {
    lookUp(state, hub().areaNames, [](const std::string& key) {
        return reinterpret_cast<std::uintptr_t>(hub().lookups->findArea(key));
    });
}
void areaC(benchmark::State& state) {
    lookUp(state, hub().areaNames, [](const std::string& key) {
        const lantern_record* area = nullptr;
        lantern_find_area(hub().handle, key.c_str(), &area);
        return handleValue(area);
    });
}
void linkMap(benchmark::State& state) {
    lookUp(state, hub().linkAddresses,
           [](const std::string& key) { return inMap(hub().linkMap, key); });
}
// The result is dereferenced untested, which relies on each address in linkAddresses having been
// written to the file as an aka.
void linkLookups(benchmark::State& state) {
    lookUp(state, hub().linkAddresses,
           [](const std::string& key) { return *hub().lookups->findLink(key); });
}
void linkC(benchmark::State& state) {
    lookUp(state, hub().linkAddresses, [](const std::string& key) {
        const lantern_record* link = nullptr;
        lantern_find_link(hub().handle, key.c_str(), &link);
        return handleValue(link);
    });
}
// Only two keys here, so this shows the cost of a lookup in a tiny table.
void ourAkaMap(benchmark::State& state) {
    lookUp(state, hub().ourAddresses,
           [](const std::string& key) { return inMap(hub().ourMap, key); });
}
void ourAkaLookups(benchmark::State& state) {
    lookUp(state, hub().ourAddresses,
           [](const std::string& key) { return *hub().lookups->findOurAka(key); });
}
void ourAkaC(benchmark::State& state) {
    lookUp(state, hub().ourAddresses, [](const std::string& key) {
        std::size_t position = 0;
        lantern_find_our_address(hub().handle, key.c_str(), &position);
        return position;
    });
}

// Five repetitions reach the reporter as five separate runs of one function, from which it keeps
// the fastest.
BENCHMARK(areaMap)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(areaLookups)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(areaC)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(linkMap)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(linkLookups)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(linkC)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ourAkaMap)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ourAkaLookups)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ourAkaC)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps the time of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The fastest repetition of each: the one least disturbed by the rest of the machine.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Repetitions also bring aggregate runs such as the mean and the median; they are not
            // measured runs and must not compete for the fastest.
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            // The bare function name, without the suffix for repetitions, so that it matches what
            // printRatios builds.
            const std::string name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            // The count is tested first because times_[name] would insert a 0 that no real time
            // could beat.
            if (times_.count(name) == 0 || time < times_[name]) {
                times_[name] = time;
            }
        }
        // The usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }

    // With 40 ms for areaMap and 60 ms for areaC this prints 1.50 for areaC. A pair with one side
    // not run, as under a benchmark filter, is passed over.
    void printRatios() const {
        for (const char* kind : {"area", "link", "ourAka"}) {
            const std::string map = std::string(kind) + "Map";
            for (const char* way : {"Lookups", "C"}) {
                const std::string name = kind + std::string(way);
                if (times_.count(map) != 0 && times_.count(name) != 0) {
                    std::printf("%-14s %.2f x the map (goal: at most 2), fastest runs\n",
                                name.c_str(), times_.at(name) / times_.at(map));
                }
            }
        }
    }

  private:
    // The fastest time so far by function name. All the benchmarks use milliseconds, so the units
    // cancel out in a ratio.
    std::map<std::string, double> times_;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN because the reporter must outlive the runs and print its
// ratios after them.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
