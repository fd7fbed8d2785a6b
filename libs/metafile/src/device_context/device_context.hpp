// DeviceContext: the drawing state of a GDI metafile while it plays (mapping
// from logical to device units, selected objects, colours and modes, object
// table, path, clip, saved states and the drawings recorded so far), with the
// mapping functions, save and restore, and the handlers of the mapping and
// mode records.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "records/records.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {

// Six f64 (m11, m12, m21, m22, dx, dy) mapping (x, y) to
// (x m11 + y m21 + dx, x m12 + y m22 + dy).
struct XForm {
  double m11 = 1;
  double m12 = 0;
  double m21 = 0;
  double m22 = 1;
  double dx = 0;
  double dy = 0;
  friend bool operator==(const XForm&, const XForm&) = default;
};

inline constexpr std::uint32_t MM_TEXT = 1;
inline constexpr std::uint32_t MM_ISOTROPIC = 7;
inline constexpr std::uint32_t MM_ANISOTROPIC = 8;
inline constexpr double DEFAULT_PIXELS_PER_MM = 96.0 / 25.4;

// What `logical_to_device` reads.
struct MappingState {
  core::Point window_origin{0, 0};
  core::Point window_extent{1, 1};
  core::Point viewport_origin{0, 0};
  core::Point viewport_extent{1, 1};
  XForm world;
  core::Point pixels_per_mm{DEFAULT_PIXELS_PER_MM, DEFAULT_PIXELS_PER_MM};
  std::uint32_t map_mode = MM_TEXT;
};

inline constexpr std::uint32_t R2_XORPEN = 7;
inline constexpr std::uint32_t R2_MASKPEN = 9;
inline constexpr std::uint32_t R2_NOP = 11;
inline constexpr std::uint32_t R2_COPYPEN = 13;

struct SavedDcState {
  ClipRects clip_rects;
  std::shared_ptr<const LogFont> font;
  PackedColor text_color = model::OPAQUE_BLACK;
  PackedColor background_color = model::OPAQUE_WHITE;
  std::uint32_t text_align = 0;
  bool background_opaque = true;
  MappingState mapping;
  PenObject pen;
  BrushObject brush;
  std::uint32_t rop2 = R2_COPYPEN;
  bool even_odd = true;
};

struct DeviceContext {
  std::optional<DeviceRect> device_bounds;
  std::vector<DrawRecord> drawings;
  std::vector<SavedDcState> saved_states;
  std::vector<GdiObject> objects;
  std::vector<PathSegment> path;  // device coordinates
  ClipRects clip_rects;           // absent = no clip; empty = nothing visible
  std::optional<std::vector<core::Point>> clip_polygon;
  std::shared_ptr<const LogFont> font;
  PackedColor text_color = model::OPAQUE_BLACK;
  PackedColor background_color = model::OPAQUE_WHITE;
  std::uint32_t text_align = 0;
  bool background_opaque = true;
  MappingState mapping;
  std::uint64_t estimated_bytes = 0;
  std::uint64_t dropped_bytes = 0;  // estimated bytes of the drawings a clip dropped
  std::uint64_t dropped_budget = MAX_DROPPED_DRAWING_BYTES;  // tests set it lower
  PenObject pen;
  BrushObject brush;
  double pattern_scale = 1.0;
  core::Point current_position{0, 0};  // logical units
  std::uint32_t rop2 = R2_COPYPEN;
  bool window_extent_set = false;
  bool viewport_extent_set = false;
  bool even_odd = true;
  std::optional<PackedColor> xor_color;  // the last solid colour drawn under R2_XORPEN
  bool path_open = false;
  bool abort = false;
};

// The map mode's scale (before the viewport origin is added).
core::Point map_mode_scale(const MappingState& mapping);
core::Point logical_to_device(const MappingState& mapping, double x, double y);
// The affine map of `logical_to_device`.
XForm device_mapping_matrix(const DeviceContext& dc);

void modify_world_transform(DeviceContext& dc, const XForm& xform, std::uint32_t mode);
void move_to(DeviceContext& dc, double x, double y);
void save_dc(DeviceContext& dc);
void restore_dc(DeviceContext& dc, std::int32_t n);
void set_clip_polygon(DeviceContext& dc, std::optional<std::vector<core::Point>> polygon);
void set_current_brush(DeviceContext& dc, BrushObject brush);

// A COLORREF's red, green and blue with alpha 255.
PackedColor colorref_color(std::uint32_t colorref);

// Mapping and mode records, EMR_MOVETOEX, EMR_SAVEDC and EMR_RESTOREDC. Takes
// the record from its type field on; false when the type is not one of these.
bool play_device_context_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
