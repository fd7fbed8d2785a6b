// The EMF+ playing state carried beside the device context of an EMF (object
// slots, save and container stack, clip, transforms, the object being gathered
// from continuation records), the entry that plays the EMF+ records of one
// comment record, and the drawing frame through which EMF+ drawings reach the
// device context.
//
// EMF+ records are played only while the last header said the picture is
// EMF+ only; a dual picture is drawn from its EMF records.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cliprect/clip_region.hpp"
#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/metafile/player.hpp"

namespace vantrel::metafile {

// One Save, BeginContainer or BeginContainerNoParams.
struct EmfPlusSaveEntry {
  ClipRegion clip;
  XForm world;
  double page_factor = 1;
  std::uint32_t stack_id = 0;
};

// An object whose data is still arriving in continuation records.
struct PendingObject {
  std::vector<std::uint8_t> data;
  std::uint8_t id = 0;
  std::uint8_t type = 0;
  std::uint32_t total = 0;  // at most MAX_EMF_PLUS_OBJECT_DATA
};

// What one drawing record draws under: the clip (device space) and the world
// transform followed by the page factor.
struct EmfPlusDrawFrame {
  ClipRegion clip;
  XForm matrix;
};

// A rectangle in reference-device pixels.
struct EmfPlusBounds {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct EmfPlusState {
  std::optional<EmfPlusBounds> header_bounds;
  std::array<EmfPlusObject, EMF_PLUS_OBJECT_SLOTS> objects{};
  std::array<std::uint64_t, EMF_PLUS_OBJECT_SLOTS> object_sizes{};  // what each slot is charged
  std::vector<EmfPlusSaveEntry> save_stack;
  ClipRegion clip;  // device space
  std::optional<PendingObject> pending;
  double dpi = 96.0;
  XForm world;
  double page_factor = 1.0;
  std::uint64_t object_bytes = 0;
  std::uint64_t object_budget = MAX_EMF_PLUS_OBJECT_BYTES;  // tests set it lower
  bool plus_only = false;
  RasterImageDecoder image_decoder;  // for compressed images; may be empty
};

// A fresh state; the header bounds are the EMF header's device origin and
// size when `header_known`.
EmfPlusState new_emf_plus_state(bool header_known, core::Point device_origin, core::Point device_size);

// Plays the EMF+ records of one comment's data (after the "EMF+" identifier)
// against the state and the device context.
void play_emf_plus_records(EmfPlusState& state, DeviceContext& dc, std::span<const std::uint8_t> data);

// The bytes an object is charged against the object budget.
std::uint64_t emf_plus_object_bytes(const EmfPlusObject& object);
// Puts the object into slot `id` (the old one is dropped first); ids past the
// table and objects past the budget are dropped, leaving the slot empty.
void store_emf_plus_object(EmfPlusState& state, std::uint32_t id, std::optional<EmfPlusObject> object);
// A followed by B: the matrix that applies A first.
XForm compose_xforms(const XForm& a, const XForm& b);
// Flag 0x2000 set: the world transform, then the matrix; clear: the matrix, then the world transform.
void multiply_world_transform(EmfPlusState& state, const XForm& matrix, std::uint32_t flags);
// Combines a device-space region with the clip by the combine mode in bits 8..11 of the flags.
void combine_clip(EmfPlusState& state, std::uint32_t flags, const ClipRegion& region);
EmfPlusDrawFrame current_draw_frame(const EmfPlusState& state);
// Saves the device context, installs the extra matrix, then the frame, then
// the device context's own world transform as its world transform, and the
// frame's clip as its polygon clip. The drawing ends with restore_dc(-1) and
// the polygon clip removed.
void begin_emf_plus_drawing(const EmfPlusDrawFrame& frame, DeviceContext& dc, const XForm& extra);

}  // namespace vantrel::metafile
