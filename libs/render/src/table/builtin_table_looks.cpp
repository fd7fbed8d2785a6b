// The built-in table looks named by a style id's text: the family before the
// first "-" and the colour token after the last one ("medium2-accent3").
#include <cstdint>
#include <string_view>

#include "table/table_cell_style.hpp"

namespace vantrel::render {
namespace {

// An id with no "-", or one ending in "-", falls back to this token.
constexpr std::string_view DEFAULT_COLOR_TOKEN = "accent1";
// Tint and shade amounts in 1/1000 percent.
constexpr std::int32_t LIGHT_TINT = 20000;
constexpr std::int32_t BANDED_TINT = 40000;
constexpr std::int32_t BANDED_SHADE = 60000;
constexpr std::int32_t PLAIN_SHADE = 75000;
// Border widths used by the looks below.
constexpr double THIN_LINE = 0.75;
constexpr double LINE = 1.0;

// Any token not listed, "accent1" included, maps to accent1.
model::SchemeColor token_slot(std::string_view token) {
  if (token == "tx1") return model::SchemeColor::tx1;
  if (token == "accent2") return model::SchemeColor::accent2;
  if (token == "accent3") return model::SchemeColor::accent3;
  if (token == "accent4") return model::SchemeColor::accent4;
  if (token == "accent5") return model::SchemeColor::accent5;
  if (token == "accent6") return model::SchemeColor::accent6;
  return model::SchemeColor::accent1;
}

// Resolves the slot with no style colour override.
model::PackedColor scheme(const model::StyleContext& style, model::SchemeColor slot) {
  return model::resolve_color(style, model::scheme_color(slot), std::nullopt);
}

model::PackedColor transformed(model::PackedColor color, model::ColorTransformKind kind, std::int32_t value) {
  return model::apply_color_transforms(color, {model::ColorTransform{kind, value}});
}

model::PackedColor tint(model::PackedColor color, std::int32_t value) {
  return transformed(color, model::ColorTransformKind::tint, value);
}

model::PackedColor shade(model::PackedColor color, std::int32_t value) {
  return transformed(color, model::ColorTransformKind::shade, value);
}

}  // namespace

TableCellStyle builtin_table_cell_style(const model::StyleContext& style, const model::Table& table,
                                        std::size_t row, std::size_t column) {
  const std::string_view id = table.style_id;
  // With no "-", the family is the whole id. For example, "grid" gives family "grid" and token
  // "accent1", while "medium2-accent3" gives "medium2" and "accent3".
  const std::string_view family = id.substr(0, id.find('-'));
  const std::size_t last_dash = id.rfind('-');
  std::string_view token = last_dash == std::string_view::npos ? std::string_view{} : id.substr(last_dash + 1);
  if (token.empty()) token = DEFAULT_COLOR_TOKEN;

  const model::PackedColor a = scheme(style, token_slot(token));
  const model::PackedColor t = scheme(style, model::SchemeColor::tx1);
  const model::PackedColor dark = scheme(style, model::SchemeColor::dk1);
  const model::PackedColor light = scheme(style, model::SchemeColor::lt1);
  // Picks dk1 or lt1, whichever contrasts more with the fill; a tie goes to dk1.
  const auto contrast = [&](model::PackedColor fill) {
    return model::contrast_ratio(dark, fill) >= model::contrast_ratio(light, fill) ? dark : light;
  };

  const std::size_t nrows = table.rows.size();
  const std::size_t ncols = table.column_widths.size();
  const bool header = row == 0 && table.first_row;
  // In a one-row table the single row can be both header and total.
  const bool total = table.last_row && row + 1 == nrows;
  const bool first = column == 0 && table.first_col;
  const bool last = table.last_col && column + 1 == ncols;
  // Column banding marks even column indexes counted from column 0, whether or not first_col is
  // set.
  const bool banded_column = table.band_col && column % 2 == 0;
  bool banded = banded_column;
  // Header and total rows keep only column banding. Body rows count from the first row after a
  // header, so with a header row 1 is banded and row 2 is not.
  if (!header && !total && table.band_row) {
    const std::size_t first_row = table.first_row ? 1 : 0;
    const bool even = row >= first_row ? (row - first_row) % 2 == 0 : true;
    banded = even || banded_column;
  }

  TableCellStyle out;
  // The "none" family returns the style with every field unset.
  if (family == "none") return out;
  if (family == "grid") {
    out.general_line = TableBorderStroke{t, THIN_LINE};
  } else if (family == "light1") {
    if (banded) {
      out.fill_color = tint(a, LIGHT_TINT);
      out.text_color = contrast(*out.fill_color);
    }
    out.bold = first || header || total || last;
    if (header) out.general_line = TableBorderStroke{a, LINE};
  } else if (family == "light2") {
    if (header) {
      out.fill_color = a;
      out.text_color = model::OPAQUE_WHITE;
    }
    out.bold = first || header || total;
    out.general_line = TableBorderStroke{a, LINE};
  } else if (family == "medium4") {
    out.fill_color = tint(a, banded || header ? BANDED_TINT : LIGHT_TINT);
    out.text_color = contrast(*out.fill_color);
    out.bold = first || last || header || total;
    out.general_line = TableBorderStroke{a, THIN_LINE};
  } else if (family == "dark1") {
    // Header cells are black and body cells are shaded accent, darker on banded cells.
    out.fill_color = header ? model::OPAQUE_BLACK : shade(a, banded ? BANDED_SHADE : PLAIN_SHADE);
    out.text_color = model::OPAQUE_WHITE;
    out.bold = header || total || first;
    out.general_line = TableBorderStroke{model::OPAQUE_WHITE, LINE};
  } else {
    const bool emphasised = first || header || total || last;
    out.fill_color = emphasised ? a : tint(a, banded ? BANDED_TINT : LIGHT_TINT);
    out.text_color = emphasised ? model::OPAQUE_WHITE : contrast(*out.fill_color);
    out.bold = emphasised;
    out.general_line = TableBorderStroke{model::OPAQUE_WHITE, LINE};
  }
  return out;
}

}  // namespace vantrel::render
