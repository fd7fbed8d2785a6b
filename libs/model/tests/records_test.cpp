/*
 * Checks the model's record helpers: the merges where the child's fields win, dash pattern
 * expansion, list-style levels, conversion between plain text and text bodies, keyword parsers,
 * shape and table constructors, the built-in theme, shape walks with a depth limit, and the id
 * high-water mark. Each test builds small values directly or through the testsupport builders
 * `group_shape` and `shape_with_id`, calls one helper, and checks the resulting fields. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/model/theme.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::model {
namespace {

using testsupport::group_shape;
using testsupport::shape_with_id;

// A child field that is set survives the merge, and every unset field is copied from the parent.
// Here `width_only` keeps its width of 1.5 and takes fill, dash, both line ends and the Round cap
// from `parent`.
TEST(MergeLineProperties, ChildWinsFieldByField) {
  Line parent;
  parent.fill = SolidFill{rgb_color(OPAQUE_WHITE)};
  parent.width = 3.0;
  parent.dash = PresetDash{"dash"};
  parent.miter_limit = 800000;
  parent.head_end = LineEnd{"triangle", "sm", "lg"};
  parent.tail_end = LineEnd{"oval", "med", "med"};
  parent.cap = LineCap::Round;

  Line width_only;
  width_only.width = 1.5;
  merge_line_properties(width_only, parent);
  EXPECT_EQ(width_only.width, 1.5);
  EXPECT_EQ(width_only.fill, parent.fill);
  EXPECT_EQ(width_only.dash, parent.dash);
  EXPECT_EQ(width_only.head_end, parent.head_end);
  EXPECT_EQ(width_only.tail_end, parent.tail_end);
  EXPECT_EQ(width_only.cap, LineCap::Round);

  // The child's custom dash, NoFill and Miter join survive even though the parent sets a preset
  // dash and a solid fill. The unset miter limit comes across from the parent as 800000.
  Line custom;
  custom.dash = CustomDash{{{2.0, 1.0}}};
  custom.fill = NoFill{};
  custom.join = LineJoin::Miter;
  merge_line_properties(custom, parent);
  EXPECT_EQ(custom.dash, (LineDash{CustomDash{{{2.0, 1.0}}}}));
  EXPECT_EQ(custom.fill, Fill{NoFill{}});
  EXPECT_EQ(custom.join, LineJoin::Miter);
  EXPECT_EQ(custom.miter_limit, 800000u);

  // Only whether the dash is set matters, not its kind, so a preset child dash is kept over a
  // custom parent dash.
  Line preset;
  preset.dash = PresetDash{"sysDot"};
  Line custom_parent;
  custom_parent.dash = CustomDash{{{5.0, 5.0}}};
  merge_line_properties(preset, custom_parent);
  EXPECT_EQ(preset.dash, LineDash{PresetDash{"sysDot"}});
}

// The cases show that presets expand to fixed number lists, for example "dot" to {1, 3}. Names are
// case-sensitive, so "Dash" gives an empty list, just like "solid". Custom dashes flatten their
// pairs in order, and an empty custom dash gives nothing.
TEST(DashPattern, PresetsAndCustomPairs) {
  struct Case {
    LineDash dash;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {PresetDash{"dot"}, {1, 3}},
      {PresetDash{"lgDashDotDot"}, {8, 3, 1, 3, 1, 3}},
      {PresetDash{"sysDashDotDot"}, {3, 1, 1, 1, 1, 1}},
      {PresetDash{"sysDashDot"}, {3, 1, 1, 1}},
      {PresetDash{"solid"}, {}},
      {PresetDash{"Dash"}, {}},
      {CustomDash{{{1.0, 1.0}, {4.0, 0.5}}}, {1, 1, 4, 0.5}},
      {CustomDash{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(dash_pattern(c.dash), c.expected);
}

// The warp preset and its adjust values move as one unit. The child has adjust values {1, 2} but
// no preset, so both are replaced by the parent's "textArchUp" and {5}. Anchor stays the child's
// own, and autofit is filled from the parent.
TEST(MergeBodyProperties, WarpGoesAsOneAndFieldsFillFromParent) {
  BodyProperties parent;
  parent.warp_preset = "textArchUp";
  parent.warp_adjust = {5.0};
  parent.anchor = TextAnchor::b;
  parent.autofit = NormalAutofit{0.5, 0.1};
  BodyProperties child;
  child.warp_adjust = {1.0, 2.0};
  child.anchor = TextAnchor::t;
  merge_body_properties(child, parent);
  EXPECT_EQ(child.warp_preset, "textArchUp");
  EXPECT_EQ(child.warp_adjust, std::vector<double>{5.0});
  EXPECT_EQ(child.anchor, TextAnchor::t);
  EXPECT_EQ(child.autofit, (Autofit{NormalAutofit{0.5, 0.1}}));

  // A child that names its own preset keeps its own adjust values, so the parent's {5} does not
  // replace {7}.
  BodyProperties own;
  own.warp_preset = "textWave1";
  own.warp_adjust = {7.0};
  merge_body_properties(own, parent);
  EXPECT_EQ(own.warp_preset, "textWave1");
  EXPECT_EQ(own.warp_adjust, std::vector<double>{7.0});
}

// The bullet font and the "bullet font follows text" marker exclude each other during the merge. A
// child holding either one blocks the parent's other setting.
TEST(MergeParagraphProperties, BulletSettingsThatFollowText) {
  ParagraphProperties font_parent;
  font_parent.bullet_font = "Wingdings";
  ParagraphProperties follow_parent;
  follow_parent.bullet_font_follows_text = true;

  struct Case {
    const char* what;
    ParagraphProperties child;
    const ParagraphProperties* parent;
    std::optional<std::string> font;
    bool follows;
  };
  ParagraphProperties follows_child;
  follows_child.bullet_font_follows_text = true;
  ParagraphProperties explicit_child;
  explicit_child.bullet_font = "Symbol";
  explicit_child.bullet_font_follows_text = true;
  // Case 1: the child's marker stops the parent's font from coming in. Cases 2 and 3: an empty
  // child takes whichever one the parent has. Case 4: a child holding both ends with its font kept
  // and its marker cleared.
  const Case cases[] = {
      {"child follows, parent names a font", follows_child, &font_parent, std::nullopt, true},
      {"child empty takes the parent's font", {}, &font_parent, "Wingdings", false},
      {"child empty takes the parent's marker", {}, &follow_parent, std::nullopt, true},
      {"explicit value clears the marker", explicit_child, &follow_parent, "Symbol", false},
  };
  // Each case is copied first, because the merge writes into its first argument.
  for (const Case& c : cases) {
    ParagraphProperties child = c.child;
    merge_paragraph_properties(child, *c.parent);
    EXPECT_EQ(child.bullet_font, c.font) << c.what;
    EXPECT_EQ(child.bullet_font_follows_text, c.follows) << c.what;
  }

  // The child's `bullet_color_follows_text` blocks the parent's bullet colour. An empty
  // `tab_stops` vector still counts as set and is inherited. `default_run` is not merged here, so
  // the parent's size 30 does not appear on the child.
  ParagraphProperties parent;
  parent.bullet = CharBullet{"-"};
  parent.tab_stops = std::vector<TabStop>{};
  parent.bullet_color = rgb_color(OPAQUE_WHITE);
  parent.default_run.size = 30.0;
  ParagraphProperties child;
  child.bullet_color_follows_text = true;
  merge_paragraph_properties(child, parent);
  EXPECT_EQ(child.bullet, Bullet{CharBullet{"-"}});
  EXPECT_TRUE(child.tab_stops.has_value());
  EXPECT_EQ(child.bullet_color, std::nullopt);
  EXPECT_EQ(child.default_run.size, std::nullopt);
}

// Sub-records such as fill, outer shadow and click hyperlink are compared whole. The child's
// NoFill wins, and the unset shadow and hyperlink are copied entire from the parent.
TEST(MergeRunProperties, SubRecordsAreTakenWhole) {
  RunProperties parent;
  parent.size = 20.0;
  parent.fill = SolidFill{rgb_color(OPAQUE_WHITE)};
  parent.outer_shadow = Shadow{};
  parent.hyperlink_click = HyperlinkAction{"tip", hyperlink::NextSlide{}, std::nullopt, false, false};
  RunProperties child;
  child.fill = NoFill{};
  child.bold = true;
  merge_run_properties(child, parent);
  EXPECT_EQ(child.fill, Fill{NoFill{}});
  EXPECT_EQ(child.size, 20.0);
  EXPECT_EQ(child.bold, true);
  EXPECT_EQ(child.outer_shadow, parent.outer_shadow);
  EXPECT_EQ(child.hyperlink_click, parent.hyperlink_click);
}

// Setting level 2 grows `levels` to three entries, and the slots below it stay empty. Asking for
// level 12 caps the list at nine entries, and the value lands in slot 8 while slot 7 stays empty.
// A lookup beyond the end, such as 200, returns nullptr.
TEST(ListStyle, SetLevelExtendsAndCaps) {
  ListStyle list;
  ParagraphProperties properties;
  properties.align = TextAlign::r;
  set_list_style_level(list, 2, properties);
  ASSERT_EQ(list.levels.size(), 3u);
  EXPECT_FALSE(list.levels[0].has_value());
  EXPECT_FALSE(list.levels[1].has_value());
  EXPECT_EQ(list.levels[2]->align, TextAlign::r);
  set_list_style_level(list, 12, properties);
  EXPECT_EQ(list.levels.size(), 9u);
  EXPECT_NE(list_style_level(list, 8), nullptr);
  EXPECT_EQ(list_style_level(list, 7), nullptr);
  EXPECT_EQ(list_style_level(list, 200), nullptr);
}

// "\r\n", a lone "\r" and "\n" each end a paragraph, so "a\r\nb\rc" gives three paragraphs. Empty
// input still gives one paragraph with no runs. A trailing newline adds an empty last paragraph.
// Text becomes runs of kind `run_kind::Run`.
TEST(PlainText, BodiesFromTextAndTextFromBodies) {
  TextBody three = text_body_from_plain_text("a\r\nb\rc");
  EXPECT_EQ(paragraph_plain_texts(three.paragraphs), (std::vector<std::string>{"a", "b", "c"}));
  TextBody empty = text_body_from_plain_text("");
  ASSERT_EQ(empty.paragraphs.size(), 1u);
  EXPECT_TRUE(empty.paragraphs[0].runs.empty());
  TextBody trailing = text_body_from_plain_text("a\n");
  ASSERT_EQ(trailing.paragraphs.size(), 2u);
  EXPECT_TRUE(trailing.paragraphs[1].runs.empty());
  EXPECT_EQ(trailing.paragraphs[0].runs[0].text, "a");
  EXPECT_TRUE(std::holds_alternative<run_kind::Run>(trailing.paragraphs[0].runs[0].kind));

  // `join_lines` writes a break run as "\v", includes the text of a field run ("y"), and joins
  // paragraphs with "\n". The result here is "x\vy\nz".
  TextBody body;
  Paragraph first = plain_paragraph("x");
  first.runs.push_back(TextRun{{}, run_kind::Break{}, ""});
  first.runs.push_back(TextRun{{}, run_kind::Field{"slidenum"}, "y"});
  body.paragraphs = {first, plain_paragraph("z")};
  EXPECT_EQ(join_lines(body), "x\vy\nz");
  EXPECT_FALSE(paragraphs_are_empty(body));

  // Paragraphs whose text is empty count as empty, and so does a body with no paragraphs at all. A
  // paragraph holding only a break run counts as content.
  TextBody blank;
  blank.paragraphs = {plain_paragraph(""), plain_paragraph(""), plain_paragraph("")};
  EXPECT_TRUE(paragraphs_are_empty(blank));
  EXPECT_TRUE(paragraphs_are_empty(TextBody{}));
  TextBody only_break;
  only_break.paragraphs.push_back(Paragraph{{}, {}, {TextRun{{}, run_kind::Break{}, ""}}, 0});
  EXPECT_FALSE(paragraphs_are_empty(only_break));
}

// An unknown or differently cased name such as "Title", and the empty string, all fall back to
// `body`. The numeric casts pin the enum positions that the parser returns.
TEST(KeywordMaps, PlaceholderLayoutAlignAndVertical) {
  EXPECT_EQ(parse_placeholder_type("body"), PlaceholderType::body);
  EXPECT_EQ(parse_placeholder_type("Title"), PlaceholderType::body);
  EXPECT_EQ(parse_placeholder_type(""), PlaceholderType::body);
  EXPECT_EQ(static_cast<int>(parse_placeholder_type("dt")), 11);
  EXPECT_EQ(static_cast<int>(parse_placeholder_type("sldImg")), 15);
  EXPECT_EQ(parse_placeholder_type("ctrTitle"), PlaceholderType::ctrTitle);

  // Pairs of names map to one layout value ("obj" and "tx", "twoObj" and "twoColTx"). Any unknown
  // name, including "chart" and "", gives `cust`.
  EXPECT_EQ(static_cast<int>(parse_layout_type("obj")), 1);
  EXPECT_EQ(static_cast<int>(parse_layout_type("tx")), 1);
  EXPECT_EQ(static_cast<int>(parse_layout_type("twoObj")), 3);
  EXPECT_EQ(static_cast<int>(parse_layout_type("twoColTx")), 3);
  EXPECT_EQ(static_cast<int>(parse_layout_type("vertTitleAndTx")), 10);
  for (const char* custom : {"cust", "chart", ""})
    EXPECT_EQ(parse_layout_type(custom), SlideLayoutType::cust) << custom;

  // "thaiDist" is folded into `just`, while "justLow" keeps its own value. Parsing is
  // case-sensitive, so "Ctr" and the unknown "vertical" give nullopt.
  EXPECT_EQ(parse_text_align("thaiDist"), TextAlign::just);
  EXPECT_EQ(parse_text_align("just"), TextAlign::just);
  EXPECT_EQ(parse_text_align("justLow"), TextAlign::justLow);
  EXPECT_EQ(parse_text_align("Ctr"), std::nullopt);
  EXPECT_EQ(parse_text_vertical("eaVert"), TextVertical::eaVert);
  EXPECT_EQ(static_cast<int>(*parse_text_vertical("wordArtVertRtl")), 6);
  EXPECT_EQ(parse_text_vertical("vertical"), std::nullopt);
}

// A blank shape is a plain "rect" preset with no text, placeholder, fill or transform.
TEST(ShapeConstructors, BlankTableShapeAndCells) {
  Shape blank = blank_shape();
  EXPECT_EQ(blank.geometry, (Geometry{PresetGeometry{"rect", {}}}));
  EXPECT_TRUE(std::holds_alternative<shape_kind::Plain>(blank.kind));
  EXPECT_FALSE(blank.text || blank.placeholder || blank.fill || blank.transform);

  // `table_shape` keeps the given text and starts an empty table with style "medium2-accent1",
  // first row and banded rows on, and every other flag off.
  TextBody text = text_body_from_plain_text("cell");
  Shape carrier = table_shape(text);
  EXPECT_EQ(carrier.text, text);
  const auto& table = std::get<shape_kind::Table>(carrier.kind).table;
  EXPECT_EQ(table.style_id, "medium2-accent1");
  EXPECT_TRUE(table.first_row && table.band_row);
  EXPECT_FALSE(table.first_col || table.last_row || table.last_col || table.band_col);
  EXPECT_TRUE(table.rows.empty() && table.column_widths.empty());

  // Two separate calls for the empty text share one text body, which `shares_with` checks. The
  // size bound keeps `TableCell` within 64 bytes.
  TableCell cell = table_cell_from_text("");
  EXPECT_EQ(*cell.text, text_body_from_plain_text(""));
  EXPECT_TRUE(cell.text.shares_with(table_cell_from_text("").text));
  EXPECT_EQ(cell.grid_span, 1u);
  EXPECT_EQ(cell.row_span, 1u);
  EXPECT_EQ(*cell.properties, TableCellProperties{});
  EXPECT_LE(sizeof(TableCell), 64u);

  // A preset geometry always counts, even with no name. A custom geometry counts only once it has
  // at least one path.
  EXPECT_TRUE(has_geometry(PresetGeometry{}));
  EXPECT_FALSE(has_geometry(CustomGeometry{}));
  EXPECT_TRUE(has_geometry(CustomGeometry{{GeometryPath{}}}));
}

// Pins the built-in theme: scheme names, selected colour slots, major and minor latin fonts, empty
// east-asian and script fonts on the minor side, and no kept XML.
TEST(DefaultTheme, ColoursFontsAndFormatScheme) {
  Theme theme = default_theme();
  EXPECT_EQ(theme.name, "Vantrel");
  EXPECT_EQ(theme.color_scheme.name, "Vantrel");
  EXPECT_EQ(theme.font_scheme.name, "Vantrel");
  EXPECT_EQ(theme.format_scheme.name, "Vantrel");
  EXPECT_EQ(theme.color_scheme.colors[static_cast<int>(SchemeColor::accent1)], 0xFFD86F2Eu);
  EXPECT_EQ(theme.color_scheme.colors[static_cast<int>(SchemeColor::dk2)], pack_rgba(0x1E, 0x2B, 0x3C, 0xFF));
  EXPECT_EQ(theme.color_scheme.colors[static_cast<int>(SchemeColor::folHlink)],
            pack_rgba(0x7A, 0x5B, 0xA6, 0xFF));
  EXPECT_EQ(theme.font_scheme.major.latin, "Inter");
  EXPECT_EQ(theme.font_scheme.minor.latin, "Inter");
  EXPECT_TRUE(theme.font_scheme.minor.east_asian.empty() && theme.font_scheme.minor.script_fonts.empty());
  EXPECT_FALSE(theme.kept_xml);

  const FormatScheme& format = theme.format_scheme;
  // Each style list in the format scheme holds exactly three entries. The ASSERTs stop the test
  // before any indexing below could go out of range.
  ASSERT_EQ(format.fill_styles.size(), 3u);
  ASSERT_EQ(format.line_styles.size(), 3u);
  ASSERT_EQ(format.effect_styles.size(), 3u);
  ASSERT_EQ(format.background_fill_styles.size(), 3u);
  EXPECT_EQ(format.fill_styles[0], Fill{SolidFill{scheme_color(SchemeColor::phClr)}});
  // The third fill style must be a gradient, otherwise `std::get` throws. It has two stops, and
  // the first stop's lumMod and satMod transforms are pinned in order.
  const auto& gradient = std::get<GradientFill>(format.fill_styles[2]);
  ASSERT_EQ(gradient.stops.size(), 2u);
  EXPECT_EQ(gradient.stops[0].color.transforms,
            (std::vector<ColorTransform>{{ColorTransformKind::lumMod, 105000},
                                         {ColorTransformKind::satMod, 103000}}));
  EXPECT_EQ(gradient.stops[1].position, 1.0);
  EXPECT_EQ(gradient.shading, (GradientShading{LinearShade{90.0, false}}));
  EXPECT_EQ(format.line_styles[0].width, 0.75);
  EXPECT_EQ(format.line_styles[2].width, 1.5);
  EXPECT_EQ(format.line_styles[1].fill, Fill{SolidFill{scheme_color(SchemeColor::phClr)}});
  EXPECT_FALSE(format.line_styles[1].dash);
  EXPECT_EQ(format.effect_styles[0], EffectList{});
  const Shadow& shadow = *format.effect_styles[2].outer_shadow;
  EXPECT_EQ(shadow.blur_radius, 6.0);
  EXPECT_EQ(shadow.distance, 3.0);
  EXPECT_EQ(shadow.direction, 90.0);
  EXPECT_EQ(shadow.alignment, "t");
  EXPECT_FALSE(shadow.rot_with_shape);
  // Applying the shadow colour's transforms to opaque black must give exactly 0x66000000.
  EXPECT_EQ(apply_color_transforms(OPAQUE_BLACK, shadow.color.transforms), 0x66000000u);
  EXPECT_EQ(format.background_fill_styles[1],
            Fill{SolidFill{scheme_color(SchemeColor::phClr, {{ColorTransformKind::tint, 95000},
                                                            {ColorTransformKind::satMod, 170000}})}});

  // Every slot except the first holds text that is not hex. Such a slot parses to opaque black,
  // while "1E2B3C" parses to that colour with full alpha.
  std::array<std::string_view, SCHEME_COLOR_SLOTS> texts{};
  texts.fill("zz");
  texts[0] = "1E2B3C";
  auto parsed = parse_scheme_hex_colors(texts);
  EXPECT_EQ(parsed[0], pack_rgba(0x1E, 0x2B, 0x3C, 0xFF));
  EXPECT_EQ(parsed[1], OPAQUE_BLACK);
}

// A chain of groups `levels` deep; the shape at depth d has id d + 1.
Shape nested_groups(unsigned levels) {
  // The leaf gets id `levels + 1`, and the loop wraps it from the inside out with group ids
  // `levels` down to 1. For 70 levels, the outer group is id 1 and the leaf is 71 at depth 70.
  Shape innermost = shape_with_id(levels + 1);
  for (unsigned d = levels; d-- > 0;) innermost = group_shape(d + 1, {std::move(innermost)});
  return innermost;
}

// The groups with ids 1 to 70 sit at depths 0 to 69. Id 65 (depth 64) is still found, but 66
// (depth 65) and the leaf 71 are not. `visit_shapes` reaches depths 0 through 64, which is 65
// shapes.
TEST(ShapeWalks, DeepGroupsStopBelowSixtyFourLevels) {
  std::vector<Shape> shapes{nested_groups(70)};
  EXPECT_NE(find_shape_by_id(shapes, 65, 0), nullptr);
  EXPECT_EQ(find_shape_by_id(shapes, 66, 0), nullptr);
  EXPECT_EQ(find_shape_by_id(shapes, 71, 0), nullptr);
  unsigned deepest = 0;
  std::size_t visited = 0;
  visit_shapes(shapes, 0, [&](const Shape&, unsigned depth) {
    deepest = std::max(deepest, depth);
    ++visited;
  });
  EXPECT_EQ(deepest, 64u);
  EXPECT_EQ(visited, 65u);

  // The mutable lookup returns a pointer into `shapes`. The rename is therefore seen by the const
  // lookup afterwards.
  Shape* mutable_found = find_shape_by_id_mut(shapes, 30, 0);
  ASSERT_NE(mutable_found, nullptr);
  mutable_found->name = "found";
  EXPECT_EQ(find_shape_by_id(shapes, 30, 0)->name, "found");
}

// The walk is pre-order: a group, then its children, then the next sibling. Id 7 inside the group
// is therefore found before the top-level id 7, and the visit order is 1, 7, 7. An empty list
// gives nullptr.
TEST(ShapeWalks, FirstMatchInPreOrderWins) {
  std::vector<Shape> shapes{group_shape(1, {shape_with_id(7, "inside")}), shape_with_id(7, "after")};
  EXPECT_EQ(find_shape_by_id(shapes, 7, 0)->name, "inside");
  EXPECT_EQ(find_shape_by_id({}, 7, 0), nullptr);
  std::vector<std::uint32_t> order;
  visit_shapes(shapes, 0, [&](const Shape& shape, unsigned) { order.push_back(shape.id); });
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 7, 7}));
}

// The result is the largest of the current `last_used_id`, slide ids and media ids; here max(3, 5,
// 9) is 9.
TEST(UpdateLastUsedId, TakesTheLargestUnsignedId) {
  Presentation presentation;
  presentation.last_used_id = 3;
  auto slide = std::make_shared<Slide>();
  slide->id = 5;
  presentation.slides.push_back(slide);
  presentation.media.push_back(MediaItem{9, "a.png", "image/png", nullptr, std::nullopt});
  update_last_used_id(presentation);
  EXPECT_EQ(presentation.last_used_id, 9u);

  // Master ids and shapes nested in groups on a master's layouts also count. The largest 32-bit id
  // is kept without wrapping.
  auto master = std::make_shared<SlideMaster>();
  master->id = 10;
  master->layouts.push_back(SlideLayout{});
  master->layouts[0].shapes.push_back(group_shape(11, {shape_with_id(4294967295u)}));
  presentation.masters.push_back(master);
  update_last_used_id(presentation);
  EXPECT_EQ(presentation.last_used_id, 4294967295u);

  // Shapes on the notes master and the handout master's own id count as well. Of 300 and 400 the
  // result is 400.
  Presentation notes_only;
  notes_only.last_used_id = 0;
  auto notes = std::make_shared<SlideMaster>();
  notes->shapes.push_back(shape_with_id(300));
  notes_only.notes_master = notes;
  auto handout = std::make_shared<SlideMaster>();
  handout->id = 400;
  notes_only.handout_master = handout;
  update_last_used_id(notes_only);
  EXPECT_EQ(notes_only.last_used_id, 400u);
}

}  // namespace
}  // namespace vantrel::model
