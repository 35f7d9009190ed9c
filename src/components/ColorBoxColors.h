// The colours a ColorBox offers, in list order, by its style bits
// (TColorBoxStyles): custom colour ("Custom..." first), none, default, the
// 16 standard colours, the 4 extended ones, then the system colours. Names
// are the identifiers ("clRed") or, with pretty names, readable words
// ("Red", "Money Green", "Button Face").
#pragma once
#include <cstdint>
#include <vector>

#include "base/Strings.h"

namespace kv {

enum : uint8_t {
  cbsStandardColors = 0x01,
  cbsExtendedColors = 0x02,
  cbsSystemColors = 0x04,
  cbsIncludeNone = 0x08,
  cbsIncludeDefault = 0x10,
  cbsCustomColor = 0x20,
  cbsPrettyNames = 0x40,
};

struct ColorBoxEntry {
  String name;
  int32_t color = 0;
  bool custom = false;  // the "Custom..." entry: opens the colour dialog
};

std::vector<ColorBoxEntry> ColorBoxEntries(uint8_t style);

// The name of a colour no entry holds: "$00BBGGRR" in hexadecimal.
String ColorBoxCustomName(int32_t color);

}  // namespace kv
