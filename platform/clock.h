#pragma once

#include <cstdint>

namespace lantern::platform {

// A moment broken down into the local calendar.
struct LocalTime {
    int year;     // e.g. 2026
    int month;    // 0 = January
    int day;      // 1 to 31
    int weekday;  // 0 = Sunday
    int hour;
    int minute;
    int second;
};

// The source of the current time, replaceable in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC, held in 32 bits.
    virtual std::uint32_t now() const = 0;
};

const Clock& systemClock();

// The local breakdown of a moment of the 32-bit clock.
LocalTime localTime(std::uint32_t seconds);

}  // namespace lantern::platform
