/*
 * Builds the built-in table style catalogue and maps style GUID text to catalogue ids. The
 * catalogue holds "none" and "grid", then a tx1 entry and six accent entries for each of five
 * families. Each catalogue id gets a fixed synthetic GUID made from two FNV-1a hashes of the id
 * with a prefix. A lookup compares upper-cased text against the well-known table, then against
 * every synthetic GUID, and otherwise returns the text unchanged.
 */
#include <array>
#include <cstdint>

#include "vantrel/core/format.hpp"
#include "vantrel/pptx/table_styles.hpp"
#include "read/table_styles/ascii_upper.hpp"

namespace vantrel::pptx {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3;
constexpr std::uint64_t kFirstHashBasis = 0xCBF2CD87F6434551;
constexpr std::uint64_t kSecondHashBasis = 0xCBF2E885E64E4656;
// Two braces, four hyphens and 32 hexadecimal digits.
constexpr std::size_t kGuidLength = 38;

struct Family {
  std::string_view id;
  std::string_view display_name;
};

constexpr std::array<Family, 5> kFamilies{{
    {"light1", "Light Style 1"},
    {"light2", "Light Style 2"},
    {"medium2", "Medium Style 2"},
    {"medium4", "Medium Style 4"},
    {"dark1", "Dark Style 1"},
}};

struct WellKnownGuid {
  std::string_view guid;
  std::string_view id;
};

// Identifiers Office writes for these styles.
constexpr std::array<WellKnownGuid, 9> kWellKnownGuids{{
    {"{2D5ABB26-0587-4C30-8999-92F81FD0307C}", "none"},
    {"{5940675A-B579-460E-94D1-54222C63F5DA}", "grid"},
    {"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}", "medium2-accent1"},
    {"{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}", "medium2-tx1"},
    {"{21E4AEA4-8DFA-4A89-87EB-49C32662AFE8}", "medium2-accent2"},
    {"{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}", "medium2-accent3"},
    {"{00A15C55-8517-42AA-B614-E9B94910E393}", "medium2-accent4"},
    {"{7DF18680-E054-41AD-8BC1-D1AEF772440D}", "medium2-accent5"},
    {"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}", "medium2-accent6"},
}};

// Bytes are read as unsigned so that high characters do not sign-extend, and the multiply wraps
// modulo 2^64.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

// The low `digits` hexadecimal digits of the value, upper case, zero-padded.
void append_hex(std::string& out, std::uint64_t value, int digits) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

std::optional<std::string> catalogue_id_of_synthetic_guid(std::string_view upper) {
  // Every call rebuilds the catalogue and hashes each id, comparing against all 37 entries in
  // order.
  for (const BuiltinTableStyle& style : builtin_table_styles())
    if (table_style_synthetic_guid(style.id) == upper) return style.id;
  return std::nullopt;
}

}  // namespace

std::vector<BuiltinTableStyle> builtin_table_styles() {
  std::vector<BuiltinTableStyle> styles;
  // Two single styles plus seven per family: 2 + 5 * 7 = 37 entries.
  styles.reserve(2 + kFamilies.size() * 7);
  styles.push_back({"none", "No Style, No Grid"});
  styles.push_back({"grid", "No Style, Table Grid"});
  for (const Family& family : kFamilies) {
    styles.push_back({core::format("{}-tx1", family.id), std::string(family.display_name)});
    for (int n = 1; n <= 6; ++n)
      styles.push_back({core::format("{}-accent{}", family.id, n), core::format("{} - Accent {}", family.display_name, n)});
  }
  return styles;
}

std::string table_style_synthetic_guid(std::string_view catalogue_id) {
  const std::string text = core::format("vantrel-table-style:{}", catalogue_id);
  const std::uint64_t h1 = fnv1a(text, kFirstHashBasis);
  const std::uint64_t h2 = fnv1a(text, kSecondHashBasis);
  std::string guid;
  guid.reserve(kGuidLength);
  guid.push_back('{');
  // The layout is 8 hexadecimal digits from the top of h1, then 4 more from h1, then "4" and 3 low
  // digits of h1, then "8" and 3 digits from the top of h2, then the low 12 digits of h2. That
  // fills exactly 38 characters in GUID form, written in upper case so that upper-cased lookups
  // match.
  append_hex(guid, h1 >> 32, 8);
  guid.push_back('-');
  append_hex(guid, h1 >> 16, 4);
  guid.append("-4");
  append_hex(guid, h1, 3);
  guid.append("-8");
  append_hex(guid, h2 >> 48, 3);
  guid.push_back('-');
  append_hex(guid, h2, 12);
  guid.push_back('}');
  return guid;
}

bool builtin_table_style_by_synthetic_guid(std::string_view text) {
  return catalogue_id_of_synthetic_guid(ascii_upper(text)).has_value();
}

std::string builtin_table_style_by_guid(std::string_view text) {
  const std::string upper = ascii_upper(text);
  // The well-known table is searched only for text of GUID length; its entries are upper case, so
  // they match the upper-cased text.
  if (upper.size() == kGuidLength) {
    for (const WellKnownGuid& known : kWellKnownGuids)
      if (known.guid == upper) return std::string(known.id);
  }
  if (auto id = catalogue_id_of_synthetic_guid(upper)) return std::move(*id);
  // Text that matches nothing is returned with its original case; empty text maps to none.
  if (text.empty()) return "none";
  return std::string(text);
}

}  // namespace vantrel::pptx
