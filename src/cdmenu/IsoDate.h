// Dates of a disc image: local time with its offset from UTC, as the
// directory records (7 bytes) and the volume descriptors (17 characters)
// store them.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::iso {

struct IsoDate {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int offsetMinutes = 0;  // east of UTC; stored in 15-minute steps
};

// The moment t (seconds since 1970 UTC) in the given offset.
IsoDate DateAt(int64_t t, int offsetMinutes);
// The moment t in the machine's time zone (with the offset in force then).
IsoDate LocalDate(int64_t t);
// "2026-12-14", "2026-12-14T10:30:00", with "Z", "+01:00", "-0530" or no
// zone (UTC); nothing for anything else.
std::optional<IsoDate> ParseIsoDate(std::string_view text);

// Directory-record form: years since 1900, month, day, hour, minute,
// second, offset in 15-minute steps. Years outside 1900..2155 are clamped.
void EncodeRecordDate(const IsoDate& d, uint8_t out[7]);
// Volume-descriptor form: "YYYYMMDDHHMMSS00" and the offset byte.
void EncodeVolumeDate(const IsoDate& d, uint8_t out[17]);

}  // namespace kv::iso
