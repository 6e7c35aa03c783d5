#pragma once

// A hub's configuration for the benchmarks: thousands of links and 50,000 echo areas of 40
// links each, written once per link count into the temporary directory.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace lantern::bench {

constexpr int hubAreaCount = 50000;
constexpr int hubLinksPerArea = 40;

// Every address has the same length whatever the number of links: 2:NNNN/NNN.
inline std::string hubLinkAddress(int link) {
    return "2:" + std::to_string(5000 + link / 100) + "/" + std::to_string(100 + link % 100);
}

// The name of an area as its line writes it.
inline std::string hubAreaName(int area) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", area);
    return std::string("Fido.Hub.Area") + number;
}

inline void writeHubLink(std::ofstream& out, int link) {
    out << "link Hub Node " << link << "\n"
        << "aka " << hubLinkAddress(link) << "@fidonet\n"
        << "ouraka 2:5020/0\n"
        << "password pw" << link % 1000000 << "\n"
        << "areafix off\n"
        << "level " << link % 200 << "\n"
        << "arcmailsize 500\n"
        << (link % 3 == 0 ? "export off\n" : "import on\n") << "optgrp AB\n"
        << "linkgrp A\n"
        << "\n";
}

inline void writeHubArea(std::ofstream& out, int area, int linkCount) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", area);
    out << "EchoArea " << hubAreaName(area) << " c:\\msg\\area" << number
        << " -b Squish -dupeCheck move -dupeHistory 14 -g " << static_cast<char>('A' + area % 3);
    for (int k = 0; k < hubLinksPerArea; ++k) {
        // Forty different links per area, spread over the whole table.
        out << ' ' << hubLinkAddress((area * 37 + k * 101) % linkCount);
        if (k % 10 == 9) {
            out << " -r";
        }
    }
    out << " -d \"Area number " << area << " of the hub\"\n";
}

// The path of the hub's file with linkCount links, written on the first call.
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
            writeHubLink(out, link);
        }
        for (int area = 0; area < hubAreaCount; ++area) {
            writeHubArea(out, area, linkCount);
        }
    }
    return entry->second;
}

}  // namespace lantern::bench
