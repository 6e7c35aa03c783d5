#pragma once

#include <map>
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

// The program file of a tool: $LANTERN_TOOL_DIR/NAME when that variable is set (an installed
// suite), else the tool in this build tree.
std::string toolPath(const std::string& tool);

}  // namespace lantern::testing
