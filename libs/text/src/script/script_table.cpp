/*
 * A compile-time table of inclusive code-point ranges, each with a four-letter script tag, which
 * script_of_char binary-searches. A static_assert rejects any edit that leaves the ranges out of
 * order or overlapping, and the search relies on both. Code points in no range, such as U+005B
 * between the two ASCII Latin ranges, have no script.
 */
#include "script/script_table.hpp"

namespace vantrel::text {
namespace {

constexpr fonts::ScriptTag tag_of(const char (&name)[5]) { return {name[0], name[1], name[2], name[3]}; }

// The listed entries must match SCRIPT_RANGE_COUNT. Extra entries fail to compile, and missing
// ones become zero ranges at U+0000, which the ordering check rejects.
constexpr std::array<ScriptRange, SCRIPT_RANGE_COUNT> ranges = {{
    {0x41, 0x5A, tag_of("Latn")},
    {0x61, 0x7A, tag_of("Latn")},
    {0xAA, 0xAA, tag_of("Latn")},
    {0xBA, 0xBA, tag_of("Latn")},
    {0xC0, 0xD6, tag_of("Latn")},
    {0xD8, 0xF6, tag_of("Latn")},
    {0xF8, 0x24F, tag_of("Latn")},
    {0x370, 0x3FF, tag_of("Grek")},
    {0x400, 0x52F, tag_of("Cyrl")},
    {0x530, 0x58F, tag_of("Armn")},
    {0x591, 0x5F4, tag_of("Hebr")},
    {0x600, 0x6FF, tag_of("Arab")},
    {0x700, 0x74F, tag_of("Syrc")},
    {0x750, 0x77F, tag_of("Arab")},
    {0x780, 0x7BF, tag_of("Thaa")},
    {0x7C0, 0x7FF, tag_of("Nkoo")},
    {0x870, 0x8FF, tag_of("Arab")},
    {0x900, 0x97F, tag_of("Deva")},
    {0x980, 0x9FF, tag_of("Beng")},
    {0xA00, 0xA7F, tag_of("Guru")},
    {0xA80, 0xAFF, tag_of("Gujr")},
    {0xB00, 0xB7F, tag_of("Orya")},
    {0xB80, 0xBFF, tag_of("Taml")},
    {0xC00, 0xC7F, tag_of("Telu")},
    {0xC80, 0xCFF, tag_of("Knda")},
    {0xD00, 0xD7F, tag_of("Mlym")},
    {0xD80, 0xDFF, tag_of("Sinh")},
    {0xE00, 0xE7F, tag_of("Thai")},
    {0xE80, 0xEFF, tag_of("Laoo")},
    {0xF00, 0xFFF, tag_of("Tibt")},
    {0x1000, 0x109F, tag_of("Mymr")},
    {0x10A0, 0x10FF, tag_of("Geor")},
    {0x1100, 0x11FF, tag_of("Hang")},
    {0x1200, 0x139F, tag_of("Ethi")},
    {0x1780, 0x17FF, tag_of("Khmr")},
    {0x1E00, 0x1EFF, tag_of("Latn")},
    {0x1F00, 0x1FFF, tag_of("Grek")},
    {0x2C60, 0x2C7F, tag_of("Latn")},
    {0x2E80, 0x2FDF, tag_of("Hani")},
    {0x3040, 0x309F, tag_of("Hira")},
    {0x30A0, 0x30FF, tag_of("Kana")},
    {0x3100, 0x312F, tag_of("Bopo")},
    {0x3130, 0x318F, tag_of("Hang")},
    {0x31F0, 0x31FF, tag_of("Kana")},
    {0x3400, 0x4DBF, tag_of("Hani")},
    {0x4E00, 0x9FFF, tag_of("Hani")},
    {0xA720, 0xA7FF, tag_of("Latn")},
    {0xAC00, 0xD7AF, tag_of("Hang")},
    {0xF900, 0xFAFF, tag_of("Hani")},
    {0xFB00, 0xFB06, tag_of("Latn")},
    {0xFB1D, 0xFB4F, tag_of("Hebr")},
    {0xFB50, 0xFDFF, tag_of("Arab")},
    {0xFE70, 0xFEFF, tag_of("Arab")},
    {0xFF21, 0xFF3A, tag_of("Latn")},
    {0xFF41, 0xFF5A, tag_of("Latn")},
    {0xFF66, 0xFF9F, tag_of("Kana")},
    {0x10E60, 0x10E7F, tag_of("Arab")},
    {0x1EE00, 0x1EEFF, tag_of("Arab")},
    {0x20000, 0x323AF, tag_of("Hani")},
}};

// Each range needs first no greater than last and must start after the previous one ends, so
// {0x41, 0x5A} followed by {0x5A, 0x60} fails.
constexpr bool sorted_and_disjoint(const std::array<ScriptRange, SCRIPT_RANGE_COUNT>& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].first > table[i].last) return false;
    if (i > 0 && table[i - 1].last >= table[i].first) return false;
  }
  return true;
}
static_assert(sorted_and_disjoint(ranges), "the script ranges must be sorted and must not overlap");

}  // namespace

// The public copy the rest of the library searches; the static_assert has already checked it.
const std::array<ScriptRange, SCRIPT_RANGE_COUNT> SCRIPT_RANGES = ranges;

}  // namespace vantrel::text
