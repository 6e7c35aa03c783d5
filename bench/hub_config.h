#pragma once

// The configuration of a hub that the benchmarks load and edit: thousands of links and 50,000
// echo areas of 40 links each, some 25 MB. The areas are the same for every count of links.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace lantern::bench {

inline constexpr int areaCount = 50000;
inline constexpr int linksPerArea = 40;

// Every address has the same length whatever the number of links: 2:NNNN/NNN.
inline std::string linkAddress(int link) {
    return "2:" + std::to_string(5000 + link / 100) + "/" + std::to_string(100 + link % 100);
}

inline void writeLink(std::ofstream& out, int link) {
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

inline void writeArea(std::ofstream& out, int area, int linkCount) {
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

// Written once per run under the temporary directory; the path.
inline const std::string& hubConfig(int linkCount) {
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

}  // namespace lantern::bench
