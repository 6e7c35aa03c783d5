#pragma once

// Running the outside programs that read what the generators write (binkd, CrashMail), each
// bounded in time and stopped with everything it started.

#include <optional>
#include <string>
#include <vector>

namespace lantern::testing {

// The program's file, found in PATH or in the system's sbin folders; nothing when missing.
std::optional<std::string> findProgram(const std::string& name);

// What one bounded run of a program left: its status (128 + signal when it was stopped),
// its standard output and standard error.
struct PeerRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program (a full path) with arguments in directory; stopped after seconds.
PeerRun runPeer(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory, int seconds,
                const std::vector<std::string>& environment = {});

// A program running in the background, in a process group of its own; stopped (the whole
// group) when this goes.
class PeerProcess {
  public:
    // Standard output and error go to logFile.
    PeerProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory, const std::string& logFile);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

  private:
    int pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int freeLoopbackPort();

// Waits (at most seconds) until something accepts connections on 127.0.0.1:port.
bool waitForListener(int port, int seconds);

}  // namespace lantern::testing
