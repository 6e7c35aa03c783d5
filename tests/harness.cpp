/*
 * Runs the tools as child processes in a temporary directory and collects their exit status and
 * output, with helpers for tests that need a second user. Both ways to run a tool end in spawn(),
 * which builds the arguments and environment, sends output to files beside the sandbox, waits, and
 * reads them back. The helpers for another user need root, so otherUser() comes first and its
 * result is handed to the rest. Failures of the harness itself are mostly thrown as exceptions,
 * while those of a tool are returned in its ToolRun.
 */
#include "tests/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lantern::testing {

namespace {

// A file that cannot be opened gives an empty string, so a test that must tell missing from empty
// asks exists() too.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace

Sandbox::Sandbox() {
    // mkdtemp() replaces the six X in place, so pattern holds the real name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "lantern-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    dir_ = pattern + "/";
}

Sandbox::~Sandbox() {
    // With an error code remove_all() reports failures there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void Sandbox::write(const std::string& name, const std::string& contents) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) {
        throw std::runtime_error("cannot write " + path(name));
    }
}

std::string Sandbox::read(const std::string& name) const {
    return readWhole(path(name));
}

bool Sandbox::exists(const std::string& name) const {
    std::error_code ignored;
    // Looks at the link itself, so a symbolic link whose target is gone still exists.
    return std::filesystem::exists(std::filesystem::symlink_status(path(name), ignored));
}

void Sandbox::makeDirectory(const std::string& name) const {
    std::filesystem::create_directories(path(name));
}

ToolRun Sandbox::run(const std::string& tool, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& environment) const {
    const std::string program = toolPath(tool);
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    return spawn(program, std::move(argumentTexts), environment);
}

ToolRun Sandbox::runShell(const std::string& commandLine,
                          const std::map<std::string, std::string>& environment) const {
    return spawn("/bin/sh", {"/bin/sh", "-c", commandLine}, environment);
}

ToolRun Sandbox::spawn(const std::string& program, std::vector<std::string> argumentTexts,
                       const std::map<std::string, std::string>& environment) const {
    std::vector<std::string> environmentTexts{"PATH=/usr/bin:/bin",
                                              "HOME=" + dir_.substr(0, dir_.size() - 1)};
    for (const auto& [name, value] : environment) {
        environmentTexts.push_back(name + "=" + value);
    }
    // The pointers lead into the given strings, which must stay unchanged until the child is
    // started. The null pointer at the end marks where the list stops.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);

    // Beside the sandbox, so that the outputs are not files the tool can see.
    const std::string base = dir_.substr(0, dir_.size() - 1);
    const std::string outPath = base + ".out";
    const std::string errPath = base + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input ends at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The child changes directory before it executes the program, so a relative program path would
    // be looked up from the sandbox.
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    int status = 0;
    waitpid(child, &status, 0);

    ToolRun run;
    // Signal 9 gives 137, as a shell would report it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readWhole(outPath);
    run.err = readWhole(errPath);
    // These lie outside the sandbox, so its destructor would not remove them.
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

std::optional<OtherUser> otherUser(std::string& reason) {
    if (::geteuid() != 0) {
        reason = "needs root, to act for a second user";
        return std::nullopt;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        reason = "needs the user nobody";
        return std::nullopt;
    }
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

void giveTo(const std::string& path, const OtherUser& user) {
    // lchown() changes a link itself, which plantLink() relies on to leave the target's owner
    // alone.
    if (::lchown(path.c_str(), user.uid, user.gid) != 0) {
        throw std::runtime_error("cannot give " + path + " away");
    }
}

void plantLink(const std::string& target, const std::string& link, const OtherUser& user) {
    std::filesystem::create_symlink(target, link);
    giveTo(link, user);
}

bool appendsAs(const OtherUser& user, const std::string& path, const std::string& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups go first, since after setuid() the process no longer has the right to change
        // them. It happens in a child because the step cannot be undone.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
            ::_exit(2);
        }
        // Without O_CREAT a missing file counts as a failure and is not made.
        const int file = ::open(path.c_str(), O_WRONLY | O_APPEND);
        const bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) ==
                                              static_cast<ssize_t>(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Ownership ownershipOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot look at " + path);
    }
    // The mask drops the file type: 0100600 becomes 0600.
    return {status.st_mode & 07777, status.st_uid, status.st_gid};
}

std::string toolPath(const std::string& tool) {
    if (const char* installed = std::getenv("LANTERN_TOOL_DIR")) {
        return std::string(installed) + "/" + tool;
    }
    // Each tool is built in a directory of its own name, so histsweep is at
    // tools/histsweep/histsweep.
    return std::string(LANTERN_BUILD_DIR) + "/tools/" + tool + "/" + tool;
}

}  // namespace lantern::testing
