#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lantern::testing {

// What one run of a tool left behind.
struct ToolRun {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// A fresh temporary directory in which tools run; removed with everything in it at the end.
// Tools run with this directory as current directory and HOME, and an environment made only of
// PATH and the variables given to run().
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // The directory, with a final '/'.
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + name; }

    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    void makeDirectory(const std::string& name) const;

    ToolRun run(const std::string& tool, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment = {}) const;
    // Runs a shell command line (sh -c) the same way, for pipes, redirections and devices;
    // name the tools in it through toolPath().
    ToolRun runShell(const std::string& commandLine,
                     const std::map<std::string, std::string>& environment = {}) const;

  private:
    ToolRun spawn(const std::string& program, std::vector<std::string> argumentTexts,
                  const std::map<std::string, std::string>& environment) const;

    std::string dir_;
};

// A second user for the tests of what one user's files and links mean to another.
struct OtherUser {
    unsigned uid = 0;
    unsigned gid = 0;
};

// The user nobody and its group, when the tests run as root (who alone can act for it);
// nothing otherwise, and why in reason.
std::optional<OtherUser> otherUser(std::string& reason);

// Gives the file or link at path (not what a link leads to) to user.
void giveTo(const std::string& path, const OtherUser& user);

// A symbolic link at link to target, owned by user.
void plantLink(const std::string& target, const std::string& link, const OtherUser& user);

// Whether user can append bytes to the file at path, tried in a process of its own.
bool appendsAs(const OtherUser& user, const std::string& path, const std::string& bytes);

// The permission bits, owner and group of the file at path.
struct Ownership {
    unsigned mode = 0;
    unsigned uid = 0;
    unsigned gid = 0;
    bool operator==(const Ownership&) const = default;
};
Ownership ownershipOf(const std::string& path);

// The program file of a tool: $LANTERN_TOOL_DIR/NAME when that variable is set (an installed
// suite), else the tool in this build tree.
std::string toolPath(const std::string& tool);

}  // namespace lantern::testing
