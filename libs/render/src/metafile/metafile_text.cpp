/*
 * Draws one metafile text run onto the raster context and provides the helpers it is built from.
 * draw_metafile_text resolves a primary face from the trimmed family and the weight/italic style,
 * sizes it with metafile_font_scale, maps symbol-font characters, picks a face per character, and
 * shapes each stretch of consecutive same-face characters into glyphs at natural advances. Those
 * positions are then replaced by the run's own advances or scaled by a stretch, shifted by the
 * alignment, and filled glyph by glyph. Every fill of the background, glyphs and bands is charged
 * to the shared area budget first, and a refused charge ends the run.
 */
#include "metafile/metafile_text.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/script.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::render {
namespace {

// A run weight at or above this asks for a bold style, and gets a synthetic bold stroke when its
// face's weight is below BOLD_FACE_WEIGHT.
constexpr std::uint16_t BOLD_WEIGHT = 600;
constexpr float BOLD_FACE_WEIGHT = 600.0f;
constexpr double DEFAULT_EM = 12.0;
// Horizontal shear added per unit of the glyph's vertical coordinate for synthetic italic, applied
// in text space before the run's transform.
constexpr double ITALIC_SHEAR = -0.2;
// Synthetic bold stroke width as a fraction of the em, e.g. em 12 gives 0.3 text units, then
// scaled to pixels by the transform.
constexpr double SYNTHETIC_BOLD_EM_FRACTION = 0.025;
// Bounds of the width-driven horizontal stretch, so an extreme or tiny requested width cannot
// squash or blow up the glyphs without limit.
constexpr double MIN_STRETCH = 0.05;
constexpr double MAX_STRETCH = 20.0;
// The OS/2 fields read raw: average character width, and the Windows ascent
// and descent of a table at least OS2_MIN_LENGTH bytes long.
constexpr std::size_t OS2_AVG_CHAR_WIDTH = 2;
constexpr std::size_t OS2_WIN_ASCENT = 74;
constexpr std::size_t OS2_WIN_DESCENT = 76;
// Win descent is the last field read: its two bytes at offset 76 end at 78.
constexpr std::size_t OS2_MIN_LENGTH = 78;

// The fields of a face's OS/2 table that metafile text uses; none when the
// table is missing or shorter than OS2_MIN_LENGTH.
struct Os2Fields {
  std::uint16_t win_ascent = 0;
  std::uint16_t win_descent = 0;
  std::int16_t avg_char_width = 0;
};

// Goes through the face's shaper font, so a face without one yields none. The referenced blob is
// destroyed on every path after it is taken, and fields exist only when all three reads succeed.
std::optional<Os2Fields> read_os2(const fonts::FontFace& face) {
  hb_font_t* font = fonts::shaper_font(face);
  if (!font) return std::nullopt;
  hb_blob_t* blob = hb_face_reference_table(hb_font_get_face(font), HB_TAG('O', 'S', '/', '2'));
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  std::optional<Os2Fields> fields;
  if (data && length >= OS2_MIN_LENGTH) {
    const core::ByteReader reader({reinterpret_cast<const std::uint8_t*>(data), length});
    const auto ascent = reader.u16be_at(OS2_WIN_ASCENT);
    const auto descent = reader.u16be_at(OS2_WIN_DESCENT);
    const auto avg = reader.u16be_at(OS2_AVG_CHAR_WIDTH);
    // The average width is read unsigned and reinterpreted as signed, so values of 32768 and above
    // become negative and the stretch treats them as absent.
    if (ascent && descent && avg) fields = Os2Fields{*ascent, *descent, static_cast<std::int16_t>(*avg)};
  }
  hb_blob_destroy(blob);
  return fields;
}

// Floored at 1 so a zero or negative units-per-em never divides by zero.
double units_per_em(const fonts::FontFace& face) { return std::fmax(face.metrics.units_per_em, 1.0); }

// Controls (C0, DEL, C1) and a fixed set of space and separator code points; these always take the
// primary face, so no fallback is searched for them.
bool is_blank_or_control(char32_t c) {
  if (c < 32 || (c >= 127 && c <= 159)) return true;
  switch (c) {
    case 32: case 133: case 160: case 5760: case 8232: case 8233: case 8239: case 8287: case 12288: return true;
    default: return c >= 8192 && c <= 8202;
  }
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// One positioned glyph: x and y in text units from the run's start, char_index the character it
// belongs to, used to move it when the run supplies advances.
struct MetafileGlyph {
  fonts::FaceHandle face;
  double x = 0;
  double y = 0;
  std::uint32_t glyph = 0;
  std::size_t char_index = 0;
};

// The parallelogram of text-space rectangle (x0, y0)-(x1, y1) mapped by the
// linear part of `t` from the canvas point `origin`.
core::Path text_rect(const core::Affine& t, core::Point origin, double x0, double y0, double x1, double y1) {
  // Uses only the linear part of t; the translation is already folded into origin.
  const auto at = [&](double x, double y) { return core::Point{origin.x + x * t.a + y * t.c, origin.y + x * t.b + y * t.d}; };
  core::Path path;
  path.move_to(at(x0, y0));
  path.line_to(at(x1, y0));
  path.line_to(at(x1, y1));
  path.line_to(at(x0, y1));
  path.close();
  return path;
}

// Returns false, drawing nothing, when the budget refuses the path's area; callers stop the run on
// false.
bool fill_charged(RasterContext& context, AreaBudget& budget, const core::Path& path) {
  if (!budget.charge(fill_area(budget, path))) return false;
  context.fill_path(path);
  return true;
}

// The glyphs of all face runs, positioned at natural advances; start[i] is
// the natural position of character i and the result's width is the pen.
double shape_glyphs(std::span<const char32_t> chars, std::span<const fonts::FaceHandle> faces, double em,
                    std::vector<MetafileGlyph>& glyphs, std::vector<double>& start) {
  double pen = 0;
  const std::size_t m = chars.size();
  for (std::size_t run_start = 0; run_start < m;) {
    std::size_t run_end = run_start + 1;
    while (run_end < m && faces[run_end]->face_id == faces[run_start]->face_id) ++run_end;
    const fonts::FaceHandle& face = faces[run_start];
    std::string text;
    std::vector<std::size_t> offsets;
    for (std::size_t i = run_start; i < run_end; ++i) {
      // Byte offset of each character in the UTF-8 text, so cluster offsets from the shaper map
      // back to character indices.
      offsets.push_back(text.size());
      core::append_utf8(text, chars[i]);
    }
    const double z = em / units_per_em(*face);
    for (const text::ShapedGlyph& g : shape_metafile_text(*face, text, {})) {
      const auto at = std::lower_bound(offsets.begin(), offsets.end(), g.cluster);
      // lower_bound finds the first character starting at or after the cluster; with offsets
      // {0,1,4}, cluster 1 maps to character 1. The clamp keeps a cluster past the last start on
      // the last character.
      const std::size_t local = std::min<std::size_t>(static_cast<std::size_t>(at - offsets.begin()), offsets.size() - 1);
      const std::size_t i = run_start + local;
      glyphs.push_back({face, pen + g.x_offset * z, -(g.y_offset * z), g.glyph_id, i});
      pen += g.x_advance * z;
      // After each glyph the pen marks the end of its character; with several glyphs per character
      // the last one wins.
      start[i + 1] = pen;
    }
    run_start = run_end;
  }
  // Characters that got no glyph inherit the previous end, so start never decreases: {0,5,0,9}
  // becomes {0,5,5,9}. The caller must size start to m + 1.
  for (std::size_t i = 0; i < m; ++i) start[i + 1] = std::fmax(start[i + 1], start[i]);
  return pen;
}

}  // namespace

ColorF metafile_color(model::PackedColor packed) {
  const model::Rgba8 c = model::unpack_rgba(packed);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

std::string_view metafile_text_style(std::uint16_t weight, bool italic) {
  if (weight < BOLD_WEIGHT) return italic ? "Italic" : "Regular";
  return italic ? "Bold Italic" : "Bold";
}

MetafileFontScale metafile_font_scale(const fonts::FontFace& face, float height) {
  MetafileFontScale scale;
  const auto os2 = read_os2(face);
  // OS/2 Windows ascent and descent are preferred whenever their sum is positive; otherwise the
  // face metrics clamped at zero.
  if (os2 && static_cast<double>(os2->win_ascent) + os2->win_descent > 0) {
    scale.ascent = os2->win_ascent;
    scale.descent = os2->win_descent;
  } else {
    scale.ascent = std::fmax(face.metrics.ascender, 0.0);
    scale.descent = std::fmax(face.metrics.descender, 0.0);
  }
  if (height < 0) {
    // A negative height is the em itself; a positive one is the cell height, so ascent+descent is
    // scaled to it: height 20 with upem 2048 and a sum of 2288 gives em ≈ 17.9.
    scale.em = -static_cast<double>(height);
  } else if (height > 0) {
    scale.em = height * units_per_em(face) / std::fmax(scale.ascent + scale.descent, 1.0);
  } else {
    scale.em = DEFAULT_EM;
  }
  return scale;
}

std::vector<char32_t> collect_symbol_mapped_chars(std::string_view text, const fonts::FontFace& face,
                                                  std::string_view family) {
  std::vector<char32_t> chars;
  std::size_t pos = 0;
  while (const auto c = core::next_code_point(text, pos))
    chars.push_back(text::map_symbol_font_char(face, family, *c).value_or(*c));
  return chars;
}

std::vector<fonts::FaceHandle> choose_metafile_text_faces(fonts::FontDb& db, std::span<const char32_t> chars,
                                                          const fonts::FaceHandle& primary, std::string_view style) {
  std::vector<fonts::FaceHandle> faces;
  faces.reserve(chars.size());
  // The fallback of a character is asked once per run.
  std::unordered_map<char32_t, fonts::FaceHandle> fallbacks;
  const fonts::FaceHandle candidates[] = {primary};
  for (const char32_t c : chars) {
    if (is_blank_or_control(c) || fonts::face_has_glyph(*primary, c)) {
      faces.push_back(primary);
      continue;
    }
    auto [it, inserted] = fallbacks.try_emplace(c);
    if (inserted) {
      const char32_t one[] = {c};
      // Computed once per distinct missing character in this call; repeats reuse the stored face.
      it->second = fonts::fallback_face_for_text(db, one, candidates, style, text::script_of_char);
    }
    faces.push_back(it->second);
  }
  return faces;
}

std::vector<text::ShapedGlyph> shape_metafile_text(const fonts::FontFace& face, std::string_view text,
                                                   std::span<const text::ShapeFeature> features) {
  std::vector<text::ShapedGlyph> out;
  for (const text::DirectionalRun& run : text::split_directional_runs(text)) {
    text::ShapeRequest request;
    request.features = features;
    request.rtl = run.rtl;
    std::vector<text::ShapedGlyph> glyphs = text::shape_metafile_segment(face, text, run.start, run.end, request);
    // Right-to-left glyphs come back visually ordered; a stable sort by cluster restores logical
    // order, keeping the glyphs of one cluster in their shaped order.
    if (run.rtl && glyphs.size() >= 2)
      std::stable_sort(glyphs.begin(), glyphs.end(),
                       [](const text::ShapedGlyph& a, const text::ShapedGlyph& b) { return a.cluster < b.cluster; });
    out.insert(out.end(), glyphs.begin(), glyphs.end());
  }
  return out;
}

void draw_metafile_text(fonts::FontDb& db, RasterContext& context, const metafile::MetafileTextRun& run,
                        const core::Affine& transform, AreaBudget& budget) {
  std::string_view family = trim(run.family);
  // An empty or all-blank family falls back to a fixed family name.
  if (family.empty()) family = "Arial";
  const std::string_view style = metafile_text_style(run.weight, run.italic);
  const fonts::FaceHandle primary = fonts::resolve_face_for_family(db, family, style);
  const MetafileFontScale scale = metafile_font_scale(*primary, run.height);
  const double em = scale.em;
  const double d = em / units_per_em(*primary);
  // Stops on a NaN, infinite, zero or negative scale, e.g. from a NaN height.
  if (!std::isfinite(d) || !(d > 0)) return;

  const std::vector<char32_t> chars = collect_symbol_mapped_chars(run.text, *primary, family);
  const std::vector<fonts::FaceHandle> faces = choose_metafile_text_faces(db, chars, primary, style);
  const std::size_t m = chars.size();
  std::vector<MetafileGlyph> glyphs;
  std::vector<double> start(m + 1, 0.0);
  double width = shape_glyphs(chars, faces, em, glyphs, start);

  double stretch = 1;
  // Run advances replace natural ones only when there is exactly one per character.
  if (!run.advances.empty() && run.advances.size() == m) {
    std::vector<double> q(m + 1, 0.0);
    for (std::size_t i = 0; i < m; ++i) q[i + 1] = q[i] + run.advances[i];
    // Each glyph keeps its offset from its character's natural start: with start[1]=7 and a first
    // advance of 10, a glyph of character 1 at natural x 8 moves to 11.
    for (MetafileGlyph& g : glyphs) g.x = q[g.char_index] + (g.x - start[g.char_index]);
    width = q[m];
  } else if (run.width > 0) {
    const auto os2 = read_os2(*primary);
    const double average =
        os2 && os2->avg_char_width > 0 ? static_cast<double>(os2->avg_char_width) : primary->metrics.units_per_em * 0.5;
    if (average * d > 0) {
      // The requested width is compared with one average character in text units: an average of
      // 1000 units at d=0.01 is 10, so width 25 gives stretch 2.5.
      stretch = std::clamp(static_cast<double>(run.width) / (average * d), MIN_STRETCH, MAX_STRETCH);
      width *= stretch;
      for (MetafileGlyph& g : glyphs) g.x *= stretch;
    }
  }

  const core::Affine& t = transform;
  // Alignment 0 keeps the start at the reference point, 1 centres on it, any other value ends the
  // text there.
  const double ax = run.horizontal_align == 0 ? 0.0 : run.horizontal_align == 1 ? -0.5 * width : -width;
  // Alignment 0 puts the reference at the top of the cell (baseline down by ascent), 2 at the
  // bottom (up by descent), any other value on the baseline.
  const double ay = run.vertical_align == 0 ? scale.ascent * d : run.vertical_align == 2 ? -scale.descent * d : 0.0;
  const core::Point origin{t.e + ax * t.a + ay * t.c, t.f + ax * t.b + ay * t.d};
  context.set_fill_rule(FillRule::NonZero);

  // The background covers the cell from ascent above to descent below the baseline over the full
  // width; a spent budget ends the run before any glyph.
  if (run.background_opaque && width > 0) {
    context.set_paint(SolidPaint{metafile_color(run.background_color)});
    if (!fill_charged(context, budget, text_rect(t, origin, 0, -scale.ascent * d, width, scale.descent * d))) return;
  }

  context.set_paint(SolidPaint{metafile_color(run.text_color)});
  // sqrt|det| converts the em fraction to canvas pixels under the run's scale.
  const double bold_width = std::sqrt(std::fabs(t.determinant())) * SYNTHETIC_BOLD_EM_FRACTION * em;
  StrokeSettings bold;
  bold.width = bold_width;
  bold.join = LineJoin::Round;
  bold.start_cap = LineCap::Round;
  bold.end_cap = LineCap::Round;
  bold.miter_limit = 4.0;
  context.set_stroke(bold);

  for (const MetafileGlyph& g : glyphs) {
    const fonts::GlyphOutline outline = fonts::cached_glyph_outline(db, g.face, g.glyph);
    if (!outline || outline->empty()) continue;
    const double z = em / units_per_em(*g.face);
    // The shear is applied only when italic is asked and the glyph's face is not already italic.
    const double k = run.italic && !g.face->italic ? ITALIC_SHEAR : 0.0;
    // Font scale z and stretch act on the glyph's x column; the shear feeds the glyph's y into the
    // stretched x direction; the translation places the glyph at its text-space position.
    const core::Affine glyph_transform{z * stretch * t.a,
                                       z * stretch * t.b,
                                       z * (t.c + k * stretch * t.a),
                                       z * (t.d + k * stretch * t.b),
                                       origin.x + g.x * t.a + g.y * t.c,
                                       origin.y + g.x * t.b + g.y * t.d};
    const double glyph_scale = std::sqrt(std::fabs(glyph_transform.determinant()));
    // Glyphs with a non-finite or excessive scale, too many outline elements or an oversized box
    // are skipped, while the rest of the run still draws.
    if (!std::isfinite(glyph_scale) || glyph_scale > MAX_METAFILE_GLYPH_SCALE) continue;
    if (outline->size() > MAX_METAFILE_GLYPH_ELEMENTS) continue;
    const core::Path mapped = outline->transformed(glyph_transform);
    const auto box = mapped.bounding_box();
    if (!box || !(box->width() <= MAX_METAFILE_GLYPH_EXTENT) || !(box->height() <= MAX_METAFILE_GLYPH_EXTENT)) continue;
    // A refused charge ends the run, so remaining glyphs and both bands are not drawn.
    if (!fill_charged(context, budget, mapped)) return;
    if (run.weight >= BOLD_WEIGHT && g.face->weight < BOLD_FACE_WEIGHT) context.stroke_path(mapped);
  }

  if (!(width > 0)) return;
  const fonts::FaceMetrics& metrics = primary->metrics;
  const auto band = [&](double centre, double thickness) {
    // A zero or negative thickness falls back to a twentieth of the em.
    const double half = (thickness > 0 ? thickness : em / 20.0) * 0.5;
    return fill_charged(context, budget, text_rect(t, origin, 0, centre - half, width, centre + half));
  };
  // The face metrics hold the underline position positive below the baseline
  // and the strike-out position positive above it, in font units.
  if (run.underline && !band(metrics.underline_position * d, metrics.underline_thickness * d)) return;
  // The strike-out position is negated into the y-down text space; an underline refused by the
  // budget already returned before this.
  if (run.strike_out) band(-metrics.strikeout_position * d, metrics.strikeout_thickness * d);
}

}  // namespace vantrel::render
