#pragma once

// A tool whose output went nowhere must not end as if it had been written: standard output and
// standard error are flushed and checked before every tool ends.

#include <string_view>

namespace lantern::cli {

// Flushes standard output and standard error. When a write to either failed, says so on
// standard error ("TOOL: write error: REASON", as far as standard error still takes it) and
// returns the failure status: status itself when the run failed already, else 1. Otherwise
// returns status.
int checkStandardStreams(std::string_view tool, int status);

// Flushes standard output in the middle of a run (before something else writes to where it
// goes); a failure is kept, with its reason, for the check at the end.
void flushStandardOutput();

// Makes the check run when the program ends through exit() before checkStandardStreams() (a
// faulty configuration ends every tool inside the loader). Such an ending has its failure
// status already; the check only reports. tool must live until the program ends.
void checkStandardStreamsAtExit(std::string_view tool);

}  // namespace lantern::cli
