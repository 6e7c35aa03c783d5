// lanternedit [--config FILE] [--dry-run] OPERATION ARGS...: changes one statement of the
// configuration, keeping every other byte, and writes it only when it still loads.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/edit.h"
#include "tools/cli/command_line.h"
#include "tools/lanternedit/edit_arguments.h"
#include "tools/lanternedit/help.h"

namespace {

// Shares the number that the help text gives for misuse.
constexpr int misuseStatus = 2;

// Parses the operands, runs the edit and turns its result into output and an exit status.
int edit(const lantern::cli::Arguments& arguments) {
    std::vector<const char*> words;
    for (const std::string& operand : arguments.operands()) {
        // Borrows the operand's characters without copying, so words must not outlive the operand
        // strings.
        words.push_back(operand.c_str());
    }
    const std::optional<lantern::Edit> edit = lantern::readEditOperation(words, stderr);
    if (!edit) {
        std::fprintf(stderr, "%s\n", std::string(lantern::lanterneditCommandLine.usage).c_str());
        return misuseStatus;
    }
    lantern::EditOptions options;
    options.dryRun = arguments.given("--dry-run");
    const lantern::EditResult result =
        lantern::editConfiguration(arguments.value("--config"), *edit, options);
    std::fflush(stdout);
    const bool done = result.status == lantern::EditStatus::done;
    // A successful dry run prints the diff alone, leaving out the reports; a failed one takes the
    // other branch and reports on stderr.
    if (options.dryRun && done) {
        std::fputs(result.diff.c_str(), stdout);
    } else {
        for (const std::string& report : result.reports) {
            std::fprintf(done ? stdout : stderr, "lanternedit: %s\n", report.c_str());
        }
    }
    // The enumerator values are the exit statuses, so renumbering EditStatus changes what scripts
    // see.
    return static_cast<int>(result.status);
}

}  // namespace

int main(int argc, char** argv) {
    return lantern::cli::runTool(argc, argv, lantern::lanterneditCommandLine, edit);
}
