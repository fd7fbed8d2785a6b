// The built-in SmartArt layout families, quick-style kinds and colour-scheme
// kinds, from the identifiers diagram parts carry.
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "vantrel/core/text.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx {
namespace {

// Built-in layout identifiers are this prefix followed by a LayoutFamily name.
constexpr std::string_view kLayoutPrefix = "urn:microsoft.com/office/officeart/2005/8/layout/";

struct LayoutFamily {
  std::string_view family;
  std::string_view name;  // after kLayoutPrefix; a full identifier when it starts with "urn:"
};

// Exact identifier matches, tried in order; the first match wins.
constexpr std::array<LayoutFamily, 45> kLayoutFamilies{{
    {"blockList", "default"},
    {"hBulletList", "hList1"},
    {"process", "process1"},
    {"chevron", "chevron1"},
    {"verticalProcess", "process2"},
    {"stepUp", "urn:microsoft.com/office/officeart/2009/3/layout/StepUpProcess"},
    {"cycle", "cycle2"},
    {"blockCycle", "cycle5"},
    {"radial", "radial1"},
    {"hierarchy", "hierarchy1"},
    {"pyramid", "pyramid1"},
    {"invertedPyramid", "pyramid3"},
    {"matrix", "matrix3"},
    {"titledMatrix", "matrix1"},
    {"pictureList", "vList4"},
    {"pictureCaption", "pList1"},
    {"pictureProcess", "hProcess10"},
    {"pictureHList", "pList2"},
    {"timeline", "hProcess11"},
    {"venn", "venn1"},
    {"target", "target1"},
    {"textCycle", "cycle1"},
    {"continuousCycle", "cycle3"},
    {"horizontalHierarchy", "hierarchy2"},
    {"gridMatrix", "matrix2"},
    {"gear", "gear1"},
    {"funnel", "funnel1"},
    {"segmentedCycle", "cycle8"},
    {"multidirectionalCycle", "cycle7"},
    {"orgChart", "orgChart1"},
    {"halfCircleOrgChart", "urn:microsoft.com/office/officeart/2008/layout/HalfCircleOrganizationChart"},
    {"nameTitleOrgChart", "urn:microsoft.com/office/officeart/2008/layout/NameandTitleOrganizationalChart"},
    {"verticalBoxList", "list1"},
    {"trapezoidList", "hList6"},
    {"tableList", "hList3"},
    {"accentProcess", "process3"},
    {"continuousBlockProcess", "hProcess9"},
    {"bendingProcess", "process5"},
    {"linearVenn", "venn3"},
    {"stackedVenn", "venn2"},
    {"nestedTarget", "target2"},
    {"cycleMatrix", "cycle4"},
    {"segmentedPyramid", "pyramid4"},
    {"pie", "chart3"},
    {"list", "vList2"},
}};

// Substring fallback, tried in order on the lower-cased last segment plus category: a segment
// "radial5" with category "cycle" gives "radial", because radial comes before cycle.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kLayoutKeywords{{
    {"gear", "gear"},
    {"funnel", "funnel"},
    {"venn", "venn"},
    {"target", "target"},
    {"timeline", "timeline"},
    {"nameandtitle", "nameTitleOrgChart"},
    {"orgchart", "orgChart"},
    {"organizationchart", "orgChart"},
    {"organizationalchart", "orgChart"},
    {"hierarchy", "hierarchy"},
    {"radial", "radial"},
    {"cycle", "cycle"},
    {"pyramid", "pyramid"},
    {"matrix", "matrix"},
    {"chevron", "chevron"},
    {"process", "process"},
    {"arrow", "process"},
}};

// The text after the last slash, or the whole id when it has no slash.
std::string_view last_segment(std::string_view id) {
  const std::size_t slash = id.rfind('/');
  return slash == std::string_view::npos ? id : id.substr(slash + 1);
}

// Case-sensitive exact match. The size check rejects extra leading characters, so
// ".../layout/xprocess1" does not match "process1" even though it ends with it.
bool is_family_identifier(const LayoutFamily& family, std::string_view layout_id) {
  if (family.name.starts_with("urn:")) return layout_id == family.name;
  return layout_id.size() == kLayoutPrefix.size() + family.name.size() && layout_id.starts_with(kLayoutPrefix) &&
         layout_id.ends_with(family.name);
}

// An unsigned 8-bit decimal number: an optional leading "+", digits only.
std::optional<std::uint8_t> parse_u8(std::string_view text) {
  // Only one "+" is stripped, so "++3" fails. from_chars into an unsigned value rejects "-", and
  // trailing characters or values above 255 fail too.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

// pList2 with category "process" is checked before the table, which would otherwise answer
// pictureHList. The table then matches the original id case-sensitively, and keywords and the
// remaining tests use lower-cased text.
std::string builtin_diagram_layout_kind(std::string_view layout_id, std::string_view category) {
  const std::string segment = core::ascii_lower(last_segment(layout_id));
  const std::string lower_category = core::ascii_lower(category);
  if (segment == "plist2" && lower_category == "process") return "pictureProcess";
  for (const LayoutFamily& family : kLayoutFamilies)
    if (is_family_identifier(family, layout_id)) return std::string(family.family);
  const std::string probe = segment + " " + lower_category;
  for (const auto& [keyword, family] : kLayoutKeywords)
    if (probe.find(keyword) != std::string::npos) return std::string(family);
  if (segment == "default") return "blockList";
  // Segments shorter than five characters, such as "abc", fall back to "list" before the "hlist"
  // prefix test.
  if (segment.size() < 5) return "list";
  if (segment.starts_with("hlist")) return "hBulletList";
  return "list";
}

// An empty result means no kind, for an empty id or "simple1"; any id not named here, such as one
// ending in "/foo", is "intense".
std::string diagram_quick_style_kind(std::string_view id) {
  const std::string_view s = last_segment(id);
  if (s.empty() || s == "simple1") return {};
  if (s == "simple2" || s == "simple3") return "subtle";
  if (s == "simple4") return "outline";
  if (s == "3d1") return "polished";
  if (s == "3d2") return "inset";
  if (s == "3d3") return "cartoon";
  if (s == "3d4") return "powder";
  if (s == "3d5") return "brick";
  return "intense";
}

// "colorful3" gives "range34", and only digits 2 to 5 count; any other "colorful" id is not an
// accent id and so gives an empty string.
std::string diagram_color_scheme_kind(std::string_view id) {
  const std::string_view s = last_segment(id);
  if (s.starts_with("colorful")) {
    const auto n = parse_u8(s.substr(8));
    if (n && *n >= 2 && *n <= 5) return "range" + std::to_string(*n) + std::to_string(*n + 1);
  }
  if (!s.starts_with("accent")) return {};
  const std::string_view rest = s.substr(6);
  const std::size_t underscore = rest.find('_');
  // accentN needs N from 1 to 6: "accent7" gives an empty string.
  const auto n = parse_u8(rest.substr(0, underscore));
  if (!n || *n < 1 || *n > 6) return {};
  const std::string accent = "accent" + std::to_string(*n);
  if (underscore == std::string_view::npos) return accent;
  const std::string_view after = rest.substr(underscore + 1);
  const std::string_view second = after.substr(0, after.find('_'));
  // A single digit 3 to 5 after the first underscore adds "Grad": "accent2_4" gives "accent2Grad",
  // while "accent2_2" gives "accent2".
  if (second.size() == 1 && second[0] >= '3' && second[0] <= '5') return accent + "Grad";
  return accent;
}

}  // namespace vantrel::pptx
