/*
 * Runs convertFastEchoFile() on a file system held in memory and checks the exit status, the
 * messages and the files left behind. convert() is the common way in, and smallFixture() builds
 * the input that the cases use whole, cut short or altered. The last test repeats the conversion
 * with a different file system call failing each time, using a run without failures as its
 * measure.
 */
#include "tools/fe2lantern/convert.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/memory_file_system.h"
#include "platform/memory_stream.h"
#include "tools/fe2lantern/fastecho_fixture.h"

namespace lantern {
namespace {

using testing::FastEchoFixture;
using testing::FixtureNode;

struct ConversionRun {
    int status = -1;
    std::string errors;
};

// No output name is passed, so each run writes to the default, vrk_temp.cfg.
ConversionRun convert(platform::MemoryFileSystem& fileSystem, const char* input) {
    const platform::MemoryStream errors;
    ConversionRun run;
    run.status = convertFastEchoFile(input, fileSystem, errors.stream());
    run.errors = errors.text();
    return run;
}

// One node linked to one area, the least that gives an EchoArea line with a link at its end: the
// address {2, 240, 2, 0} comes out as "2:240/2".
FastEchoFixture smallFixture() {
    FastEchoFixture fixture = testing::smallSystem();
    FixtureNode node;
    node.address = {2, 240, 2, 0};
    node.name = "Uplink";
    node.areas = {0};
    fixture.nodes = {node};
    testing::FixtureArea area;
    area.name = "FIDO.TEST";
    fixture.areas = {area};
    return fixture;
}

TEST(ConvertFastEchoFile, WritesTheTextIntoVrkTempCfg) {
    platform::MemoryFileSystem fileSystem;
    fileSystem.files["fastecho.cfg"] = smallFixture().build();
    fileSystem.files["vrk_temp.cfg"] = "an earlier conversion";
    const ConversionRun run = convert(fileSystem, "fastecho.cfg");
    EXPECT_EQ(run.status, exitConverted);
    // Empty errors also mean that no packer was reported as used by the link.
    EXPECT_EQ(run.errors, "");
    const std::string& text = fileSystem.files["vrk_temp.cfg"];
    EXPECT_TRUE(text.starts_with("# fastecho.cfg 1.46 -> vrk_temp.cfg.\n\n")) << text;
    EXPECT_NE(text.find("EchoArea FIDO.TEST  -g A -a 2:240/1 -dupeCheck move -dupeHistory 11 "
                        "2:240/2\n"),
              std::string::npos)
        << text;
}

TEST(ConvertFastEchoFile, LeavesTheOutputUntouchedWhenTheInputDoesNotOpen) {
    platform::MemoryFileSystem fileSystem;
    fileSystem.files["vrk_temp.cfg"] = "kept";
    const ConversionRun run = convert(fileSystem, "missing.cfg");
    EXPECT_EQ(run.status, exitInputNotOpened);
    EXPECT_EQ(run.errors, "\nCan't open missing.cfg file.\n");
    EXPECT_EQ(fileSystem.files["vrk_temp.cfg"], "kept");
}

// The converter compares the two names before it opens the output, so the input must still hold
// its bytes afterwards. The message is the one for the output, which has no full stop after
// "file".
TEST(ConvertFastEchoFile, RefusesToConvertTheOutputFileItself) {
    platform::MemoryFileSystem fileSystem;
    const std::string input = smallFixture().build();
    fileSystem.files["vrk_temp.cfg"] = input;
    const ConversionRun run = convert(fileSystem, "vrk_temp.cfg");
    EXPECT_EQ(run.status, exitOutputFailed);
    EXPECT_EQ(run.errors, "\nCan't open vrk_temp.cfg file\n");
    EXPECT_EQ(fileSystem.files["vrk_temp.cfg"], input);
}

TEST(ConvertFastEchoFile, LeavesThePreviousOutputForAFileThatIsNotFastEcho146) {
    FastEchoFixture wrongRevision = smallFixture();
    wrongRevision.formatRevision = 5;
    FastEchoFixture tooSmallNodes = smallFixture();
    tooSmallNodes.nodeRecordSize = 90;
    const std::string whole = smallFixture().build();
    // A wrong revision, a file cut at 4000 bytes, one that lacks just its last byte, node records
    // of 90 bytes and an empty file must all be refused alike.
    const std::string inputs[] = {wrongRevision.build(), whole.substr(0, 4000),
                                  whole.substr(0, whole.size() - 1), tooSmallNodes.build(), ""};
    for (const std::string& input : inputs) {
        platform::MemoryFileSystem fileSystem;
        fileSystem.files["c:\\fe\\fastecho.cfg"] = input;
        fileSystem.files["vrk_temp.cfg"] = "an earlier conversion";
        const ConversionRun run = convert(fileSystem, "c:\\fe\\fastecho.cfg");
        EXPECT_EQ(run.status, exitNotFastEcho) << input.size();
        EXPECT_EQ(run.errors, "c:\\fe\\fastecho.cfg file is not fastecho.cfg 1.46\n");
        // The output is already open for replacement when the input is read and refused. Comparing
        // the whole map shows both that the earlier conversion stayed and that no further file was
        // left beside it.
        EXPECT_EQ(fileSystem.files,
                  (std::map<std::string, std::string, std::less<>>{
                      {"c:\\fe\\fastecho.cfg", input}, {"vrk_temp.cfg", "an earlier conversion"}}));
    }
}

// Whatever call fails, the run ends with the status that belongs to its message, never with
// success, unless the failure came after the whole text was in place (the directory's sync).
TEST(ConvertFastEchoFile, ReportsEveryFailingCall) {
    const std::string input = smallFixture().build();
    platform::MemoryFileSystem clean;
    clean.files["fastecho.cfg"] = input;
    ASSERT_EQ(convert(clean, "fastecho.cfg").status, exitConverted);
    // The message is the key because the status alone does not tell the cases apart: a failed open
    // and a failed write of the output both give exitOutputFailed.
    const std::map<std::string, int> statusOfMessage = {
        {"\nCan't open fastecho.cfg file.\n", exitInputNotOpened},
        {"\nCan't open vrk_temp.cfg file\n", exitOutputFailed},
        {"fastecho.cfg file is not fastecho.cfg 1.46\n", exitNotFastEcho},
        {"\nCan't write vrk_temp.cfg file\n", exitOutputFailed},
    };
    std::set<std::string> seen;
    // The run without failures tells how many calls there are, so the loop makes the first fail,
    // then the second, up to the last.
    for (std::uint64_t call = 1; call <= clean.calls(); ++call) {
        platform::MemoryFileSystem fileSystem;
        fileSystem.files["fastecho.cfg"] = input;
        fileSystem.failCall(call);
        const ConversionRun run = convert(fileSystem, "fastecho.cfg");
        // A failure that leaves the run converted must have cost nothing: no message, and the same
        // text as in the run without failures.
        if (run.status == exitConverted) {
            EXPECT_EQ(run.errors, "") << call;
            EXPECT_EQ(fileSystem.files["vrk_temp.cfg"], clean.files["vrk_temp.cfg"]) << call;
            continue;
        }
        ASSERT_TRUE(statusOfMessage.contains(run.errors)) << call << ": " << run.errors;
        EXPECT_EQ(run.status, statusOfMessage.at(run.errors)) << call;
        seen.insert(run.errors);
        if (run.status == exitNotFastEcho) {
            // operator[] adds an empty entry for a missing name, so this holds when the output was
            // not created as well as when it is empty.
            EXPECT_EQ(fileSystem.files["vrk_temp.cfg"], "") << call;
        } else if (run.status != exitConverted) {
            // Only the input may remain, so neither a partial output nor a temporary file was
            // left.
            EXPECT_EQ(fileSystem.files.size(), 1u) << call;
        }
    }
    // Each message seen was found in the table above, so equal sizes mean that the failing calls
    // brought out every one of them.
    EXPECT_EQ(seen.size(), statusOfMessage.size());
}

}  // namespace
}  // namespace lantern
