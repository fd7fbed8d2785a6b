// The EMF+ state: a fresh state, storing objects under the object budget,
// the world transform, combining clips, and the frame every drawing record
// draws under.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {
namespace {

// Each path segment is charged a flat 56 bytes against the object budget, whatever kind of segment
// it is.
constexpr std::uint64_t PATH_SEGMENT_BYTES = 56;
constexpr std::uint64_t PICTURE_ITEM_BYTES = 128;
// With this flag bit set, multiply_world_transform applies the stored world transform first and
// the new matrix after it.
constexpr std::uint32_t APPEND_MATRIX = 0x2000;

// These are the combine-mode values that combine_clip reads from bits 8..11 of the flags.
enum CombineMode : std::uint32_t { Replace = 0, Intersect = 1, Union = 2 };

// A null clip is charged nothing; otherwise each rectangle is charged its full size.
std::uint64_t clip_bytes(const PictureClip& clip) { return clip ? clip->size() * sizeof(PictureClipRect) : 0; }

// A nested picture is charged what its items really hold, not only a fixed
// amount per item: a picture can hold as many bytes as its own playback
// allowed, and the object budget must bound what the slots keep alive.
std::uint64_t picture_bytes(const MetafilePicture& picture) {
  std::uint64_t bytes = 0;
  // Patterns are keyed by pointer, so a pattern shared by several items has its pixels charged
  // only once.
  std::unordered_set<const PicturePattern*> patterns;
  for (const PictureItem& item : picture.items) {
    bytes += PICTURE_ITEM_BYTES;
    if (const auto* path = std::get_if<PathItem>(&item)) {
      bytes += path->commands.size() * sizeof(PathCommand) + clip_bytes(path->clip);
    } else if (const auto* pattern = std::get_if<PatternPathItem>(&item)) {
      bytes += pattern->commands.size() * sizeof(PathCommand) + clip_bytes(pattern->clip);
      if (pattern->pattern && patterns.insert(pattern->pattern.get()).second) bytes += pattern->pattern->pixels.size();
    } else if (const auto* bitmap = std::get_if<BitmapItem>(&item)) {
      bytes += bitmap->pixels.size() + clip_bytes(bitmap->clip);
    } else if (const auto* text = std::get_if<TextItem>(&item)) {
      const MetafileTextRun& run = text->run;
      bytes += run.text.size() + run.family.size() + run.advances.size() * sizeof(float);
      if (run.clip) bytes += run.clip->size() * sizeof(TextRunRect);
    }
  }
  return bytes;
}

std::uint64_t image_bytes(const EmfPlusImage& image) {
  // Anything that is not a DIB is read as a nested picture; std::get throws if the image holds
  // some other alternative.
  if (const auto* bitmap = std::get_if<DibBitmap>(&image)) return bitmap->pixels.size();
  return picture_bytes(std::get<MetafilePicture>(image));
}

}  // namespace

EmfPlusState new_emf_plus_state(bool header_known, core::Point device_origin, core::Point device_size) {
  EmfPlusState state;
  // When the header is not known, header_bounds stays empty.
  if (header_known) state.header_bounds = EmfPlusBounds{device_origin.x, device_origin.y, device_size.x, device_size.y};
  return state;
}

std::uint64_t emf_plus_object_bytes(const EmfPlusObject& object) {
  // Only paths, images and texture brushes carry a charge; every other object, including
  // non-texture brushes, is charged zero.
  if (const auto* path = std::get_if<EmfPlusPath>(&object)) return path->segments.size() * PATH_SEGMENT_BYTES;
  if (const auto* image = std::get_if<std::shared_ptr<const EmfPlusImage>>(&object))
    return *image ? image_bytes(**image) : 0;
  if (const auto* brush = std::get_if<EmfPlusBrush>(&object)) {
    const auto* texture = std::get_if<EmfPlusTextureBrush>(brush);
    return texture && texture->image ? image_bytes(*texture->image) : 0;
  }
  return 0;
}

void store_emf_plus_object(EmfPlusState& state, std::uint32_t id, std::optional<EmfPlusObject> object) {
  if (id >= EMF_PLUS_OBJECT_SLOTS) return;
  // The slot is emptied and its charge given back before the new object is checked, so a replaced
  // object is never counted twice and a rejected one leaves the slot empty; the min keeps
  // object_bytes from wrapping below zero.
  state.objects[id] = EmfPlusNoObject{};
  state.object_bytes -= std::min(state.object_bytes, state.object_sizes[id]);
  state.object_sizes[id] = 0;
  if (!object) return;
  const std::uint64_t size = emf_plus_object_bytes(*object);
  // This check cannot overflow, because budget - size is only evaluated once size <= budget; for
  // example, with a budget of 100, 60 bytes in use and an object of 50, 60 > 50 and the object is
  // dropped.
  if (size > state.object_budget || state.object_bytes > state.object_budget - size) return;
  state.objects[id] = std::move(*object);
  state.object_sizes[id] = size;
  state.object_bytes += size;
}

XForm compose_xforms(const XForm& a, const XForm& b) {
  // Points are treated as row vectors, so A's translation passes through B's linear part before
  // B's translation is added; for example, A moving 10 along x followed by B scaling by 2 gives dx
  // = 20.
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,      a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

void multiply_world_transform(EmfPlusState& state, const XForm& matrix, std::uint32_t flags) {
  // Without the flag, the new matrix acts on points before the current world transform does.
  state.world = (flags & APPEND_MATRIX) ? compose_xforms(state.world, matrix) : compose_xforms(matrix, state.world);
}

void combine_clip(EmfPlusState& state, std::uint32_t flags, const ClipRegion& region) {
  // The mode sits in bits 8..11, so flags 0x0100 select Intersect.
  switch ((flags >> 8) & 0xF) {
    case Replace:
      state.clip = region;
      break;
    case Intersect:
      state.clip = intersect_clip_regions(state.clip, region);
      break;
    case Union:
      state.clip = union_clip_regions(state.clip, region);
      break;
    default:
      break;  // XOR, exclude and complement are not modelled: the clip stays
  }
}

EmfPlusDrawFrame current_draw_frame(const EmfPlusState& state) {
  const XForm& w = state.world;
  const double k = state.page_factor;
  // The page factor scales the whole matrix, translation included; with k = 2 and an identity
  // world transform, the point (1, 0) lands at (2, 0).
  return {state.clip, {w.m11 * k, w.m12 * k, w.m21 * k, w.m22 * k, w.dx * k, w.dy * k}};
}

void begin_emf_plus_drawing(const EmfPlusDrawFrame& frame, DeviceContext& dc, const XForm& extra) {
  // Saving first means the drawing's single restore_dc(-1) undoes both the transform and the clip.
  save_dc(dc);
  // The device's world transform is copied out before modify_world_transform replaces it.
  const XForm device_world = dc.mapping.world;
  // The order is the extra matrix, then the frame, then the device's earlier world transform.
  modify_world_transform(dc, compose_xforms(compose_xforms(extra, frame.matrix), device_world), 4);
  set_clip_polygon(dc, frame.clip.polygon);
}

}  // namespace vantrel::metafile
