/*
 * Checks style resolution on presentations made by `build_presentation` from a `SlideSetup`, each
 * with one slide, one layout and one master. A `StyleContext` is taken for the slide, layout or
 * master level through the `first_*_context` helpers. The tests then check colour mapping,
 * placeholder chains, and effective fill, line, effects, background, body, paragraph and run
 * properties, theme fonts and representative colours. `THEME`, a copy of the built-in theme, gives
 * the expected colours and styles. Each case builds a fresh presentation, so cases never see each
 * other's changes.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/inheritance.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::model {
namespace {

using testsupport::build_presentation;
using testsupport::color_map;
using testsupport::first_layout_context;
using testsupport::first_master_context;
using testsupport::first_slide_context;
using testsupport::placeholder_shape;
using testsupport::shape_with_id;
using testsupport::SlideSetup;
using testsupport::solid_rgb;
using testsupport::style_refs;

// Used only to read expected values; the presentations under test get their own theme from the
// builder.
const Theme THEME = default_theme();
PackedColor theme_color(SchemeColor slot) {
  return THEME.color_scheme.colors[static_cast<int>(slot)];
}
const PackedColor RED = pack_rgba(255, 0, 0, 255);

// With an empty map, bg1 and bg2 resolve to lt1 and lt2, and tx1 and tx2 to dk1 and dk2. Map
// entries replace those targets. Unknown values ("lt3") and keys with a prefix ("a:tx1") are
// ignored. The first duplicate key wins. The mapping is applied only once, so tx1→tx2 yields dk2
// even though tx2 is remapped. phClr takes the given placeholder colour, or accent1 when there is
// none.
TEST(ColorResolution, MappedNamesThroughColorMaps) {
  using S = SchemeColor;
  struct Case {
    const char* what;
    ColorMap map;
    SchemeColor color;
    std::optional<PackedColor> placeholder;
    PackedColor expected;
  };
  const ColorMap swapped = color_map({{"bg1", "dk1"}, {"tx1", "lt1"}});
  const Case cases[] = {
      {"empty map bg1", {}, S::bg1, std::nullopt, theme_color(S::lt1)},
      {"empty map tx1", {}, S::tx1, std::nullopt, theme_color(S::dk1)},
      {"empty map bg2", {}, S::bg2, std::nullopt, theme_color(S::lt2)},
      {"empty map tx2", {}, S::tx2, std::nullopt, theme_color(S::dk2)},
      {"swap bg1", swapped, S::bg1, std::nullopt, theme_color(S::dk1)},
      {"swap tx1", swapped, S::tx1, std::nullopt, theme_color(S::lt1)},
      {"swap leaves lt1 the theme's", swapped, S::lt1, std::nullopt, theme_color(S::lt1)},
      {"phClr entry with colour", color_map({{"bg1", "phClr"}}), S::bg1, RED, RED},
      {"phClr entry without colour", color_map({{"bg1", "phClr"}}), S::bg1, std::nullopt,
       theme_color(S::accent1)},
      {"unknown value", color_map({{"bg1", "lt3"}}), S::bg1, std::nullopt, theme_color(S::lt1)},
      {"first duplicate wins", color_map({{"tx1", "accent2"}, {"tx1", "accent3"}}), S::tx1,
       std::nullopt, theme_color(S::accent2)},
      {"prefixed name does not match", color_map({{"a:tx1", "accent2"}}), S::tx1, std::nullopt,
       theme_color(S::dk1)},
      {"mapped name in a value is not mapped again", color_map({{"tx1", "tx2"}, {"tx2", "lt1"}}),
       S::tx1, std::nullopt, theme_color(S::dk2)},
      {"phClr without a map", {}, S::phClr, std::nullopt, theme_color(S::accent1)},
  };
  // The map is set on the master. With no layout map it is the one the slide context uses.
  for (const Case& c : cases) {
    SlideSetup setup;
    setup.master_color_map = c.map;
    Presentation presentation = build_presentation(setup);
    StyleContext context = first_slide_context(presentation);
    EXPECT_EQ(resolve_color(context, scheme_color(c.color), c.placeholder), c.expected) << c.what;
  }
}

// In `resolved_colors`, slot 0 follows the tx1 mapping and slot 1 follows bg1, so this swap puts
// lt1 in slot 0 and dk1 in slot 1, while slot 4 stays accent1. `resolve_color` leaves lt1 as the
// theme's lt1, but `resolve_color_with_map` reads lt1 from the resolved table and gets dk1.
TEST(ColorResolution, WithMapUsesTheMappedSlots) {
  SlideSetup setup;
  setup.master_color_map = color_map({{"bg1", "dk1"}, {"tx1", "lt1"}});
  Presentation presentation = build_presentation(setup);
  StyleContext context = first_slide_context(presentation);
  const ResolvedColorMap& map = context.resolved_colors;
  EXPECT_EQ(map.colors[0], theme_color(SchemeColor::lt1));
  EXPECT_EQ(map.colors[1], theme_color(SchemeColor::dk1));
  EXPECT_EQ(map.colors[4], theme_color(SchemeColor::accent1));
  Color lt1 = scheme_color(SchemeColor::lt1);
  EXPECT_EQ(resolve_color(context, lt1, std::nullopt), theme_color(SchemeColor::lt1));
  EXPECT_EQ(resolve_color_with_map(lt1, map, std::nullopt), theme_color(SchemeColor::dk1));
  EXPECT_EQ(resolve_color_with_map(scheme_color(SchemeColor::phClr), map, RED), RED);
  // An unknown preset name resolves as black, and an alpha transform of 50000 turns that into
  // alpha 128. A system colour resolves to the colour stored with it, here RED.
  Color tinted{PresetColor{"noSuchColour"}, {{ColorTransformKind::alpha, 50000}}};
  EXPECT_EQ(resolve_color(context, tinted, std::nullopt), pack_rgba(0, 0, 0, 128));
  EXPECT_EQ(resolve_color(context, Color{SystemColor{"window", RED}, {}}, std::nullopt), RED);
}

// The slide context points at the master's first layout, at level 0. The layout's colour map
// replaces the master's.
TEST(StyleContextForSlide, LayoutLookupAndColorMapChoice) {
  SlideSetup setup;
  setup.master_color_map = color_map({{"bg1", "lt1"}});
  setup.layout_color_map = color_map({{"bg1", "accent2"}});
  Presentation presentation = build_presentation(setup);
  StyleContext context = first_slide_context(presentation);
  EXPECT_EQ(context.layout, &presentation.masters[0]->layouts[0]);
  EXPECT_EQ(context.level, 0);
  EXPECT_EQ(context.color_map, *setup.layout_color_map);

  // A second master whose layout repeats the id: the first master wins.
  auto second = std::make_shared<SlideMaster>(*presentation.masters[0]);
  presentation.masters.push_back(second);
  EXPECT_EQ(style_context_for_slide(presentation, *presentation.slides[0])->master,
            presentation.masters[0].get());

  // A layout id that is not found falls back to the first master's first layout. The slide's own
  // override still applies, so its tx1 entry puts accent6 in slot 0.
  Slide orphan;
  orphan.layout_id = 999;
  orphan.color_map_override = color_map({{"tx1", "accent6"}});
  StyleContext fallback = *style_context_for_slide(presentation, orphan);
  EXPECT_EQ(fallback.layout, &presentation.masters[0]->layouts[0]);
  EXPECT_EQ(fallback.resolved_colors.colors[0], theme_color(SchemeColor::accent6));

  // A master without layouts still gives a context, with a null layout. A presentation without
  // masters gives no context at all.
  Presentation no_layouts = build_presentation({});
  std::const_pointer_cast<SlideMaster>(no_layouts.masters[0])->layouts.clear();
  EXPECT_EQ(style_context_for_slide(no_layouts, *no_layouts.slides[0])->layout, nullptr);
  Presentation no_masters;
  EXPECT_FALSE(style_context_for_slide(no_masters, Slide{}));

  // A layout context is level 1 and uses the layout's colour map. A master context is level 2 and
  // has no layout.
  StyleContext layout_context = first_layout_context(presentation);
  EXPECT_EQ(layout_context.level, 1);
  EXPECT_EQ(layout_context.color_map, *setup.layout_color_map);
  StyleContext master_context = first_master_context(presentation);
  EXPECT_EQ(master_context.level, 2);
  EXPECT_EQ(master_context.layout, nullptr);
}

// A placeholder of the slide and the names of the layout and master
// placeholders its chain should find (none for null).
struct ChainCase {
  PlaceholderType type;
  std::uint32_t index;
  // Null expects no match. `expect_chain` compares it with "none".
  const char* layout;
  const char* master;
};

// Builds a slide placeholder of the given type and index, runs the chain lookup, and compares the
// names found. The type is streamed as an int so that a failure shows which case broke.
void expect_chain(const StyleContext& slide, const ChainCase& c) {
  const PlaceholderChain chain = placeholder_chain(slide, placeholder_shape(c.type, c.index));
  auto name = [](const Shape* s) { return s ? s->name : std::string("none"); };
  EXPECT_EQ(name(chain.layout_placeholder), c.layout ? c.layout : "none") << static_cast<int>(c.type);
  EXPECT_EQ(name(chain.master_placeholder), c.master ? c.master : "none") << static_cast<int>(c.type);
}

// The layout is searched by index first, among shapes of the same class, then by type, then by
// class. The master is searched by the type that `master_placeholder_type` maps to.
TEST(PlaceholderChain, LayoutByIndexTypeAndClassThenMasterByTypeMap) {
  using T = PlaceholderType;
  SlideSetup setup;
  setup.layout_shapes = {placeholder_shape(T::title, 0, "layout title"),
                         placeholder_shape(T::obj, 1, "layout obj 1"),
                         placeholder_shape(T::body, 1, "layout body 1"),
                         placeholder_shape(T::dt, 10, "layout date")};
  setup.master_shapes = {placeholder_shape(T::title, 0, "master title"),
                         placeholder_shape(T::body, 1, "master body"),
                         placeholder_shape(T::dt, 10, "master date")};
  Presentation presentation = build_presentation(setup);
  StyleContext slide = first_slide_context(presentation);
  // Examples: body 1 finds "layout obj 1" because it comes first among class matches with index 1.
  // ctrTitle matches the title by class. subTitle, pic and body 0 fall to class and type matches.
  // sldNum and hdr have no candidate at either level.
  const ChainCase cases[] = {
      {T::body, 1, "layout obj 1", "master body"},
      {T::ctrTitle, 0, "layout title", "master title"},
      {T::subTitle, 0, "layout obj 1", "master body"},
      {T::pic, 7, "layout obj 1", "master body"},
      {T::body, 0, "layout body 1", "master body"},
      {T::dt, 3, "layout date", "master date"},
      {T::sldNum, 12, nullptr, nullptr},
      {T::hdr, 0, nullptr, nullptr},
  };
  for (const ChainCase& c : cases) expect_chain(slide, c);
  EXPECT_EQ(master_placeholder_type(T::sldImg), T::body);
  EXPECT_EQ(master_placeholder_type(T::chart), T::body);
  EXPECT_EQ(master_placeholder_type(T::dt), T::dt);

  // From a layout context there is no layout step, and sldImg maps to the master's body. From a
  // master context both steps are empty, and a shape with no placeholder finds nothing.
  PlaceholderChain layout_level = placeholder_chain(first_layout_context(presentation),
                                                    placeholder_shape(T::sldImg, 0));
  EXPECT_EQ(layout_level.layout_placeholder, nullptr);
  EXPECT_EQ(layout_level.master_placeholder->name, "master body");
  PlaceholderChain master_level =
      placeholder_chain(first_master_context(presentation), placeholder_shape(T::body, 1));
  EXPECT_EQ(master_level.layout_placeholder, nullptr);
  EXPECT_EQ(master_level.master_placeholder, nullptr);
  EXPECT_EQ(placeholder_chain(slide, Shape{}).layout_placeholder, nullptr);
}

// Layout and master lists where several placeholders match at each step of
// the search: the first in list order wins, through the index kept with the
// lists and through one built on the spot for lists kept without one.
TEST(PlaceholderChain, FirstMatchInListOrderWithOrWithoutAKeptIndex) {
  using T = PlaceholderType;
  SlideSetup setup;
  setup.layout_shapes = {shape_with_id(20, "layout picture"),
                         placeholder_shape(T::body, 2, "layout body 2"),
                         placeholder_shape(T::obj, 2, "layout obj 2"),
                         placeholder_shape(T::title, 2, "layout title 2"),
                         placeholder_shape(T::pic, 5, "layout pic 5"),
                         placeholder_shape(T::pic, 6, "layout pic 6"),
                         placeholder_shape(T::ftr, 2, "layout footer 2"),
                         placeholder_shape(T::ftr, 0, "layout footer 0")};
  setup.master_shapes = {placeholder_shape(T::dt, 0, "master date"), placeholder_shape(T::body, 4, "master body"),
                         placeholder_shape(T::body, 1, "master body again"),
                         placeholder_shape(T::title, 0, "master title"),
                         placeholder_shape(T::title, 0, "master title again")};
  // `unindexed` swaps in a copy of the master with the kept placeholder indexes emptied, so lookup
  // must build its own index. `indexed` keeps the original master untouched.
  const Presentation indexed = build_presentation(setup);
  Presentation unindexed = build_presentation(setup);
  auto master = std::make_shared<SlideMaster>(*unindexed.masters.at(0));
  master->placeholders = {};
  master->layouts.at(0).placeholders = {};
  unindexed.masters.at(0) = master;

  const ChainCase cases[] = {
      {T::obj, 2, "layout body 2", "master body"},        // same index and class: the first of them
      {T::ctrTitle, 2, "layout title 2", "master title"},  // same index, the title class
      {T::ftr, 2, "layout footer 2", nullptr},             // same index, the footer's own class
      {T::pic, 9, "layout pic 5", "master body"},          // no such index: the first of the type
      {T::obj, 0, "layout obj 2", "master body"},          // no index: the first of the type
      {T::chart, 0, "layout body 2", "master body"},       // no such type: the first of the class
      {T::dt, 2, nullptr, "master date"},                  // nothing on the layout
      {T::sldNum, 0, nullptr, nullptr},
  };
  // Both presentations must give the same answers, so the kept index and the index built on the
  // spot agree in list order.
  for (const Presentation* presentation : std::array<const Presentation*, 2>{&indexed, &unindexed}) {
    const StyleContext slide = first_slide_context(*presentation);
    for (const ChainCase& c : cases) expect_chain(slide, c);
    const PlaceholderChain layout_level =
        placeholder_chain(first_layout_context(*presentation), placeholder_shape(T::subTitle, 0));
    EXPECT_EQ(layout_level.master_placeholder->name, "master body");
  }
}

// A slide body placeholder over a layout body placeholder and a master body
// placeholder, each given by the test.
struct ChainSetup {
  // All three shapes are body placeholders with index 1, so the slide shape always chains to both
  // the layout and the master shape.
  Shape slide = placeholder_shape(PlaceholderType::body, 1);
  Shape layout = placeholder_shape(PlaceholderType::body, 1);
  Shape master = placeholder_shape(PlaceholderType::body, 1);
};

// Wraps each shape as the only shape on its slide, layout or master.
Presentation chain_presentation(const ChainSetup& shapes) {
  SlideSetup setup;
  setup.slide_shapes = {shapes.slide};
  setup.layout_shapes = {shapes.layout};
  setup.master_shapes = {shapes.master};
  return build_presentation(setup);
}

// The first source found down the chain slide, layout, master wins. A source is either an own fill
// or a style reference. A fillRef from 1001 up picks background styles (1001 picks the first).
// Smaller refs pick fill styles (ref 2 picks `fill_styles[1]`). A ref past the list gives no fill
// but still counts as from style.
TEST(EffectiveFill, OwnFillsStyleReferencesAndDefaults) {
  const Fill own = solid_rgb(RED);
  GradientFill stopless;
  stopless.shading = LinearShade{45.0, true};
  struct Case {
    const char* what;
    ChainSetup shapes;
    std::optional<Fill> expected;
    bool from_style;
  };
  std::vector<Case> cases;
  {
    Case c{"own fill", {}, own, false};
    c.shapes.slide.fill = own;
    c.shapes.layout.fill = solid_rgb(OPAQUE_WHITE);
    cases.push_back(c);
  }
  {
    Case c{"layout fill", {}, own, false};
    c.shapes.layout.fill = own;
    c.shapes.master.style = style_refs(1, 0, 0);
    cases.push_back(c);
  }
  {
    // The slide's fillRef 0 is found before the layout's fill and gives NoFill.
    Case c{"fillRef 0", {}, Fill{NoFill{}}, true};
    c.shapes.slide.style = style_refs(0, 0, 0);
    c.shapes.layout.fill = own;
    cases.push_back(c);
  }
  {
    Case c{"fillRef 1001", {}, THEME.format_scheme.background_fill_styles[0], true};
    c.shapes.master.style = style_refs(1001, 0, 0);
    cases.push_back(c);
  }
  {
    Case c{"fillRef past the list", {}, std::nullopt, true};
    c.shapes.slide.style = style_refs(5, 0, 0);
    cases.push_back(c);
  }
  {
    // An own gradient with no stops takes its stops from a gradient style while keeping its own
    // shading. Over a solid style it stays as it is and is not marked as from style.
    GradientFill expected = stopless;
    expected.stops = std::get<GradientFill>(THEME.format_scheme.fill_styles[1]).stops;
    Case c{"stopless gradient takes the style's stops", {}, Fill{expected}, true};
    c.shapes.slide.fill = stopless;
    c.shapes.slide.style = style_refs(2, 0, 0);
    cases.push_back(c);
  }
  {
    Case c{"stopless gradient over a solid style", {}, Fill{stopless}, false};
    c.shapes.slide.fill = stopless;
    c.shapes.slide.style = style_refs(1, 0, 0);
    cases.push_back(c);
  }
  {
    // With nothing anywhere, a text box gets NoFill and an ordinary shape gets no fill at all.
    Case c{"text box without anything", {}, Fill{NoFill{}}, false};
    c.shapes.slide.text_box = true;
    cases.push_back(c);
  }
  cases.push_back(Case{"ordinary shape without anything", {}, std::nullopt, false});

  for (const Case& c : cases) {
    Presentation presentation = chain_presentation(c.shapes);
    EffectiveFill result = effective_fill(first_slide_context(presentation),
                                          presentation.slides[0]->shapes[0]);
    EXPECT_EQ(result.fill, c.expected) << c.what;
    EXPECT_EQ(result.from_style, c.from_style) << c.what;
    // Every case here that resolves through a style reports accent1 as its placeholder colour.
    if (c.from_style) {
      EXPECT_EQ(result.placeholder_color, theme_color(SchemeColor::accent1)) << c.what;
    }
  }
}

// Own lines merge down the chain until the first shape that has a style. That style's line is the
// base for the merge, and lnRef 0 means NoFill. Here lnRef 2 supplies `line_styles[1]`'s fill
// under the slide's own width. The layout's dash is not reached, because the style sits on the
// slide.
TEST(EffectiveLine, MergesOwnLinesAndStopsAtTheFirstStyle) {
  Line width_only;
  width_only.width = 4.0;
  Line dashed;
  dashed.dash = PresetDash{"dash"};
  Line master_line;
  master_line.cap = LineCap::Square;

  struct Case {
    const char* what;
    ChainSetup shapes;
    Line expected;
    bool from_style;
  };
  std::vector<Case> cases;
  {
    Line expected = width_only;
    expected.fill = THEME.format_scheme.line_styles[1].fill;
    Case c{"own width over line style 2", {}, expected, true};
    c.shapes.slide.line = width_only;
    c.shapes.slide.style = style_refs(0, 2, 0);
    c.shapes.layout.line = dashed;
    cases.push_back(c);
  }
  {
    Line expected;
    expected.fill = NoFill{};
    Case c{"lnRef 0 gives no line", {}, expected, true};
    c.shapes.slide.style = style_refs(0, 0, 0);
    cases.push_back(c);
  }
  {
    // An own fill set beside lnRef 0 survives, so the style only fills what the own line leaves
    // unset.
    Line expected = width_only;
    expected.fill = solid_rgb(RED);
    Case c{"own fill survives lnRef 0", {}, expected, true};
    c.shapes.slide.line = expected;
    c.shapes.slide.style = style_refs(0, 0, 0);
    cases.push_back(c);
  }
  {
    // The layout's lnRef 9 is past the list and adds nothing, but it still stops the search before
    // the master's Square cap.
    Line expected = width_only;
    expected.dash = dashed.dash;
    Case c{"style on the layout stops before the master", {}, expected, true};
    c.shapes.slide.line = width_only;
    c.shapes.layout.line = dashed;
    c.shapes.layout.style = style_refs(0, 9, 0);
    c.shapes.master.line = master_line;
    cases.push_back(c);
  }
  {
    Line expected = width_only;
    expected.dash = dashed.dash;
    expected.cap = LineCap::Square;
    Case c{"no style: all own lines merged", {}, expected, false};
    c.shapes.slide.line = width_only;
    c.shapes.layout.line = dashed;
    c.shapes.master.line = master_line;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    Presentation presentation = chain_presentation(c.shapes);
    EffectiveLine result = effective_line(first_slide_context(presentation),
                                          presentation.slides[0]->shapes[0]);
    EXPECT_EQ(result.line, c.expected) << c.what;
    EXPECT_EQ(result.from_style, c.from_style) << c.what;
  }
}

// The first own effect list or style reference down the chain wins. effectRef 0 gives no effects,
// is not counted as from style, and still hides the layout's glow. effectRef 3 picks
// `effect_styles[2]`, and 4 is past the list.
TEST(EffectiveEffects, FirstListOrStyleWins) {
  EffectList glowing;
  glowing.glow = Glow{rgb_color(RED), 5.0};
  struct Case {
    const char* what;
    ChainSetup shapes;
    std::optional<EffectList> expected;
    bool from_style;
  };
  std::vector<Case> cases;
  {
    Case c{"effectRef 0 hides the layout's effects", {}, std::nullopt, false};
    c.shapes.slide.style = style_refs(0, 0, 0);
    c.shapes.layout.effects = glowing;
    cases.push_back(c);
  }
  {
    Case c{"layout effects", {}, glowing, false};
    c.shapes.layout.effects = glowing;
    c.shapes.master.style = style_refs(0, 0, 3);
    cases.push_back(c);
  }
  {
    Case c{"effect style 3", {}, THEME.format_scheme.effect_styles[2], true};
    c.shapes.master.style = style_refs(0, 0, 3);
    cases.push_back(c);
  }
  {
    Case c{"effect style past the list", {}, std::nullopt, true};
    c.shapes.slide.style = style_refs(0, 0, 4);
    cases.push_back(c);
  }
  cases.push_back(Case{"nothing", {}, std::nullopt, false});
  for (const Case& c : cases) {
    Presentation presentation = chain_presentation(c.shapes);
    EffectiveEffects result = effective_effects(first_slide_context(presentation),
                                                presentation.slides[0]->shapes[0]);
    EXPECT_EQ(result.effects, c.expected) << c.what;
    EXPECT_EQ(result.from_style, c.from_style) << c.what;
  }
}

// The first background set on the slide, layout or master is used. With none, the result is solid
// bg1. A reference's colour becomes the placeholder colour. Index 1002 picks
// `background_fill_styles[1]`, index 0 picks `fill_styles[0]`, and 1500 falls back to a solid fill
// of the reference colour.
TEST(Background, SlideLayoutMasterThenBuiltIn) {
  struct Case {
    const char* what;
    std::optional<Background> slide, layout, master;
    Fill expected;
    std::optional<PackedColor> placeholder;
  };
  const PackedColor accent2 = theme_color(SchemeColor::accent2);
  const Case cases[] = {
      {"none anywhere", {}, {}, {}, SolidFill{scheme_color(SchemeColor::bg1)}, std::nullopt},
      {"slide properties win", background::Properties{solid_rgb(RED)},
       background::Properties{NoFill{}}, {}, solid_rgb(RED), std::nullopt},
      {"layout reference", {}, background::Reference{scheme_color(SchemeColor::accent2), 1002}, {},
       THEME.format_scheme.background_fill_styles[1], accent2},
      {"master idx 0 uses the first fill style", {}, {},
       background::Reference{scheme_color(SchemeColor::accent2), 0}, THEME.format_scheme.fill_styles[0],
       accent2},
      {"index out of range", {}, {}, background::Reference{scheme_color(SchemeColor::accent2), 1500},
       solid_rgb(accent2), accent2},
  };
  for (const Case& c : cases) {
    SlideSetup setup;
    setup.slide_background = c.slide;
    setup.layout_background = c.layout;
    setup.master_background = c.master;
    Presentation presentation = build_presentation(setup);
    BackgroundFill result =
        resolve_background_fill(first_slide_context(presentation), presentation.slides[0].get());
    EXPECT_EQ(result.fill, c.expected) << c.what;
    EXPECT_EQ(result.placeholder_color, c.placeholder) << c.what;
  }
}

// Body properties merge slide over layout over master, so the slide's inset 1.0 beats the layout's
// 2.0. The layout gives the bottom anchor and the master three columns. Built-in values then fill
// the rest: top inset 3.6, wrap on, NoAutofit.
TEST(EffectiveBodyProperties, MergesPlaceholdersThenBuiltIns) {
  ChainSetup shapes;
  shapes.slide.text = TextBody{};
  shapes.slide.text->body.left_inset = 1.0;
  shapes.layout.text = TextBody{};
  shapes.layout.text->body.anchor = TextAnchor::b;
  shapes.layout.text->body.left_inset = 2.0;
  shapes.master.text = TextBody{};
  shapes.master.text->body.column_count = 3;
  Presentation presentation = chain_presentation(shapes);
  StyleContext context = first_slide_context(presentation);
  BodyProperties body = effective_body_properties(context, presentation.slides[0]->shapes[0]);
  EXPECT_EQ(body.left_inset, 1.0);
  EXPECT_EQ(body.anchor, TextAnchor::b);
  EXPECT_EQ(body.column_count, 3u);
  EXPECT_EQ(body.top_inset, 3.6);
  EXPECT_EQ(body.wrap, true);
  EXPECT_EQ(body.autofit, (Autofit{NoAutofit{}}));

  struct Case {
    const char* what;
    Shape shape;
    TextAnchor anchor;
    Autofit autofit;
  };
  Shape text_box;
  text_box.text_box = true;
  // With nothing inherited, the anchor and autofit depend on the kind of shape. A free shape is
  // centred. A text box is top-anchored and grows with its text. A table and an unmatched footer
  // placeholder are top-anchored. The right inset is 7.2 in every case, and no warp is ever set.
  const Case cases[] = {
      {"free shape centred", Shape{}, TextAnchor::ctr, NoAutofit{}},
      {"text box at the top, growing", text_box, TextAnchor::t, ShapeAutofit{}},
      {"table at the top", table_shape({}), TextAnchor::t, NoAutofit{}},
      {"placeholder without inheritance", placeholder_shape(PlaceholderType::ftr, 0), TextAnchor::t,
       NoAutofit{}},
  };
  for (const Case& c : cases) {
    BodyProperties result = effective_body_properties(context, c.shape);
    EXPECT_EQ(result.anchor, c.anchor) << c.what;
    EXPECT_EQ(result.autofit, c.autofit) << c.what;
    EXPECT_EQ(result.right_inset, 7.2) << c.what;
    EXPECT_FALSE(result.warp_preset) << c.what;
  }
}

ParagraphProperties level_with_size(double size) {
  ParagraphProperties level;
  level.default_run.size = size;
  return level;
}

// Level properties come from the shape's own list style, then the matched layout placeholder, then
// the master's title, body or other style chosen by the placeholder type. The presentation's
// default text style and built-in values follow. The layout placeholder's style gives a major font
// and a RED colour that reach shapes matching it.
TEST(EffectiveLevelProperties, SourcesInOrder) {
  SlideSetup setup;
  Shape layout_body = placeholder_shape(PlaceholderType::body, 1);
  layout_body.text = TextBody{};
  ParagraphProperties layout_level = level_with_size(30);
  layout_level.align = TextAlign::ctr;
  set_list_style_level(layout_body.text->list_style, 0, layout_level);
  ShapeStyle layout_style = style_refs(0, 0, 0);
  layout_style.font_ref = FontRef{"major", rgb_color(RED)};
  layout_body.style = layout_style;
  setup.layout_shapes = {layout_body};
  Presentation presentation = build_presentation(setup);
  // The master is edited after building. The context taken below therefore sees the edited list
  // styles.
  auto master = std::const_pointer_cast<SlideMaster>(presentation.masters[0]);
  set_list_style_level(master->title_style, 0, level_with_size(44));
  set_list_style_level(master->body_style, 0, level_with_size(28));
  set_list_style_level(master->body_style, 1, level_with_size(24));
  set_list_style_level(master->other_style, 0, level_with_size(12));
  ParagraphProperties default_level = level_with_size(10);
  default_level.default_run.bold = true;
  default_level.indent = 5.0;
  set_list_style_level(presentation.default_text_style, 0, default_level);
  StyleContext context = first_slide_context(presentation);

  struct Case {
    const char* what;
    Shape shape;
    std::uint8_t level;
    double size;
    std::string latin;
  };
  Shape own = placeholder_shape(PlaceholderType::body, 1);
  own.text = TextBody{};
  set_list_style_level(own.text->list_style, 0, level_with_size(50));
  // A title takes 44 from the title style. dgm at level 1 takes 24 from the body style. Dates and
  // tables take 12 from the other style. A free shape takes 10 from the defaults, and at level 5
  // it gets the built-in 18. Italic is false throughout.
  const Case cases[] = {
      {"own list style", own, 0, 50, "+mj-lt"},
      {"layout placeholder", placeholder_shape(PlaceholderType::body, 1), 0, 30, "+mj-lt"},
      {"title style", placeholder_shape(PlaceholderType::title, 0), 0, 44, "+mn-lt"},
      {"body style at level 2", placeholder_shape(PlaceholderType::dgm, 9), 1, 24, "+mj-lt"},
      {"other style for dates", placeholder_shape(PlaceholderType::dt, 0), 0, 12, "+mn-lt"},
      {"default text style for free shapes", Shape{}, 0, 10, "+mn-lt"},
      {"tables take the other style", table_shape({}), 0, 12, "+mn-lt"},
      {"built-in size", Shape{}, 5, 18, "+mn-lt"},
  };
  for (const Case& c : cases) {
    ParagraphProperties result = effective_level_properties(context, c.shape, c.level);
    EXPECT_EQ(result.default_run.size, c.size) << c.what;
    EXPECT_EQ(result.default_run.latin, c.latin) << c.what;
    EXPECT_EQ(result.default_run.italic, false) << c.what;
  }

  // Each field is filled from the first source that has it. Align comes from the layout, the fill
  // from its font reference, and indent and bold from the default text style. Level 7 on a free
  // shape gets the built-in zero margins, left align and bold off.
  ParagraphProperties inherited =
      effective_level_properties(context, placeholder_shape(PlaceholderType::body, 1), 0);
  EXPECT_EQ(inherited.align, TextAlign::ctr);
  EXPECT_EQ(inherited.default_run.fill, solid_rgb(RED));
  EXPECT_EQ(inherited.indent, 5.0);
  EXPECT_EQ(inherited.default_run.bold, true);
  ParagraphProperties bare = effective_level_properties(context, Shape{}, 7);
  EXPECT_EQ(bare.margin_left, 0.0);
  EXPECT_EQ(bare.indent, 0.0);
  EXPECT_EQ(bare.align, TextAlign::l);
  EXPECT_EQ(bare.default_run.bold, false);

  // The paragraph's own margin overrides the level's while the level still supplies the align. The
  // returned `default_run` is empty, so the written size 77 is not carried along.
  ParagraphProperties written;
  written.margin_left = 9.0;
  written.default_run.size = 77;
  Paragraph paragraph;
  paragraph.properties = written;
  ParagraphProperties effective =
      effective_paragraph_properties(context, placeholder_shape(PlaceholderType::body, 1), paragraph);
  EXPECT_EQ(effective.margin_left, 9.0);
  EXPECT_EQ(effective.align, TextAlign::ctr);
  EXPECT_EQ(effective.default_run, RunProperties{});
}

// A run with a hyperlink gets the hlink scheme fill and a "sng" underline unless it sets its own.
// A paragraph-level fill and underline apply only when the link itself comes from the paragraph
// run. Without a link, the level's RED fill stays. The size 20 always comes from the default text
// style.
TEST(EffectiveRunProperties, HyperlinkColourAndUnderline) {
  SlideSetup setup;
  Presentation presentation = build_presentation(setup);
  ParagraphProperties level = level_with_size(20);
  level.default_run.fill = solid_rgb(RED);
  set_list_style_level(presentation.default_text_style, 0, level);
  StyleContext context = first_slide_context(presentation);

  const HyperlinkAction link{"", hyperlink::Target{"https://example.com"}, std::nullopt, false, false};
  const Fill hlink = SolidFill{scheme_color(SchemeColor::hlink)};
  const Fill blue = solid_rgb(pack_rgba(0, 0, 255, 255));
  struct Case {
    const char* what;
    RunProperties run;
    RunProperties paragraph_run;
    std::optional<Fill> fill;
    std::optional<std::string> underline;
  };
  RunProperties own_link;
  own_link.hyperlink_click = link;
  RunProperties own_link_styled = own_link;
  own_link_styled.fill = blue;
  own_link_styled.underline = "dbl";
  RunProperties paragraph_link;
  paragraph_link.hyperlink_click = link;
  RunProperties paragraph_link_styled = paragraph_link;
  paragraph_link_styled.fill = blue;
  paragraph_link_styled.underline = "none";
  const Case cases[] = {
      {"own link over a level colour", own_link, {}, hlink, "sng"},
      {"own link with its own fill and underline", own_link_styled, {}, blue, "dbl"},
      {"own link over a paragraph fill", own_link, paragraph_link_styled, hlink, "sng"},
      {"paragraph link with paragraph settings", {}, paragraph_link_styled, blue, "none"},
      {"paragraph link alone", {}, paragraph_link, hlink, "sng"},
      {"no link keeps the level colour", {}, {}, solid_rgb(RED), std::nullopt},
  };
  for (const Case& c : cases) {
    Paragraph paragraph;
    paragraph.properties = ParagraphProperties{.default_run = c.paragraph_run};
    RunProperties result = effective_run_properties(context, Shape{}, paragraph, c.run);
    EXPECT_EQ(result.fill, c.fill) << c.what;
    EXPECT_EQ(result.underline, c.underline) << c.what;
    EXPECT_EQ(result.size, 20.0) << c.what;
  }
}

// Names starting with "+mj" or "+mn" pick the major or minor font, and the suffix picks latin,
// east-asian or complex script. An unset slot gives "". Other names pass through unchanged.
TEST(ThemeFonts, ResolvesThemeNamesAndScripts) {
  Theme theme = default_theme();
  theme.font_scheme.major.latin = "Major Sans";
  theme.font_scheme.minor.east_asian = "Minor EA";
  theme.font_scheme.major.complex_script = "Major CS";
  theme.font_scheme.minor.script_fonts = {{"Jpan", ""}, {"jpan", "Yu Gothic"}, {"Hang", "Malgun"}};
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {{"+mj-lt", "Major Sans"}, {"+mn-lt", "Inter"}, {"+mn-ea", "Minor EA"},
                        {"+mj-cs", "Major CS"},   {"+mj-ea", ""},      {"Arial", "Arial"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(resolve_theme_font(theme, c.name), c.expected) << c.name;
  // The case-insensitive lookup returns the "jpan" entry that has a value, not the earlier "Jpan"
  // entry with an empty value. A script with no entry gives nullopt.
  EXPECT_EQ(find_entry_ignore_case(theme.font_scheme.minor, "JPAN"), "Yu Gothic");
  EXPECT_EQ(find_entry_ignore_case(theme.font_scheme.minor, "Arab"), std::nullopt);

  SlideSetup setup;
  setup.theme = theme;
  Presentation presentation = build_presentation(setup);
  StyleContext context = first_slide_context(presentation);
  RunProperties run;
  // An unset latin font, or a theme name that resolves to "", falls back to the theme's minor
  // latin font. A plain name is used as given.
  EXPECT_EQ(resolve_run_typeface(context, run), "Inter");
  run.latin = "+mj-ea";
  EXPECT_EQ(resolve_run_typeface(context, run), "Inter");
  run.latin = "Georgia";
  EXPECT_EQ(resolve_run_typeface(context, run), "Georgia");
}

// A representative colour is chosen by the kind of fill. NoFill gives 0. A solid fill gives its
// colour. A gradient gives its first stop, or opaque black when it has no stops. A pattern or an
// unset fill gives the theme's dk1.
TEST(FillRepresentativeColor, ByFillKind) {
  Presentation presentation = build_presentation({});
  StyleContext context = first_slide_context(presentation);
  GradientFill gradient;
  gradient.stops = {{0.0, rgb_color(RED)}, {1.0, rgb_color(OPAQUE_WHITE)}};
  struct Case {
    const char* what;
    std::optional<Fill> fill;
    PackedColor expected;
  };
  const Case cases[] = {
      {"no fill", Fill{NoFill{}}, 0},
      {"solid", solid_rgb(RED), RED},
      {"gradient", Fill{gradient}, RED},
      {"gradient without stops", Fill{GradientFill{}}, OPAQUE_BLACK},
      {"pattern", Fill{PatternFill{}}, theme_color(SchemeColor::dk1)},
      {"unset", std::nullopt, theme_color(SchemeColor::dk1)},
  };
  for (const Case& c : cases) {
    RunProperties run;
    run.fill = c.fill;
    EXPECT_EQ(fill_representative_color(context, run), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace vantrel::model
