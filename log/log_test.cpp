/*
 * Checks, down to the byte, the text a log leaves in its file and on its screen stream. The
 * fixture puts an in-memory file system, a clock that moves only when told and a temporary file
 * for the screen behind logStart. A typical test then opens a channel, writes entries, ends the
 * block with logStop and compares the whole text. The comparison usually waits for logStop because
 * the closing empty line is written there. One test runs on the host's file system instead, to see
 * that entries really reach the disk.
 */
#include "log/log.h"
#include "log/log_setup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/memory_file_system.h"

namespace lantern {
namespace {

constexpr std::string_view path = "c:\\fido\\test.log";

class FixedClock final : public platform::Clock {
  public:
    std::uint32_t now() const override { return seconds; }
    // Tests move this while a channel is open, and the next entry must carry the new time.
    std::uint32_t seconds = 0;
};

// A stream that stands in for standard output and tells what was written to it.
class CapturedScreen {
  public:
    CapturedScreen() : stream_(std::tmpfile()) {}
    ~CapturedScreen() { std::fclose(stream_); }
    // A copy would close the same stream twice.
    CapturedScreen(const CapturedScreen&) = delete;
    CapturedScreen& operator=(const CapturedScreen&) = delete;

    std::FILE* stream() const { return stream_; }
    std::string text() const {
        // C requires a flush or a repositioning between writing a stream and reading it. Reading
        // then runs to the end, so whatever is logged later lands after the earlier text.
        std::fflush(stream_);
        std::rewind(stream_);
        std::string contents;
        char buffer[256];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, stream_)) > 0) {
            contents.append(buffer, count);
        }
        return contents;
    }

  private:
    std::FILE* stream_;
};

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // localtime_r need not look at TZ by itself, so tzset makes the change take effect.
        // Without a fixed zone the expected hours and dates would depend on the machine.
        setenv("TZ", "UTC", 1);
        tzset();
        clock.seconds = sunday21Dec2025At140509;
    }

    std::unique_ptr<LogChannel> start(std::string_view levels = "abc123", bool toScreen = true) {
        // The channel is gone before the fixture's members are destroyed, as LogSetup demands.
        return logStart(path, "scribble v0.0.7", levels, toScreen,
                        LogSetup{.fileSystem = files, .clock = clock, .screen = screen.stream()});
    }
    // at() throws when the log was never created, so even a comparison with an empty text proves
    // that the file exists.
    std::string logFile() const { return files.files.at(std::string(path)); }

    // Midnight of that day is 1766275200 in UTC; 14 hours, 5 minutes and 9 seconds add 50709.
    static constexpr std::uint32_t sunday21Dec2025At140509 = 1766325909;
    platform::MemoryFileSystem files;
    FixedClock clock;
    CapturedScreen screen;
};

TEST_F(LogTest, OneEntryMakesHeaderEntryAndClosingEmptyLine) {
    std::unique_ptr<LogChannel> log = start();
    logLine(log.get(), '1', "this goes into the log");
    logStop(std::move(log));
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 14.05.09  this goes into the log\n"
              "\n");
}

TEST_F(LogTest, TwoEntriesShareOneHeaderAndFormatTheirArguments) {
    std::unique_ptr<LogChannel> log = start();
    logLine(log.get(), 'a', "tossed %d of %s", 12, "in.pkt");
    // 61 seconds carry into the minute: 14.05.09 becomes 14.06.10.
    clock.seconds += 61;
    // The doubled percent sign must come out as one, and the width of five pads 2.5 with two
    // spaces.
    logLine(log.get(), 'c', "%c%%|%5.1f|", 'x', 2.5);
    logStop(std::move(log));
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "a 14.05.09  tossed 12 of in.pkt\n"
              "c 14.06.10  x%|  2.5|\n"
              "\n");
}

TEST_F(LogTest, ReopeningAppendsANewBlockAfterThePreviousOne) {
    std::unique_ptr<LogChannel> first = start();
    logLine(first.get(), '1', "first run");
    logStop(std::move(first));
    // Exactly one day, so the second header moves on to Monday while the time of day stays the
    // same.
    clock.seconds += 86400;
    std::unique_ptr<LogChannel> second = start();
    logLine(second.get(), '2', "second run");
    logStop(std::move(second));
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 14.05.09  first run\n"
              "\n"
              "----------  Mon 22 Dec 25, scribble v0.0.7\n"
              "2 14.05.09  second run\n"
              "\n");
}

TEST_F(LogTest, FilteredEntriesLeaveTheFileByteForByteUnchanged) {
    const std::string earlier = "----------  Sat 20 Dec 25, old\n1 10.00.00  kept\n\n";
    // A finished block from an earlier run. A header or closing line written without any passing
    // entry would show up as a difference from it.
    files.files[std::string(path)] = earlier;
    std::unique_ptr<LogChannel> log = start("abc123");
    logLine(log.get(), 'd', "and this not");
    // Levels are matched by case: 'a' is in the list, 'A' is not.
    logLine(log.get(), 'A', "nor this");
    // The terminating zero of the level list must not count as a level, as it would in a search
    // with strchr.
    logLine(log.get(), '\0', "nor this");
    logStop(std::move(log));
    EXPECT_EQ(logFile(), earlier);
    EXPECT_EQ(screen.text(), "");
}

TEST_F(LogTest, OnlyPassingEntriesAreWrittenAmongFilteredOnes) {
    std::unique_ptr<LogChannel> log = start("12");
    logLine(log.get(), '3', "dropped");
    logLine(log.get(), '2', "kept");
    logLine(log.get(), 'x', "dropped");
    logStop(std::move(log));
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "2 14.05.09  kept\n"
              "\n");
}

TEST_F(LogTest, AllFieldsHaveTwoDigitsAndNamesAreFixedEnglish) {
    struct Case {
        std::uint32_t seconds;
        const char* header;
        const char* prefix;
    };
    // Together the cases cover all twelve months and all seven weekdays. The first has zero in
    // every time field, the second a single digit in each. 4105727999 lies in the year 2100,
    // beyond the range of a signed 32-bit number, so it also catches a moment that turns negative
    // on the way; its year prints as 00, like that of 2000.
    const Case cases[] = {
        {946684800, "Sat 01 Jan 00", "00.00.00"},  {1236236889, "Thu 05 Mar 09", "07.08.09"},
        {4105727999, "Sun 07 Feb 00", "23.59.59"}, {1738411200, "Sat 01 Feb 25", "12.00.00"},
        {1743508800, "Tue 01 Apr 25", "12.00.00"}, {1746100800, "Thu 01 May 25", "12.00.00"},
        {1748779200, "Sun 01 Jun 25", "12.00.00"}, {1751371200, "Tue 01 Jul 25", "12.00.00"},
        {1754049600, "Fri 01 Aug 25", "12.00.00"}, {1756728000, "Mon 01 Sep 25", "12.00.00"},
        {1759320000, "Wed 01 Oct 25", "12.00.00"}, {1761998400, "Sat 01 Nov 25", "12.00.00"},
        {1764590400, "Mon 01 Dec 25", "12.00.00"},
    };
    for (const Case& c : cases) {
        files.files.clear();
        clock.seconds = c.seconds;
        std::unique_ptr<LogChannel> log = start();
        logLine(log.get(), 'b', "entry");
        logStop(std::move(log));
        EXPECT_EQ(logFile(), std::string("----------  ") + c.header + ", scribble v0.0.7\nb " +
                                 c.prefix + "  entry\n\n")
            << c.seconds;
    }
}

TEST_F(LogTest, BlockRunningPastMidnightKeepsTheFirstEntrysDate) {
    // The last second of Sunday, 21 December 2025, in UTC.
    clock.seconds = 1766361599;
    std::unique_ptr<LogChannel> log = start();
    logLine(log.get(), '1', "before");
    // The next entry belongs to Monday, but the header was written with the first one and is not
    // repeated, so only the time shows the change.
    clock.seconds += 1;
    logLine(log.get(), '1', "after");
    logStop(std::move(log));
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 23.59.59  before\n"
              "1 00.00.00  after\n"
              "\n");
}

TEST_F(LogTest, ScreenGetsOnlyTheEntryLinesWithTheFileTime) {
    std::unique_ptr<LogChannel> log = start();
    logLine(log.get(), '1', "this goes into the log");
    clock.seconds += 3600;
    logLine(log.get(), 'd', "and this not");
    logLine(log.get(), 'a', "at %s", "three");
    logStop(std::move(log));
    // The header and the closing empty line belong to the file alone.
    EXPECT_EQ(screen.text(), "1 14.05.09  this goes into the log\na 15.05.09  at three\n");
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 14.05.09  this goes into the log\n"
              "a 15.05.09  at three\n"
              "\n");
}

TEST_F(LogTest, ScreenStaysEmptyWhenTheCopyIsOff) {
    std::unique_ptr<LogChannel> log = start("abc123", false);
    logLine(log.get(), '1', "file only");
    logStop(std::move(log));
    EXPECT_EQ(screen.text(), "");
    EXPECT_EQ(logFile(),
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 14.05.09  file only\n"
              "\n");
}

TEST_F(LogTest, OpeningWithoutEntriesCreatesAnEmptyFile) {
    // The closing line depends on a header having been written, so a block without entries adds
    // nothing.
    logStop(start());
    EXPECT_EQ(logFile(), "");
}

TEST_F(LogTest, NullChannelIsAccepted) {
    logLine(nullptr, '1', "nowhere");
    logStop(nullptr);
    EXPECT_EQ(screen.text(), "");
    EXPECT_TRUE(files.files.empty());
}

TEST_F(LogTest, FileThatCannotBeOpenedGivesNullChannelAndPrintsNothing) {
    // A directory of the same name makes the open fail; below, the open fails through an injected
    // error instead.
    files.directories.insert(std::string(path));
    EXPECT_EQ(start(), nullptr);
    files.directories.clear();
    // Counted from the calls made so far, so that the very next one, the open, fails.
    files.failCall(files.calls() + 1);
    EXPECT_EQ(start(), nullptr);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(screen.text(), "");
}

TEST_F(LogTest, FailedFileWriteIsNotReportedAndTheScreenCopyStillComes) {
    std::unique_ptr<LogChannel> log = start();
    // The first call from here lets the header through and the second loses the entry. The
    // expected text shows that logStop still adds its empty line after that failure.
    files.failCall(files.calls() + 2);
    logLine(log.get(), '1', "lost in the file");
    logStop(std::move(log));
    EXPECT_EQ(screen.text(), "1 14.05.09  lost in the file\n");
    EXPECT_EQ(logFile(), "----------  Sun 21 Dec 25, scribble v0.0.7\n\n");
}

TEST_F(LogTest, EachEntryIsOnDiskBeforeLogLineReturns) {
    std::string dir = (std::filesystem::temp_directory_path() / "lantern-log-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so dir holds the real name afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string hostLog = dir + "/flushed.log";
    std::unique_ptr<LogChannel> log =
        logStart(hostLog, "scribble v0.0.7", "1", false, LogSetup{.clock = clock});
    logLine(log.get(), '1', "already there");
    std::string onDisk;
    // A second handle sees only what has left the channel's own stream buffer. The channel is
    // still open here, which is why the expected text lacks the closing empty line.
    std::unique_ptr<platform::File> reader =
        platform::hostFileSystem().open(hostLog, platform::OpenMode::read);
    ASSERT_NE(reader, nullptr);
    while (const auto line = reader->readLine(4096)) {
        onDisk += *line;
    }
    EXPECT_EQ(onDisk,
              "----------  Sun 21 Dec 25, scribble v0.0.7\n"
              "1 14.05.09  already there\n");
    logStop(std::move(log));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lantern
