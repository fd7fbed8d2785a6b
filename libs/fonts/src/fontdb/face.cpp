// Building faces from font bytes, their metrics, weight, italic flag and
// legacy names, and describing the faces held by a font file.
#include <hb-ot.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "fontdb/names.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts {
namespace {

// Each built face takes the next value with an atomic add, so faces built on different threads get
// different ids.
std::atomic<std::uint32_t> NEXT_FACE_ID{0};

// OS/2 length needed for the fields at offsets 74 and 76 (two bytes each, ending at byte 78);
// below it, no OS/2 field is read by the code here.
constexpr std::size_t OS2_MIN_BYTES = 78;


// Share of the line height above the baseline. The OS/2 pair at 74/76 replaces the passed ascender
// and descender when the table is long enough and the first value is nonzero. Example with upem
// 1000: a=800, d=200 gives t=1000 and 0.8; a=1900, d=500 gives t=2400 > 1500, so 0.81. Negative
// parts or a zero or non-finite total give 0.8.
double ascent_ratio(hb_face_t* face, double ascender, double descender, double upem) {
  core::ByteReader os2(table_bytes(face, "OS/2"));
  double a = ascender;
  double d = descender;
  if (os2.size() >= OS2_MIN_BYTES && os2.u16be_at(74).value_or(0) != 0) {
    a = os2.u16be_at(74).value_or(0);
    d = os2.u16be_at(76).value_or(0);
  }
  double t = a + d;
  if (a < 0 || d < 0 || !std::isfinite(t) || t <= 0) return 0.8;
  if (t > 1.5 * upem) return 0.81;
  return std::clamp(a / t, 0.5, 1.0);
}

// Empty when harfbuzz reports the metric as absent, so callers can tell "absent" from a real zero.
std::optional<double> metric(hb_font_t* font, hb_ot_metrics_tag_t tag) {
  hb_position_t pos = 0;
  if (!hb_ot_metrics_get_position(font, tag, &pos)) return std::nullopt;
  return static_cast<double>(pos);
}

// Units per em come from head offset 18 only when head has its full 54 bytes. A zero becomes 1, so
// the em-scaled fallbacks and range checks below never work on 0. Missing or non-positive cap and
// x heights fall back to 0.72 and 0.5 of the ascender.
FaceMetrics compute_metrics(hb_face_t* face, hb_font_t* font) {
  FaceMetrics m;
  core::ByteReader head(table_bytes(face, "head"));
  double upem = head.size() >= 54 ? head.u16be_at(18).value_or(0) : 0;
  if (upem == 0) upem = 1;
  m.units_per_em = upem;
  hb_font_extents_t ext{};
  hb_font_get_h_extents(font, &ext);
  m.ascender = ext.ascender;
  m.descender = -static_cast<double>(ext.descender);
  double cap = metric(font, HB_OT_METRICS_TAG_CAP_HEIGHT).value_or(0);
  m.cap_height = cap > 0 ? cap : 0.72 * m.ascender;
  double x = metric(font, HB_OT_METRICS_TAG_X_HEIGHT).value_or(0);
  m.x_height = x > 0 ? x : 0.5 * m.ascender;
  m.ascent_ratio = ascent_ratio(face, m.ascender, m.descender, upem);

  // A thickness must lie in (0, 0.3 em). A strikeout must sit above the baseline within one em. An
  // underline may sit within half an em either side. Example at 1000 upem: underline offset -150
  // with size 50 passes and is stored as position 150.
  auto usable = [&](std::optional<double> offset, std::optional<double> size, bool strike) {
    if (!offset || !size) return false;
    if (!(*size > 0 && *size < 0.3 * upem)) return false;
    return strike ? (*offset > 0 && *offset < upem) : std::fabs(*offset) < 0.5 * upem;
  };
  std::optional<double> ul_offset, ul_size, st_offset, st_size;
  // Underline metrics are asked for only when post is at least 32 bytes, and strikeout only when
  // OS/2 has 78. Otherwise they stay empty and the em-based fallbacks apply.
  if (table_bytes(face, "post").size() >= 32) {
    ul_offset = metric(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET);
    ul_size = metric(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE);
  }
  if (table_bytes(face, "OS/2").size() >= OS2_MIN_BYTES) {
    st_offset = metric(font, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET);
    st_size = metric(font, HB_OT_METRICS_TAG_STRIKEOUT_SIZE);
  }
  if (usable(ul_offset, ul_size, false)) {
    // Negated so that a position below the baseline is stored as a positive number, matching the
    // 0.1 em fallback.
    m.underline_position = -*ul_offset;
    m.underline_thickness = *ul_size;
  } else {
    m.underline_position = 0.1 * upem;
    m.underline_thickness = 0.05 * upem;
  }
  if (usable(st_offset, st_size, true)) {
    m.strikeout_position = *st_offset;
    m.strikeout_thickness = *st_size;
  } else {
    m.strikeout_position = 0.26 * upem;
    m.strikeout_thickness = 0.05 * upem;
  }
  return m;
}

// First setting whose four-byte tag equals the given tag, or null; later duplicates are never
// seen.
const VariationSetting* find_setting(const UserCoordinates& coords, std::string_view tag) {
  for (const auto& s : coords) {
    if (std::string_view(s.tag.data(), 4) == tag) return &s;
  }
  return nullptr;
}

// No names when the style contains '{' or its words reduce to an empty, "regular" or "bold" key.
// Otherwise the style words join the family name, and the style becomes just Italic or Regular.
std::optional<LegacyNames> instance_legacy_names(const std::string& family, const std::string& style) {
  if (style.find('{') != std::string::npos) return std::nullopt;
  std::string words = instance_style_words(style);
  std::string key = style_key(words);
  if (key.empty() || key == "regular" || key == "bold") return std::nullopt;
  return LegacyNames{family + " " + words, style_is_italic(style) ? "Italic" : "Regular"};
}

}  // namespace

// With a full OS/2 table, weight is usWeightClass (offset 4, default 400), and italic is
// fsSelection bit 0 or bit 9. Otherwise head macStyle decides: bit 0 gives 700, bit 1 gives
// italic.
StyleAttributes style_attributes(std::span<const std::uint8_t> os2_table, std::span<const std::uint8_t> head_table) {
  StyleAttributes out;
  core::ByteReader os2(os2_table);
  core::ByteReader head(head_table);
  std::uint16_t mac_style = head.u16be_at(44).value_or(0);
  if (os2.size() >= OS2_MIN_BYTES) {
    out.weight = os2.u16be_at(4).value_or(400);
    std::uint16_t selection = os2.u16be_at(62).value_or(0);
    out.italic = (selection & 0x0001) != 0 || (selection & 0x0200) != 0;
  } else {
    out.weight = (mac_style & 0x0001) != 0 ? 700 : 400;
    out.italic = (mac_style & 0x0002) != 0;
  }
  return out;
}

// Null when the face does not open. The face is made immutable before a font is created on it.
// Variations are set before the font is made immutable, which would otherwise reject them.
FaceHandle build_font_face(FontData data, std::uint32_t face_index, std::string family,
                           std::string style, UserCoordinates coords) {
  FaceRef face = open_face(data, face_index);
  if (!face) return nullptr;
  auto shaper = std::make_shared<ShaperData>();
  shaper->face = face.release();
  hb_face_make_immutable(shaper->face);
  shaper->font = hb_font_create(shaper->face);
  if (!coords.empty()) {
    std::vector<hb_variation_t> vars;
    vars.reserve(coords.size());
    for (const auto& c : coords) {
      vars.push_back({hb_tag_from_string(c.tag.data(), 4), c.value});
    }
    hb_font_set_variations(shaper->font, vars.data(), static_cast<unsigned>(vars.size()));
  }
  hb_font_make_immutable(shaper->font);

  auto out = std::make_shared<FontFace>();
  // Normalized coordinates can only be read back after the variations above were set on the font.
  if (!coords.empty()) {
    unsigned len = 0;
    const int* normalized = hb_font_get_var_coords_normalized(shaper->font, &len);
    if (normalized) out->normalized_coords.assign(normalized, normalized + len);
  }
  out->metrics = compute_metrics(shaper->face, shaper->font);
  const StyleAttributes attrs =
      style_attributes(table_bytes(shaper->face, "OS/2"), table_bytes(shaper->face, "head"));

  // A face without coordinates takes weight, italic and legacy names from its tables and style
  // name. An instance prefers its wght value, then ital ≥ 0.5, then |slnt| > 0.1, before falling
  // back to the tables.
  if (coords.empty()) {
    out->weight = attrs.weight;
    out->italic = attrs.italic || style_is_italic(style);
    out->legacy_names = read_legacy_face_names(parse_name_table(table_bytes(shaper->face, "name")), family);
  } else {
    const VariationSetting* wght = find_setting(coords, "wght");
    out->weight = wght ? wght->value : weight_from_style_name(style);
    if (const VariationSetting* ital = find_setting(coords, "ital")) {
      out->italic = ital->value >= 0.5f;
    } else if (const VariationSetting* slnt = find_setting(coords, "slnt")) {
      out->italic = std::fabs(slnt->value) > 0.1f;
    } else {
      out->italic = attrs.italic || style_is_italic(style);
    }
    out->legacy_names = instance_legacy_names(family, style);
  }
  // The id is taken before the fields are moved in, so a face that fails to open above never
  // consumes one.
  out->face_id = NEXT_FACE_ID.fetch_add(1);
  out->shaper = std::move(shaper);
  out->family = std::move(family);
  out->style = std::move(style);
  out->user_coords = std::move(coords);
  out->data = std::move(data);
  out->face_index = face_index;
  return out;
}

// Null for a face built without shaper data.
hb_font_t* shaper_font(const FontFace& face) { return face.shaper ? face.shaper->font : nullptr; }

namespace {

// Returns entry positions, not a count. A collection's count is zeroed when its offset table runs
// past the bytes, then capped at MAX_COLLECTION_ENTRIES. Entries repeating an earlier offset are
// skipped: offsets [100, 100, 300] give indices 0 and 2. A single font yields index 0 only if it
// opens.
std::vector<std::uint32_t> face_indices(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint32_t> out;
  if (bytes.size() < 12) return out;
  core::ByteReader r(bytes);
  if (r.u32be_at(0) == 0x74746366u) {  // "ttcf"
    std::uint64_t n = r.u32be_at(8).value_or(0);
    if (12 + 4 * n > bytes.size()) n = 0;
    n = std::min<std::uint64_t>(n, MAX_COLLECTION_ENTRIES);
    if (bytes.size() < 16 || n == 0) return out;
    std::vector<std::uint32_t> seen;
    for (std::uint32_t i = 0; i < n && out.size() < MAX_COLLECTION_FACES; ++i) {
      auto offset = r.u32be_at(12 + 4 * std::size_t{i});
      if (!offset) break;
      if (std::find(seen.begin(), seen.end(), *offset) != seen.end()) continue;
      seen.push_back(*offset);
      out.push_back(i);
    }
    return out;
  }
  if (open_face_bytes(bytes, 0)) out.push_back(0);
  return out;
}

// Named instances of a face: (name, coordinates), names unique ignoring ASCII case.
std::vector<std::pair<std::string, UserCoordinates>> named_instances(hb_face_t* face, const NameTable& names) {
  std::vector<std::pair<std::string, UserCoordinates>> out;
  core::ByteReader fvar(table_bytes(face, "fvar"));
  if (fvar.size() < 16) return out;
  std::uint16_t axes_offset = fvar.u16be_at(4).value_or(0);
  std::uint16_t axis_count = fvar.u16be_at(8).value_or(0);
  std::uint16_t axis_size = fvar.u16be_at(10).value_or(0);
  std::uint16_t instance_count = fvar.u16be_at(12).value_or(0);
  std::uint16_t instance_size = fvar.u16be_at(14).value_or(0);
  std::vector<std::array<char, 4>> tags;
  for (std::uint16_t i = 0; i < axis_count; ++i) {
    auto tag = fvar.sub(axes_offset + std::size_t{i} * axis_size, 4);
    if (!tag || axis_size < 4) break;
    std::array<char, 4> t{};
    std::copy_n(tag->data().begin(), 4, reinterpret_cast<std::uint8_t*>(t.data()));
    tags.push_back(t);
  }
  std::size_t first = axes_offset + std::size_t{axis_count} * axis_size;
  std::size_t coord_slots = instance_size >= 4 ? (instance_size - 4) / 4 : 0;
  std::size_t pairs = std::min({tags.size(), coord_slots, std::size_t{axis_count}});
  std::uint32_t readable = 0;
  for (std::uint16_t i = 0; i < instance_count && readable < MAX_NAMED_INSTANCES; ++i) {
    auto rec = fvar.sub(first + std::size_t{i} * instance_size, instance_size);
    if (!rec || instance_size < 4) continue;
    ++readable;
    std::uint16_t name_id = rec->u16be_at(0).value_or(0);
    auto name = name_table_string(names, {name_id});
    if (!name || name->empty()) continue;
    bool duplicate = std::any_of(out.begin(), out.end(),
                                 [&](const auto& kept) { return core::ascii_iequals(kept.first, *name); });
    if (duplicate) continue;
    UserCoordinates coords;
    for (std::size_t a = 0; a < pairs; ++a) {
      auto fixed = rec->u32be_at(4 + 4 * a);
      if (!fixed) break;
      // 16.16 fixed, cast signed first, so 0x02BC0000 gives 700.0 and 0xFFF40000 gives -12.0.
      float value = static_cast<float>(static_cast<std::int32_t>(*fixed) / 65536.0);
      coords.push_back({tags[a], value});
    }
    out.emplace_back(std::move(*name), std::move(coords));
  }
  return out;
}

}  // namespace

// One descriptor per face that opens and has readable names, or, when it has named instances, one
// per instance sharing its family and face index.
std::vector<FaceDescriptor> describe_font_faces(std::span<const std::uint8_t> bytes) {
  std::vector<FaceDescriptor> out;
  for (std::uint32_t index : face_indices(bytes)) {
    FaceRef face = open_face_bytes(bytes, index);
    if (!face) continue;
    NameTable names_table = parse_name_table(table_bytes(face.get(), "name"));
    auto names = read_face_names(names_table);
    if (!names) continue;
    auto instances = named_instances(face.get(), names_table);
    if (instances.empty()) {
      out.push_back({names->first, names->second, index, {}});
      continue;
    }
    for (auto& [name, coords] : instances) {
      out.push_back({names->first, std::move(name), index, std::move(coords)});
    }
  }
  return out;
}

}  // namespace vantrel::fonts
