/*
 * Starts outside programs as children in process groups of their own and makes sure that they end.
 * Both ways of running one go through start() and share stopGroup(): runPeer() waits up to a
 * deadline and collects the output from two files, while PeerProcess keeps the program running
 * until its destructor. For a server, take a port from freeLoopbackPort(), start the program on
 * it, then call waitForListener() before talking to it.
 */
#include "tests/peer_program.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace lantern::testing {

namespace {

// The pause between two looks at a child or a port; the grace period in stopGroup() is a multiple
// of it.
constexpr auto pollInterval = std::chrono::milliseconds(50);

// A file that is missing or cannot be opened gives an empty string, not an error.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Starts program in a process group of its own, with standard input from /dev/null and the two
// outputs to the files named.
pid_t start(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& directory, const std::string& outFile, const std::string& errFile,
            const std::vector<std::string>& environment) {
    // execve wants pointers to writable text, so the arguments are copied here, the program's own
    // path first. The vector must not grow once the pointers are taken, since that could move the
    // strings.
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    // The child inherits nothing from the test's environment: it gets this PATH and what the
    // caller passes.
    std::vector<std::string> environmentTexts{"PATH=/usr/bin:/bin:/usr/sbin:/sbin"};
    environmentTexts.insert(environmentTexts.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& text : environmentTexts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    // Both arrays are complete before the fork, so the child has only system calls to make before
    // execve.
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + program);
    }
    if (child == 0) {
        // Set here and again in the parent, so that the group exists whichever of the two runs
        // first; a later kill(-pid) depends on it. The parent's call may fail once the child has
        // passed execve, and its result is ignored.
        setpgid(0, 0);
        // The files are opened before chdir, so relative names count from the caller's directory,
        // not from the program's.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // With one file for both streams the descriptor is shared, and with it the file offset;
        // two separate opens would overwrite each other's text.
        const int err =
            outFile == errFile ? out : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(directory.c_str()) != 0) {
            // _exit skips the exit handlers and buffered output copied from the test process. The
            // caller sees a failed start as status 127.
            _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

// Asks the whole group to end, waits up to 40 times 50 ms, about two seconds, then kills it. The
// pid must be a child that has not been waited for yet.
void stopGroup(pid_t pid) {
    kill(-pid, SIGTERM);
    for (int tries = 0; tries < 40; ++tries) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The leader is gone, but others in its group may have ignored SIGTERM.
            kill(-pid, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    kill(-pid, SIGKILL);
    // SIGKILL cannot be ignored, so this waits without a limit and leaves no zombie.
    waitpid(pid, nullptr, 0);
}

}  // namespace

// The folders of PATH come first and win over the system ones added at the end. Empty entries are
// skipped, so the current directory is never searched by way of them.
std::optional<std::string> findProgram(const std::string& name) {
    std::string folders = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    folders += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream list(folders);
    std::string folder;
    while (std::getline(list, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

PeerRun runPeer(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory, int seconds,
                const std::vector<std::string>& environment) {
    // The process id keeps test processes apart that share a directory; within one process, runs
    // in the same directory must follow one another.
    const std::string base = directory + "/.peer-" + std::to_string(getpid());
    const pid_t child =
        start(program, arguments, directory, base + ".out", base + ".err", environment);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) {
            std::this_thread::sleep_for(pollInterval);
        }
    }
    PeerRun run;
    if (ended) {
        // Whatever it left running in its group goes with it.
        kill(-child, SIGKILL);
        // A program ended by signal 11, for example, gives 128 + 11 = 139.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        stopGroup(child);
        // Past the deadline the status is 137 even if the program gave way to SIGTERM.
        run.status = 128 + SIGKILL;
    }
    run.out = readWhole(base + ".out");
    run.err = readWhole(base + ".err");
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return run;
}

// A program that cannot be executed raises no error here, as only a failed fork throws; it shows
// later, when nothing answers.
PeerProcess::PeerProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory, const std::string& logFile)
    : pid_(start(program, arguments, directory, logFile, logFile, {})) {}

// May block for about two seconds when the program does not react to SIGTERM.
PeerProcess::~PeerProcess() {
    stopGroup(pid_);
}

int freeLoopbackPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    // Closed so that the caller's program can bind the port; nothing reserves it from here on.
    close(socket);
    return ntohs(address.sin_port);
}

bool waitForListener(int port, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each attempt takes a new socket, since one whose connect has failed cannot be relied on
        // for another try. The listener sees the successful attempt as a connection that closes at
        // once.
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool accepted =
            connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(socket);
        if (accepted) {
            return true;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return false;
}

}  // namespace lantern::testing
