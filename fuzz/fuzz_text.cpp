// Fuzz target for text layout and drawing. The first byte chooses the mode.
//
// Even: the paragraph builder. The bytes become a text body of one paragraph
// (runs, line breaks, fields and math runs with their text bytes as given,
// run and paragraph properties chosen by the bytes), laid out over a font
// database that holds the compiled-in face and a few installed faces, so that
// no input starts a catalogue search (the fields show their stored text). The
// same paragraph laid out with the shaping cache off, cold and warm must give
// the same records.
//
// Odd: a whole body. The bytes choose the body properties (vertical kinds,
// columns, insets, anchors, wrap, autofit with font scale and reduction),
// the box and the shape's flips and rotation, then up to eight paragraphs
// (alignment, tabs, spacing, bullets) whose runs also carry underlines,
// strikes, highlights, outlines, shadows, glows and fills (gradients among
// them). The body is laid out as its autofit setting asks and drawn on a
// small canvas at two scales.
//
// Input: the mode byte, then for the paragraph mode a paragraph header of 8
// bytes and the runs (see read_run); for the body mode a body header of 16
// bytes and the paragraphs (see read_paragraph). A byte missing at the end
// reads as 0.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shaping/shape_cache.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace {

namespace core = vantrel::core;
namespace model = vantrel::model;
namespace render = vantrel::render;
namespace text = vantrel::text;
using vantrel::testsupport::TextBodyBuilder;

constexpr std::size_t kMaxRuns = 64;
constexpr std::size_t kMaxBodyRuns = 12;
constexpr std::size_t kMaxParagraphs = 8;
constexpr std::size_t kMaxTabs = 4;

constexpr const char* kTypefaces[] = {
    "Liberation Sans", "Carlito",   "Noto Sans Arabic", "Noto Sans Hebrew",
    "Noto Sans CJK JP", "+mn-lt",   "+mj-ea",           "Missing Face",
    "Noto Sans Devanagari", "Symbol", "Wingdings",      "+mn-cs",
};
constexpr const char* kLanguages[] = {"en-US", "ar-SA", "he-IL", "hi-IN", "ja-JP", "zh-CN",
                                      "ko-KR", "",      "IW",    "ar_EG", "-ar",   "EN_us"};
constexpr const char* kFields[] = {"slidenum", "datetime", "datetime1", "datetime13", "footer", "unknown"};
constexpr const char* kBulletTexts[] = {"\u2022", "-", "\u00A7", "", "\uF041", "\u05D0.", "\u0628"};
constexpr const char* kSchemes[] = {"arabicPeriod", "romanUcPeriod", "alphaLcParenR", "arabicDbPlain", "bogus"};
constexpr const char* kUnderlines[] = {"none",       "sng",          "dbl",       "heavy",          "dotted",
                                       "dottedHeavy", "dash",        "dashHeavy", "dashLong",       "dashLongHeavy",
                                       "dotDash",    "dotDashHeavy", "dotDotDash", "dotDotDashHeavy", "wavy",
                                       "wavyHeavy",  "wavyDbl",      "words",     "Sng",            ""};
constexpr const char* kTabAlignments[] = {"l", "ctr", "r", "dec", "x"};
constexpr const char* kFontAligns[] = {"auto", "t", "ctr", "base", "b", "bogus"};
constexpr const char* kWarps[] = {"textCircle", "textArchUp", "textPlain", "textNoShape"};
constexpr const char* kGradientPaths[] = {"circle", "rect", "shape", ""};

// Values within the bounds the document reader keeps them in.
double font_size(std::uint8_t b) { return b == 0xFF ? 4000.0 : 1.0 + b / 2.0; }

template <std::size_t N>
const char* pick(const char* const (&list)[N], std::uint8_t b) {
  return list[b % N];
}

// Reads the input from the front; past its end every byte is 0.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t u8() { return at < size ? data[at++] : 0; }
  std::string take(std::size_t n) {
    n = std::min(n, size - std::min(at, size));
    std::string out(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return out;
  }
};

// One byte as a colour: opaque RGB, RGB with an alpha transform, or a scheme
// slot with a luminance transform.
model::Color color_of(std::uint8_t b) {
  const auto level = [](unsigned v) { return static_cast<std::uint8_t>(v * 85); };
  const model::PackedColor rgb = model::pack_rgba(level(b & 3), level((b >> 2) & 3), level((b >> 4) & 1), 255);
  if (b < 0x40) return model::rgb_color(rgb);
  if (b < 0x80) {
    return model::Color{model::RgbColor{rgb}, {{model::ColorTransformKind::alpha, (b & 7) * 14'285}}};
  }
  return model::scheme_color(static_cast<model::SchemeColor>(b % 17),
                             {{model::ColorTransformKind::lumMod, (b & 3) * 40'000}});
}

model::GradientFill gradient_of(Bytes& in) {
  const std::uint8_t shape = in.u8();
  model::GradientFill fill;
  const std::size_t stops = shape % 4;
  for (std::size_t i = 0; i < stops; ++i) fill.stops.push_back({in.u8() / 255.0, color_of(in.u8())});
  std::stable_sort(fill.stops.begin(), fill.stops.end(),
                   [](const model::GradientStop& a, const model::GradientStop& b) { return a.position < b.position; });
  if (shape & 0x04) {
    fill.shading = model::PathShade{pick(kGradientPaths, shape >> 4), {0.5, 0.5, 0.5, 0.5}};
  } else {
    fill.shading = model::LinearShade{(shape >> 3) * 11.25, (shape & 0x08) != 0};
  }
  fill.rot_with_shape = (shape & 0x10) == 0;
  return fill;
}

model::Fill fill_of(Bytes& in) {
  switch (in.u8() % 4) {
    case 0: return model::NoFill{};
    case 1: return model::SolidFill{color_of(in.u8())};
    case 2: return gradient_of(in);
    default: return model::GroupFill{};
  }
}

// The decorations and effects of a run in a whole body: a flag byte and the
// values it asks for.
void read_run_effects(Bytes& in, model::RunProperties& rp) {
  const std::uint8_t r = in.u8();
  if (r & 0x01) rp.underline = pick(kUnderlines, in.u8());
  if (r & 0x02) rp.underline_color = color_of(in.u8());
  if (r & 0x04) rp.strike = static_cast<model::TextStrike>(in.u8() % 3);
  if (r & 0x08) rp.highlight = color_of(in.u8());
  if (r & 0x10) {
    model::Line line;
    const std::uint8_t width = in.u8();
    if (width != 0) line.width = width / 4.0;
    line.fill = fill_of(in);
    rp.line = std::move(line);
  }
  if (r & 0x20) {
    model::Shadow shadow;
    shadow.blur_radius = in.u8() / 2.0;
    shadow.distance = in.u8() / 4.0;
    shadow.direction = in.u8() * 1.5;
    shadow.color = color_of(in.u8());
    rp.outer_shadow = std::move(shadow);
  }
  if (r & 0x40) {
    const double radius = in.u8() / 4.0;
    rp.glow = model::Glow{color_of(in.u8()), radius};
  }
  if (r & 0x80) rp.fill = fill_of(in);
}

// One run: a kind byte, two property-presence bytes, the values they ask
// for, in a whole body the effects (read_run_effects), then a length byte and
// that many text bytes.
void read_run(Bytes& in, TextBodyBuilder& builder, bool effects) {
  std::uint8_t kind = in.u8();
  std::uint8_t p = in.u8();
  std::uint8_t q = in.u8();
  model::RunProperties rp;
  if (kind & 0x04) rp.bold = (kind & 0x08) != 0;
  if (kind & 0x10) rp.italic = (kind & 0x20) != 0;
  if (kind & 0x40) rp.caps = static_cast<model::TextCaps>(in.u8() % 3);
  if (kind & 0x80) rp.spacing = static_cast<std::int8_t>(in.u8()) / 4.0;
  if (p & 0x01) rp.size = font_size(in.u8());
  if (p & 0x02) rp.kerning = in.u8() / 4.0;
  if (p & 0x04) {
    static constexpr double kBaselines[] = {0.3, -0.25, 0.0, 5.0, -10.0, 10.0};
    rp.baseline = kBaselines[in.u8() % 6];
  }
  if (p & 0x08) rp.language = pick(kLanguages, in.u8());
  if (p & 0x10) rp.latin = pick(kTypefaces, in.u8());
  if (p & 0x20) rp.east_asian = pick(kTypefaces, in.u8());
  if (p & 0x40) rp.complex_script = pick(kTypefaces, in.u8());
  if (p & 0x80) rp.symbol = pick(kTypefaces, in.u8());
  if (effects) read_run_effects(in, rp);
  std::string field_type = pick(kFields, q);
  std::string body = in.take(in.u8());
  switch (kind & 0x03) {
    case 0: builder.run(std::move(body), std::move(rp)); break;
    case 1: builder.line_break(std::move(rp)); break;
    case 2: builder.field(std::move(field_type), std::move(body), std::move(rp)); break;
    default: builder.math("<m:oMath/>", std::move(body), std::move(rp)); break;
  }
}

// The paragraph properties both modes share, from three bytes: flags (rtl
// set and its value, bullet kind, bullet font, bullet size, bullet font
// follows text), alignment and bullet choice.
model::ParagraphProperties paragraph_properties(std::uint8_t flags, std::uint8_t align, std::uint8_t bullet) {
  model::ParagraphProperties pp;
  if (flags & 0x01) pp.rtl = (flags & 0x02) != 0;
  switch ((flags >> 2) & 0x03) {
    case 1: pp.bullet = model::CharBullet{pick(kBulletTexts, bullet)}; break;
    case 2: pp.bullet = model::AutoNumber{pick(kSchemes, bullet), bullet}; break;
    case 3: pp.bullet = model::NoBullet{}; break;
    default: break;
  }
  if (flags & 0x10) pp.bullet_font = pick(kTypefaces, bullet);
  if (flags & 0x20) pp.bullet_size = std::min(0.25 + bullet / 64.0, 4.0);
  if (flags & 0x40) pp.bullet_font_follows_text = true;
  if (align % 7 != 6) pp.align = static_cast<model::TextAlign>(align % 7);
  return pp;
}

// The paragraph mode's header: paragraph flags (see paragraph_properties;
// bit 7: end-of-paragraph size set), level, font scale, vertical mode,
// automatic number, alignment, bullet choice and end-of-paragraph size; then
// the runs.
model::TextBody read_paragraph_body(Bytes& in, std::optional<std::uint32_t>& number, double& font_scale,
                                    text::VerticalMode& vertical) {
  std::uint8_t flags = in.u8();
  std::uint8_t level = in.u8() % 9;
  font_scale = (in.u8() % 100 + 1) / 100.0;
  vertical = static_cast<text::VerticalMode>(in.u8() % 3);
  std::uint8_t n = in.u8();
  if (n != 0) number = n == 0xFF ? 0xFFFF'FFFFu : n;
  std::uint8_t align = in.u8();
  std::uint8_t bullet = in.u8();
  std::uint8_t end_size = in.u8();

  TextBodyBuilder builder;
  builder.paragraph(paragraph_properties(flags, align, bullet), level);
  if (flags & 0x80) builder.end_paragraph_props({.size = font_size(end_size)});
  for (std::size_t i = 0; i < kMaxRuns && !in.done(); ++i) read_run(in, builder, false);
  return builder.build();
}

// A spacing from a kind (0 unset, 1 percent, 2 points, 3 a large percent)
// and a value byte.
std::optional<model::TextSpacing> spacing_of(unsigned kind, std::uint8_t value) {
  switch (kind & 3) {
    case 1: return model::SpacingPercent{value / 50.0};
    case 2: return model::SpacingPoints{value / 2.0};
    case 3: return model::SpacingPercent{value * 2.0};
    default: return std::nullopt;
  }
}

// One paragraph of a whole body: flags, level, alignment, bullet choice,
// end-of-paragraph size (as in the paragraph mode), spacing kinds and their
// value, margin and indent, tab stops (a count byte and one byte per stop),
// the bullet colour and line-breaking flags, and the run count; then the runs.
void read_paragraph(Bytes& in, TextBodyBuilder& builder) {
  const std::uint8_t flags = in.u8();
  const std::uint8_t level = in.u8() % 9;
  const std::uint8_t align = in.u8();
  const std::uint8_t bullet = in.u8();
  const std::uint8_t end_size = in.u8();
  const std::uint8_t spacing = in.u8();
  const std::uint8_t spacing_value = in.u8();
  const std::uint8_t margins = in.u8();
  const std::uint8_t tabs = in.u8();
  const std::uint8_t extra = in.u8();
  const std::uint8_t runs = in.u8();

  model::ParagraphProperties pp = paragraph_properties(flags, align, bullet);
  pp.line_spacing = spacing_of(spacing, spacing_value);
  pp.space_before = spacing_of(spacing >> 2, spacing_value);
  pp.space_after = spacing_of(spacing >> 4, spacing_value);
  if (margins & 0x01) pp.margin_left = ((margins >> 1) & 7) * 20.0;
  if (margins & 0x10) pp.indent = ((margins >> 5) & 7) * 10.0 - 30.0;
  if (margins & 0x08) pp.margin_right = 15.0;
  if (tabs & 0x80) pp.default_tab_size = ((tabs >> 3) & 7) * 12.0;
  if (tabs & 0x07) {
    std::vector<model::TabStop> stops;
    for (std::size_t i = 0; i < std::min<std::size_t>(tabs & 0x07, kMaxTabs); ++i) {
      const std::uint8_t stop = in.u8();
      stops.push_back({(stop & 0x3F) * 8.0 - 16.0, pick(kTabAlignments, stop >> 6 | (tabs & 0x40) >> 4)});
    }
    pp.tab_stops = std::move(stops);
  }
  if (extra & 0x01) pp.bullet_color = color_of(bullet);
  if (extra & 0x02) pp.bullet_color_follows_text = true;
  if (extra & 0x04) pp.bullet_size_follows_text = true;
  if (extra & 0x08) pp.font_align = pick(kFontAligns, extra >> 4);
  if (extra & 0x10) pp.east_asian_line_break = (extra & 0x80) != 0;
  if (extra & 0x20) pp.latin_line_break = (extra & 0x80) != 0;
  if (extra & 0x40) pp.hanging_punctuation = true;

  builder.paragraph(std::move(pp), level);
  if (flags & 0x80) builder.end_paragraph_props({.size = font_size(end_size)});
  for (std::size_t i = 0; i < runs % kMaxBodyRuns && !in.done(); ++i) read_run(in, builder, true);
}

// What the body mode lays out and how it draws it.
struct WholeBody {
  model::TextBody body;
  model::Transform2D transform;
  text::TextLayoutRequest request;
  double second_scale = 1.0;
  std::vector<render::ParagraphOverride> overrides;
};

// The body header, 16 bytes: vertical kind, anchor, wrap and column flags,
// autofit, font scale, spacing reduction, column count, column spacing,
// inset flags, inset value, rotation, box size, shape flips and rotation,
// drawing scale and paragraph override, paragraph count, request flags and
// colour override; then the paragraphs.
WholeBody read_whole_body(Bytes& in) {
  static constexpr double kWidths[] = {0.0, 5.0, 40.0, 120.0, 300.0, 720.0};
  static constexpr double kHeights[] = {0.0, 3.0, 30.0, 90.0, 250.0, 540.0};
  static constexpr double kScales[] = {1.0, 2.0, 0.5, 3.0};
  const std::uint8_t vertical = in.u8();
  const std::uint8_t anchor = in.u8();
  const std::uint8_t flags = in.u8();
  const std::uint8_t autofit = in.u8();
  const std::uint8_t font_scale = in.u8();
  const std::uint8_t reduction = in.u8();
  const std::uint8_t columns = in.u8();
  const std::uint8_t column_spacing = in.u8();
  const std::uint8_t insets = in.u8();
  const std::uint8_t inset = in.u8();
  const std::uint8_t rotation = in.u8();
  const std::uint8_t box = in.u8();
  const std::uint8_t shape = in.u8();
  const std::uint8_t drawing = in.u8();
  const std::uint8_t paragraphs = in.u8();
  const std::uint8_t request = in.u8();

  model::BodyProperties bp;
  if (vertical % 8 != 7) bp.vertical = static_cast<model::TextVertical>(vertical % 8);
  if (vertical & 0x08) bp.upright = (vertical & 0x10) != 0;
  if (anchor % 6 != 5) bp.anchor = static_cast<model::TextAnchor>(anchor % 6);
  if (anchor & 0x08) bp.anchor_center = (anchor & 0x10) != 0;
  if (flags & 0x01) bp.wrap = (flags & 0x02) != 0;
  if (flags & 0x04) bp.rtl_columns = (flags & 0x08) != 0;
  if (flags & 0x10) bp.space_first_last_para = (flags & 0x20) != 0;
  if (flags & 0x40) bp.warp_preset = pick(kWarps, flags >> 4 | vertical >> 5);
  switch (autofit % 4) {
    case 1: bp.autofit = model::NoAutofit{}; break;
    case 2: {
      model::NormalAutofit normal;
      if (font_scale != 0) normal.font_scale = font_scale == 0xFF ? 1.0 : (font_scale % 100 + 1) / 100.0;
      normal.line_spacing_reduction = (reduction % 101) / 100.0;
      bp.autofit = normal;
      break;
    }
    case 3: bp.autofit = model::ShapeAutofit{}; break;
    default: break;
  }
  if (columns != 0) bp.column_count = columns % 24;
  if (column_spacing != 0) bp.column_spacing = column_spacing / 4.0;
  const double inset_value = static_cast<std::int8_t>(inset) / 2.0;
  if (insets & 0x01) bp.left_inset = inset_value;
  if (insets & 0x02) bp.top_inset = inset_value / 2.0;
  if (insets & 0x04) bp.right_inset = inset_value;
  if (insets & 0x08) bp.bottom_inset = -inset_value;
  if (rotation != 0) bp.rotation = static_cast<std::int8_t>(rotation) * 3.0;

  WholeBody whole;
  const double width = kWidths[box % 6];
  const double height = kHeights[(box / 6) % 6];
  whole.request.box = {0.0, 0.0, width, height};
  whole.request.autofit_off = (request & 0x01) != 0;
  if (request & 0x02) whole.request.color_override = model::pack_rgba(request, 0x40, 0x80, request | 0x0F);
  whole.transform = {0.0, 0.0, width, height, (shape >> 2) * 15.0, (shape & 0x01) != 0, (shape & 0x02) != 0};
  whole.second_scale = kScales[drawing % 4];
  if (drawing & 0x04) {
    whole.overrides.push_back({(drawing >> 6) & 1u, ((drawing >> 3) & 7) / 4.0, 5.0, -3.0, true});
  }

  TextBodyBuilder builder;
  builder.body(std::move(bp));
  for (std::size_t i = 0; i < paragraphs % (kMaxParagraphs + 1) && !in.done(); ++i) read_paragraph(in, builder);
  whole.body = builder.build();
  return whole;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same_chars(const text::ParagraphLayout& a, const text::ParagraphLayout& b) {
  if (a.chars.size() != b.chars.size() || a.faces != b.faces) return false;
  for (std::size_t i = 0; i < a.chars.size(); ++i) {
    const text::ShapedChar& x = a.chars[i];
    const text::ShapedChar& y = b.chars[i];
    if (x.run != y.run || x.face != y.face || !same(x.advance, y.advance) || x.cluster != y.cluster ||
        x.code != y.code || x.grapheme_start != y.grapheme_start || x.upright != y.upright ||
        x.level != y.level || x.glyphs.size() != y.glyphs.size()) {
      return false;
    }
    for (std::size_t g = 0; g < x.glyphs.size(); ++g) {
      if (x.glyphs[g].glyph_id != y.glyphs[g].glyph_id || !same(x.glyphs[g].x, y.glyphs[g].x) ||
          !same(x.glyphs[g].y, y.glyphs[g].y)) {
        return false;
      }
    }
  }
  return true;
}

struct Fixture {
  std::unique_ptr<vantrel::fonts::FontDb> db =
      vantrel::testsupport::font_db_with_fonts(vantrel::testsupport::installed_script_fonts());
  model::Presentation presentation = vantrel::testsupport::build_presentation({});
  model::StyleContext context = vantrel::testsupport::first_slide_context(presentation);
  model::Shape shape = vantrel::testsupport::shape_with_id(2, "Text");
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void check_paragraph(Bytes& in) {
  Fixture& f = fixture();
  std::optional<std::uint32_t> number;
  double font_scale = 1.0;
  text::VerticalMode vertical = text::VerticalMode::Horizontal;
  model::TextBody body = read_paragraph_body(in, number, font_scale, vertical);

  text::TextLayoutRequest request;
  request.box = {0, 0, 400, 300};
  auto lay_out = [&](std::size_t index) {
    return text::build_paragraph_layout(*f.db, f.context, f.shape, body, index, font_scale, request, number,
                                        vertical);
  };
  // Switching the cache empties it: the first call fills it, the second hits it.
  text::set_shape_cache_enabled(false);
  text::ParagraphLayout uncached = lay_out(0);
  text::set_shape_cache_enabled(true);
  text::ParagraphLayout cold = lay_out(0);
  text::ParagraphLayout warm = lay_out(0);
  if (!same_chars(uncached, cold) || !same_chars(uncached, warm)) std::abort();
  (void)lay_out(1);  // the empty layout past the last paragraph
}

// Lays the body out with a slide's budgets of its own and draws it on a
// 64 x 48 canvas at a fifth of a pixel per point and at the chosen scale.
void check_body(Bytes& in) {
  Fixture& f = fixture();
  WholeBody whole = read_whole_body(in);
  model::Shape shape = f.shape;
  shape.transform = whole.transform;
  shape.text = std::move(whole.body);

  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  core::WorkBudget blur_budget{render::SLIDE_BLUR_AREA_BUDGET};
  bool warned = false;
  const render::TextResources resources{*f.db, text_budget, blur_budget, warned};
  const text::LaidOutText laid =
      text::layout_text_body_autofit(*f.db, f.context, shape, *shape.text, whole.request, text_budget);
  for (const double scale : {0.2, whole.second_scale}) {
    render::RasterContext canvas(64, 48);
    render::draw_laid_out_text(canvas, resources, laid, whole.request.box, core::Affine::scale(scale, scale),
                               whole.overrides);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  if (in.u8() & 1) {
    check_body(in);
  } else {
    check_paragraph(in);
  }
  return 0;
}
