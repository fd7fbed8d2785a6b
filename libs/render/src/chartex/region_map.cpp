// Region maps, shown without a map: each named region is a tile in a grid,
// coloured on a scale from a light tint of the base colour (smallest value)
// to the base colour (largest), with the colour scale and a note below.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chartex/chartex.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// The light end of the scale: the base colour this far towards white.
constexpr double LIGHT_FRACTION = 0.85;
// The note's colour: the text colour this far towards white.
constexpr double NOTE_LIGHTEN = 0.4;
// Grey of a region without a value.
constexpr std::uint8_t NO_VALUE_GREY = 217;
// Room below the tiles, in text sizes: the note line, then the scale.
constexpr double NOTE_HEIGHT = 1.4;
constexpr double SCALE_ROOM = 2.6;
constexpr double SCALE_GAP = 0.6;
constexpr double SCALE_HEIGHT = 0.8;
// The scale bar's half length: half of half the width, at most 24 text sizes.
constexpr double SCALE_MAX_HALF = 24;
constexpr int SCALE_STEPS = 48;
// Each scale step reaches this far into the next, points.
constexpr double SCALE_STEP_OVERLAP = 0.5;
// Box of an end value beside the scale, in text sizes.
constexpr double SCALE_TEXT_GAP = 0.4;
constexpr double SCALE_TEXT_WIDTH = 8;
constexpr double SCALE_TEXT_MARGIN = 0.2;
// A tile is its cell shrunk by this much on every side, points.
constexpr double TILE_INSET = 1.5;
// Tile labels: inset, smallest box and size, in text sizes.
constexpr double LABEL_INSET = 0.25;
constexpr double LABEL_MIN_HEIGHT = 0.8;
constexpr double LABEL_SIZE = 0.9;
// A tile whose value lies above this fraction of the range gets a white label.
constexpr double WHITE_LABEL_FRACTION = 0.55;
constexpr double NOTE_SIZE = 0.85;
constexpr std::string_view NOTE = "Map preview unavailable: regions shown as tiles";

// The scale's colour at fraction f (0 light, 1 base), opaque; a fraction
// that is not a number reads as 0.
model::PackedColor scale_color(model::PackedColor light, model::PackedColor base, double f) {
  f = std::fmin(std::fmax(f, 0.0), 1.0);
  const model::Rgba8 l = model::unpack_rgba(light);
  const model::Rgba8 b = model::unpack_rgba(base);
  auto mix = [f](std::uint8_t from, std::uint8_t to) { return round_channel(from + f * (to - from)); };
  return model::pack_rgba(mix(l.r, b.r), mix(l.g, b.g), mix(l.b, b.b), 255);
}

struct ValueRange {
  double min = std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::lowest();
  double span() const { return max > min ? max - min : 1.0; }
  bool any() const { return max >= min; }
};

ValueRange item_range(const std::vector<ChartexLabelItem>& items) {
  ValueRange range;
  for (const ChartexLabelItem& item : items) {
    if (!item.value || std::isnan(*item.value)) continue;
    range.min = std::fmin(range.min, *item.value);
    range.max = std::fmax(range.max, *item.value);
  }
  return range;
}

struct Palette {
  model::PackedColor base;
  model::PackedColor light;
  ValueRange range;
};

// The grid of tiles over `area`, row-major; false once the budget is spent.
bool draw_tiles(ChartDrawContext& chart, const std::vector<ChartexLabelItem>& items, const core::Rect& area,
                const Palette& palette, bool show_values, const std::string& code) {
  const double w = area.width();
  const double g = area.height();
  const double s = chart.text_size;
  const std::size_t k = items.size();
  std::size_t columns = core::saturating_cast<std::size_t>(
      std::ceil(std::sqrt(static_cast<double>(k) * (w / std::fmax(g, 1.0)) * 0.5)));
  columns = std::clamp<std::size_t>(columns, 1, k);
  const std::size_t rows = (k + columns - 1) / columns;
  const double tile_w = w / static_cast<double>(columns);
  const double tile_h = g / static_cast<double>(rows);
  for (std::size_t j = 0; j < k; ++j) {
    if (!charge_chart_marks(chart, 1)) return false;
    const ChartexLabelItem& item = items[j];
    const double col = static_cast<double>(j % columns);
    const double row = static_cast<double>(j / columns);
    const core::Rect tile{area.x0 + col * tile_w + TILE_INSET, area.y0 + row * tile_h + TILE_INSET,
                          area.x0 + (col + 1) * tile_w - TILE_INSET, area.y0 + (row + 1) * tile_h - TILE_INSET};
    const double fraction = item.value ? (*item.value - palette.range.min) / palette.range.span() : 0.0;
    const model::PackedColor fill = item.value ? scale_color(palette.light, palette.base, fraction)
                                               : model::pack_rgba(NO_VALUE_GREY, NO_VALUE_GREY, NO_VALUE_GREY, 255);
    fill_chartex_rect(chart, tile, fill);

    const core::Rect box{tile.x0 + LABEL_INSET * s, tile.y0 + LABEL_INSET * s, tile.x1 - LABEL_INSET * s,
                         tile.y1 - LABEL_INSET * s};
    if (!(box.width() > s && box.height() > LABEL_MIN_HEIGHT * s)) continue;
    std::string text = item.name;
    if (show_values && item.value) text += "\n" + format_chart_number(chart, code, *item.value);
    const bool white = item.value && fraction > WHITE_LABEL_FRACTION;
    draw_chartex_text(chart, text, box,
                      {LABEL_SIZE * s, white ? model::OPAQUE_WHITE : chart.text_color, 1, 1, false});
  }
  return true;
}

// The 48-step scale from the light to the base colour centred under the
// tiles, with the smallest and largest value at its ends.
bool draw_scale(ChartDrawContext& chart, const Palette& palette, double tiles_bottom, const std::string& code) {
  const core::Rect& plot = chart.plot;
  const double s = chart.text_size;
  const double half = 0.5 * std::fmin(0.5 * plot.width(), SCALE_MAX_HALF * s);
  const double centre = (plot.x0 + plot.x1) / 2;
  const double a = centre - half;
  const double b = centre + half;
  const double top = tiles_bottom + SCALE_GAP * s;
  const double bottom = top + SCALE_HEIGHT * s;
  for (int m = 0; m < SCALE_STEPS; ++m) {
    if (!charge_chart_marks(chart, 1)) return false;
    const double from = a + (b - a) * m / SCALE_STEPS;
    const double to = std::fmin(a + (b - a) * (m + 1) / SCALE_STEPS + SCALE_STEP_OVERLAP, b);
    fill_chartex_rect(chart, {from, top, to, bottom},
                      scale_color(palette.light, palette.base, std::fmin(m / (SCALE_STEPS - 1.0), 1.0)));
  }
  const double text_top = top - SCALE_TEXT_MARGIN * s;
  const double text_bottom = bottom + SCALE_TEXT_MARGIN * s;
  draw_chartex_text(chart, format_chart_number(chart, code, palette.range.min),
                    {a - SCALE_TEXT_WIDTH * s, text_top, a - SCALE_TEXT_GAP * s, text_bottom},
                    {s, chart.text_color, 2, 1, false});
  draw_chartex_text(chart, format_chart_number(chart, code, palette.range.max),
                    {b + SCALE_TEXT_GAP * s, text_top, b + SCALE_TEXT_WIDTH * s, text_bottom},
                    {s, chart.text_color, 0, 1, false});
  return true;
}

}  // namespace

std::vector<ChartexLabelItem> collect_chartex_label_items(const std::vector<std::string>& categories,
                                                          const model::ChartSeries& first_series) {
  std::vector<ChartexLabelItem> items;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].empty()) continue;
    std::optional<double> value;
    if (i < first_series.values.size()) value = first_series.values[i];
    items.push_back({categories[i], value});
  }
  return items;
}

void draw_region_map(ChartDrawContext& chart) {
  const model::Chart& data = chart.chart;
  const model::ChartSeries& series = data.series.front();
  const core::Rect& plot = chart.plot;
  const double s = chart.text_size;
  const std::vector<ChartexLabelItem> items = collect_chartex_label_items(data.categories, series);
  const model::PackedColor base = series_color(chart.style, data, 0);
  const Palette palette{base, lighten_color(base, LIGHT_FRACTION), item_range(items)};
  const std::string code = chartex_number_code(data, series);

  const double note_top = plot.y1 - NOTE_HEIGHT * s;
  const double tiles_bottom = std::fmax(plot.y1 - NOTE_HEIGHT * s - SCALE_ROOM * s, plot.y0);
  const core::Rect area{plot.x0, plot.y0, plot.x1, tiles_bottom};
  if (!items.empty() && area.width() * area.height() > 0)
    if (!draw_tiles(chart, items, area, palette, series_shows_values(data, series), code)) return;
  if (palette.range.any())
    if (!draw_scale(chart, palette, tiles_bottom, code)) return;
  draw_chartex_text(chart, NOTE, {plot.x0, note_top, plot.x1, plot.y1},
                    {NOTE_SIZE * s, lighten_color(chart.text_color, NOTE_LIGHTEN), 1, 1, false});
}

}  // namespace vantrel::render
