/*
 * Appends levelled, timestamped entries to a log file and, if asked, copies them to a screen
 * stream. logStart opens the file and hands the caller a channel, logLine filters and writes
 * through it, and logStop takes it back and closes it. The dated header waits for the first entry
 * that passes the filter, so a run that logs nothing adds nothing to the file. When the file does
 * not open the channel is null, which the other two functions accept, so a program can go on
 * without a log.
 */
#include "log/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "common/format.h"

namespace lantern {

namespace {

// Fixed English names, whatever the locale says.
constexpr std::array<const char*, 7> weekdayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Weekday and month count from 0, Sunday and January; at() throws on a value outside the tables.
// The year keeps two digits: 2005 gives 05.
std::string headerLine(const platform::LocalTime& time, const std::string& title) {
    return formatted("----------  %3s %02u %3s %02u, %s\n",
                     weekdayNames.at(static_cast<std::size_t>(time.weekday)),
                     static_cast<unsigned>(time.day),
                     monthNames.at(static_cast<std::size_t>(time.month)),
                     static_cast<unsigned>(time.year % 100), title.c_str());
}

std::string entryPrefix(char level, const platform::LocalTime& time) {
    return formatted("%c %02u.%02u.%02u  ", level, static_cast<unsigned>(time.hour),
                     static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
}

// Letters are compared exactly, so case matters, and an empty list of levels lets nothing through.
bool passesFilter(const LogChannel& channel, char level) {
    return channel.levels.find(level) != std::string::npos;
}

}  // namespace

std::unique_ptr<LogChannel> logStart(std::string_view path, std::string_view title,
                                     std::string_view levels, bool toScreen,
                                     const LogSetup& setup) {
    std::unique_ptr<platform::File> file = setup.fileSystem.open(path, platform::OpenMode::append);
    if (!file) {
        return nullptr;
    }
    auto channel = std::make_unique<LogChannel>();
    channel->levels = levels;
    channel->title = title;
    channel->file = std::move(file);
    channel->active = true;
    channel->toScreen = toScreen;
    // Only the address is kept: the clock, like the screen stream, must outlive the channel, and
    // logStop closes neither.
    channel->clock = &setup.clock;
    channel->screen = setup.screen;
    return channel;
}

void logLine(LogChannel* channel, char level, const char* format, ...) {
    if (channel == nullptr || !channel->active || !passesFilter(*channel, level)) {
        return;
    }
    // Read once, so that the header and the first entry cannot show different times.
    const platform::LocalTime time = platform::localTime(channel->clock->now());
    if (!channel->headerDone) {
        channel->file->write(headerLine(time, channel->title));
        channel->headerDone = true;
    }
    std::va_list arguments;
    va_start(arguments, format);
    const std::string entry = entryPrefix(level, time) + vformatted(format, arguments) + "\n";
    va_end(arguments);
    channel->file->write(entry);
    // Flushed after every entry, so that entries do not wait in the file's buffer if the program
    // ends abruptly.
    channel->file->flush();
    if (channel->toScreen) {
        std::fwrite(entry.data(), 1, entry.size(), channel->screen);
    }
}

// Takes ownership: the channel is destroyed on return, and pointers to it that were passed to
// logLine must not be used again.
void logStop(std::unique_ptr<LogChannel> channel) {
    if (!channel || !channel->active) {
        return;
    }
    // The blank line sets this run apart from the next, and is left out when no header was
    // written.
    if (channel->headerDone) {
        channel->file->write("\n");
    }
    channel->file->close();
    channel->active = false;
}

}  // namespace lantern
