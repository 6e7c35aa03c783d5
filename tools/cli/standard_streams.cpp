#include "tools/cli/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace lantern::cli {

namespace {

constexpr int writeErrorStatus = 1;

// The tool of the check at exit; empty once a check has run.
std::string_view toolAtExit;

// The reason of the first failed flush of standard output in the middle of the run: the
// stream drops what it could not write then, and keeps only its error flag.
std::optional<std::string> earlierOutputFailure;

// The system's text for the failure of the stream, or nothing when it took everything. A
// failed write leaves its bytes in the buffer, so the flush tries them again and fails with
// the reason; when the second try succeeds, only the error flag is left of the first.
std::optional<std::string> writeFailure(std::FILE* stream) {
    if (std::fflush(stream) != 0) {
        return std::strerror(errno);
    }
    if (std::ferror(stream) != 0) {
        return "an earlier write failed";
    }
    return std::nullopt;
}

bool reportWriteFailures(std::string_view tool) {
    toolAtExit = {};
    const std::optional<std::string> output =
        earlierOutputFailure ? earlierOutputFailure : writeFailure(stdout);
    const std::optional<std::string> errors = writeFailure(stderr);
    const std::optional<std::string>& failure = output ? output : errors;
    if (!failure) {
        return false;
    }
    std::fprintf(stderr, "%.*s: write error: %s\n", static_cast<int>(tool.size()), tool.data(),
                 failure->c_str());
    std::fflush(stderr);
    return true;
}

void checkAtExit() {
    if (!toolAtExit.empty()) {
        reportWriteFailures(toolAtExit);
    }
}

}  // namespace

int checkStandardStreams(std::string_view tool, int status) {
    if (!reportWriteFailures(tool)) {
        return status;
    }
    return status != 0 ? status : writeErrorStatus;
}

void flushStandardOutput() {
    if (std::fflush(stdout) != 0 && !earlierOutputFailure) {
        earlierOutputFailure = std::strerror(errno);
    }
}

void checkStandardStreamsAtExit(std::string_view tool) {
    static const bool registered = std::atexit(checkAtExit) == 0;
    toolAtExit = registered ? tool : std::string_view();
}

}  // namespace lantern::cli
