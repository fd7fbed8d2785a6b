// Series colours (the accent cycle, varied on each later cycle), wedge
// colours, series fill swatches and the colour rules handed to the
// chart-extension layouts.
#include <algorithm>
#include <cstdint>
#include <variant>

#include "chart/chart_draw.hpp"

namespace vantrel::render {
namespace {

// Cycles of six accents after the first shade, tint, then step the
// luminance down in five steps of 12%.
constexpr unsigned ACCENT_COUNT = 6;
// 60000 shade and 60000 tint are DrawingML thousandths of a percent, i.e. 60 %.
constexpr std::int32_t VARIATION_SHADE = 60000;
constexpr std::int32_t VARIATION_TINT = 60000;
constexpr std::int32_t LUM_MOD_STEP = 12000;
constexpr std::string_view MONOCHROME_PREFIX = "monochrome";

model::PackedColor resolved_scheme(const model::StyleContext& style, model::SchemeColor slot) {
  return model::resolve_color(style, model::scheme_color(slot), std::nullopt);
}

}  // namespace

// Non-monochrome styles pick accent1 + n mod 6 and vary by n / 6. Example: n = 8 gives accent3
// shaded; n = 20 gives accent3 with lumMod 100000 − 3 · 12000 = 64000. Monochrome styles always
// use accent1 and vary by n itself.
model::PackedColor series_color(const model::StyleContext& style, const model::Chart& chart, unsigned n) {
  const bool monochrome = chart.color_style.starts_with(MONOCHROME_PREFIX);
  // Relies on accent1 to accent6 being consecutive SchemeColor values.
  const auto accent = static_cast<std::uint8_t>(static_cast<unsigned>(model::SchemeColor::accent1) +
                                                (monochrome ? 0 : n % ACCENT_COUNT));
  const model::PackedColor base = resolved_scheme(style, static_cast<model::SchemeColor>(accent));
  const unsigned v = monochrome ? n : n / ACCENT_COUNT;
  using Kind = model::ColorTransformKind;
  switch (v) {
    case 0:
      return base;
    case 1:
      return model::apply_color_transforms(base, {{Kind::shade, VARIATION_SHADE}});
    case 2:
      return model::apply_color_transforms(base, {{Kind::tint, VARIATION_TINT}});
    default:
      // Only v mod 5 steps the luminance, so v = 5 gives lumMod 100000 and v = 8 gives 64000
      // again.
      return model::apply_color_transforms(
          base, {{Kind::lumMod, 100000 - static_cast<std::int32_t>(v % 5) * LUM_MOD_STEP}});
  }
}

// Slot i holds the first data point whose index is i. Later duplicates and indexes at or beyond
// count are ignored, and unmatched slots stay null.
std::vector<const model::ChartDataPoint*> first_points_by_index(const model::ChartSeries& series, std::size_t count) {
  std::vector<const model::ChartDataPoint*> points(count, nullptr);
  for (const model::ChartDataPoint& point : series.data_points)
    if (point.point_index < points.size() && points[point.point_index] == nullptr) points[point.point_index] = &point;
  return points;
}

// A data point's solid fill wins. Otherwise the wedge takes the series colour of its index, capped
// at UINT32_MAX before narrowing.
model::PackedColor wedge_color(const model::StyleContext& style, const model::Chart& chart,
                               const model::ChartDataPoint* point, std::size_t index) {
  if (point != nullptr)
    if (const auto* solid = std::get_if<model::SolidFill>(&point->fill))
      return model::resolve_color(style, solid->color, std::nullopt);
  return series_color(style, chart, static_cast<unsigned>(std::min<std::size_t>(index, UINT32_MAX)));
}

// Absent fill gives the default colour, NoFill gives an empty swatch, solid and pattern fills
// resolve their colours, and any other fill kind falls back to the default.
ChartSwatch chart_fill_swatch(const model::StyleContext& style, const std::optional<model::Fill>& fill,
                              model::PackedColor default_color) {
  if (!fill) return swatch::Solid{default_color};
  if (std::holds_alternative<model::NoFill>(*fill)) return swatch::NoFill{};
  if (const auto* solid = std::get_if<model::SolidFill>(&*fill))
    return swatch::Solid{model::resolve_color(style, solid->color, std::nullopt)};
  if (const auto* pattern = std::get_if<model::PatternFill>(&*fill))
    return swatch::Pattern{pattern->preset, model::resolve_color(style, pattern->foreground, std::nullopt),
                           model::resolve_color(style, pattern->background, std::nullopt)};
  return swatch::Solid{default_color};
}

// Holds pointers only, so style and chart must outlive the returned source.
ChartColorSource series_color_source(const model::StyleContext& style, const model::Chart& chart) {
  return SeriesColorSource{&style, &chart};
}

ChartColorSource fixed_color_source(model::PackedColor color) { return FixedColorSource{color}; }

// A series source recomputes series_color for each n. A fixed source returns its one colour
// whatever n is.
model::PackedColor source_color(const ChartColorSource& source, unsigned n) {
  if (const auto* series = std::get_if<SeriesColorSource>(&source))
    return series_color(*series->style, *series->chart, n);
  return std::get<FixedColorSource>(source).color;
}

}  // namespace vantrel::render
