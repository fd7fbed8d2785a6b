// Drawing properties: fills, lines with their dashes and line ends, effect
// lists (with the 3-D settings carried along) and a shape's style references
// into the theme. Every field a file may leave out is optional so that
// inheritance can fill it; merges let the child win field by field.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::model {

// Insets of a box as fractions, each measured from the named edge.
struct RelativeRect {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  friend bool operator==(const RelativeRect&, const RelativeRect&) = default;
};

struct GradientStop {
  double position = 0.0;  // fraction, gs pos / 100000
  Color color;
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearShade {
  double angle = 90.0;  // degrees
  bool scaled = false;
  friend bool operator==(const LinearShade&, const LinearShade&) = default;
};

struct PathShade {
  std::string path;  // "circle", "rect", "shape" as written
  RelativeRect fill_to_rect;
  friend bool operator==(const PathShade&, const PathShade&) = default;
};

using GradientShading = std::variant<LinearShade, PathShade>;

enum class TileFlip : std::uint8_t { none = 0, x = 1, y = 2, xy = 3 };

struct GradientFill {
  std::vector<GradientStop> stops;  // stably sorted by position
  GradientShading shading = LinearShade{};
  RelativeRect tile_rect;
  std::optional<TileFlip> flip;
  bool rot_with_shape = true;
  friend bool operator==(const GradientFill&, const GradientFill&) = default;
};

struct StretchMode {
  RelativeRect fill_rect;
  friend bool operator==(const StretchMode&, const StretchMode&) = default;
};

struct TileMode {
  double offset_x = 0.0;  // points
  double offset_y = 0.0;
  double scale_x = 1.0;  // fractions
  double scale_y = 1.0;
  std::string flip = "none";
  std::string align = "tl";
  friend bool operator==(const TileMode&, const TileMode&) = default;
};

using BlipFillMode = std::variant<StretchMode, TileMode>;

// An artistic effect already applied to a picture: the effect's name and the
// picture that shows its result.
struct ArtisticEffect {
  std::string name;
  std::uint32_t media = 0;
  friend bool operator==(const ArtisticEffect&, const ArtisticEffect&) = default;
};

// A picture fill and the image effects applied to the picture.
struct BlipFill {
  std::optional<std::uint32_t> image;  // media id
  std::optional<double> alpha_mod_fix;
  bool alpha_inverse = false;
  double brightness = 0.0;  // -1..1
  double contrast = 0.0;    // -1..1
  bool grayscale = false;
  std::optional<double> bi_level;  // threshold 0..1
  std::optional<std::array<Color, 2>> duotone;
  std::optional<PackedColor> color_change_from;
  std::optional<ArtisticEffect> artistic;
  RelativeRect source_rect;
  BlipFillMode mode = TileMode{};
  bool rot_with_shape = true;
  friend bool operator==(const BlipFill&, const BlipFill&) = default;
};

struct PatternFill {
  std::string preset = "pct5";
  Color foreground = rgb_color(OPAQUE_BLACK);
  Color background = rgb_color(OPAQUE_WHITE);
  friend bool operator==(const PatternFill&, const PatternFill&) = default;
};

struct NoFill {
  friend bool operator==(const NoFill&, const NoFill&) = default;
};
struct SolidFill {
  Color color;
  friend bool operator==(const SolidFill&, const SolidFill&) = default;
};
// Use the enclosing group's fill.
struct GroupFill {
  friend bool operator==(const GroupFill&, const GroupFill&) = default;
};
// Use the slide background's fill.
struct UseBackgroundFill {
  friend bool operator==(const UseBackgroundFill&, const UseBackgroundFill&) = default;
};

using Fill = std::variant<NoFill, SolidFill, GradientFill, BlipFill, PatternFill, GroupFill,
                          UseBackgroundFill>;

enum class LineCap : std::uint8_t { Flat = 0, Round = 1, Square = 2 };
enum class CompoundLine : std::uint8_t { Single = 0, Double = 1, ThickThin = 2, ThinThick = 3, Triple = 4 };
enum class PenAlignment : std::uint8_t { Center = 0, Inset = 1 };
enum class LineJoin : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };

struct PresetDash {
  std::string name = "solid";
  friend bool operator==(const PresetDash&, const PresetDash&) = default;
};

// One custom dash pair, both multiples of the line width.
struct DashStop {
  double dash = 1.0;
  double space = 1.0;
  friend bool operator==(const DashStop&, const DashStop&) = default;
};

struct CustomDash {
  std::vector<DashStop> stops;
  friend bool operator==(const CustomDash&, const CustomDash&) = default;
};

using LineDash = std::variant<PresetDash, CustomDash>;

struct LineEnd {
  std::string end_type = "none";
  std::string width = "med";
  std::string length = "med";
  friend bool operator==(const LineEnd&, const LineEnd&) = default;
};

struct Line {
  std::optional<double> width;  // points, 0..2000
  std::optional<LineCap> cap;
  std::optional<CompoundLine> compound;
  std::optional<PenAlignment> alignment;
  std::optional<Fill> fill;
  std::optional<LineDash> dash;
  std::optional<LineJoin> join;
  std::optional<std::uint32_t> miter_limit;  // 1/1000 percent
  std::optional<LineEnd> head_end;
  std::optional<LineEnd> tail_end;
  friend bool operator==(const Line&, const Line&) = default;
};

struct Shadow {
  Color color = rgb_color(OPAQUE_BLACK);
  std::string alignment = "b";
  double blur_radius = 0.0;  // points
  double distance = 0.0;     // points
  double direction = 0.0;    // degrees
  double scale_x = 1.0;
  double scale_y = 1.0;
  double skew_x = 0.0;  // degrees
  double skew_y = 0.0;
  bool inner = false;
  bool rot_with_shape = true;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

struct Glow {
  Color color = rgb_color(OPAQUE_BLACK);
  double radius = 0.0;  // points
  friend bool operator==(const Glow&, const Glow&) = default;
};

struct Reflection {
  double blur_radius = 0.0;  // points
  double start_alpha = 1.0;
  double end_alpha = 0.0;
  double end_position = 1.0;
  double distance = 0.0;  // points
  friend bool operator==(const Reflection&, const Reflection&) = default;
};

struct FillOverlay {
  Fill fill;  // a SolidFill or a GradientFill
  std::string blend = "over";
  friend bool operator==(const FillOverlay&, const FillOverlay&) = default;
};

// An effect list, with the 3-D settings of the shape or theme effect style
// carried along for the 3-D renderer.
struct EffectList {
  std::optional<double> soft_edge;  // radius, points
  std::optional<Reflection> reflection;
  std::optional<FillOverlay> fill_overlay;
  std::optional<Shadow> outer_shadow;
  std::optional<Shadow> inner_shadow;
  std::optional<Glow> glow;
  std::optional<std::string> bevel_preset;
  std::optional<std::string> scene3d_xml;  // scene3d and sp3d as one XML fragment
  friend bool operator==(const EffectList&, const EffectList&) = default;
};

// A reference into a theme style list; idx 0 means no style. The colour fills
// the phClr slots of the referenced style.
struct StyleRef {
  std::uint32_t idx = 0;
  Color color = scheme_color(SchemeColor::accent1);
  friend bool operator==(const StyleRef&, const StyleRef&) = default;
};

struct FontRef {
  std::string idx = "minor";
  std::optional<Color> color;
  friend bool operator==(const FontRef&, const FontRef&) = default;
};

struct ShapeStyle {
  StyleRef line_ref;
  StyleRef fill_ref;
  StyleRef effect_ref;
  FontRef font_ref;
  friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

// Fills every unset field of `child` from `parent`; sub-records are taken whole.
void merge_line_properties(Line& child, const Line& parent);

// Alternating dash and gap lengths in multiples of the line width; empty for a
// solid line or an unknown preset name.
std::vector<double> dash_pattern(const LineDash& dash);

// Gives an unset optional field a full copy of the parent's value (present or not).
template <class T>
void copy_if_unset(std::optional<T>& child, const std::optional<T>& parent) {
  if (!child) child = parent;
}

}  // namespace vantrel::model
