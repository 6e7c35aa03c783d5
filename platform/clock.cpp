/*
 * Supplies the system time as unsigned 32-bit seconds, which last into 2106, and breaks such
 * moments down in the process's time zone.
 */
#include "platform/clock.h"

#include <ctime>

namespace lantern::platform {

namespace {

class SystemClock final : public Clock {
  public:
    std::uint32_t now() const override { return static_cast<std::uint32_t>(std::time(nullptr)); }
};

}  // namespace

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

LocalTime localTime(std::uint32_t seconds) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm broken{};
    localtime_r(&moment, &broken);
    // tm counts years from 1900, so 125 becomes 2025; month and weekday stay zero-based.
    return LocalTime{broken.tm_year + 1900, broken.tm_mon, broken.tm_mday, broken.tm_wday,
                     broken.tm_hour,        broken.tm_min, broken.tm_sec};
}

}  // namespace lantern::platform
