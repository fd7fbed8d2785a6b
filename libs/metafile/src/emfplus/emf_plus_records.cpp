// The EMF+ record loop of one comment record: the header and the plus-only
// rule, object records with their continuation, the world and page
// transforms, save, restore and containers, and the clip records.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "emfplus/emf_plus_drawing.hpp"
#include "emfplus/emf_plus_state.hpp"
#include "vantrel/core/byte_reader.hpp"

namespace vantrel::metafile {
namespace {

// Every record starts with u16 type, u16 flags, u32 size and u32 data size.
constexpr std::size_t RECORD_HEADER_BYTES = 12;

constexpr std::uint16_t HEADER = 0x4001;
constexpr std::uint16_t OBJECT = 0x4008;
// Every type from FIRST_DRAWING to LAST_DRAWING that has no case of its own goes to the drawing
// records. DrawString sits outside that range and has its own case.
constexpr std::uint16_t FIRST_DRAWING = 0x4009;  // Clear
constexpr std::uint16_t LAST_DRAWING = 0x401B;   // DrawImagePoints
constexpr std::uint16_t DRAW_STRING = 0x401C;
constexpr std::uint16_t SAVE = 0x4025;
constexpr std::uint16_t RESTORE = 0x4026;
constexpr std::uint16_t BEGIN_CONTAINER = 0x4027;
constexpr std::uint16_t BEGIN_CONTAINER_NO_PARAMS = 0x4028;
constexpr std::uint16_t END_CONTAINER = 0x4029;
constexpr std::uint16_t SET_WORLD_TRANSFORM = 0x402A;
constexpr std::uint16_t RESET_WORLD_TRANSFORM = 0x402B;
constexpr std::uint16_t MULTIPLY_WORLD_TRANSFORM = 0x402C;
constexpr std::uint16_t TRANSLATE_WORLD_TRANSFORM = 0x402D;
constexpr std::uint16_t SCALE_WORLD_TRANSFORM = 0x402E;
constexpr std::uint16_t ROTATE_WORLD_TRANSFORM = 0x402F;
constexpr std::uint16_t SET_PAGE_TRANSFORM = 0x4030;
constexpr std::uint16_t RESET_CLIP = 0x4031;
constexpr std::uint16_t SET_CLIP_RECT = 0x4032;
constexpr std::uint16_t SET_CLIP_PATH = 0x4033;
constexpr std::uint16_t SET_CLIP_REGION = 0x4034;
constexpr std::uint16_t OFFSET_CLIP = 0x4035;
constexpr std::uint16_t DRAW_DRIVER_STRING = 0x4036;

// Header flag. When it is clear, plus_only is set and the records after it are played; when it is
// set, every record until the next header is skipped.
constexpr std::uint16_t DUAL_BIT = 0x0001;
// On an object record, this bit marks the data as one piece of a larger object.
constexpr std::uint16_t CONTINUED_BIT = 0x8000;
constexpr std::uint32_t MAX_DPI = 99'999;
constexpr double MAX_PAGE_FACTOR = 1'000'000;

// One record's type, flags and data (the bytes after the 12-byte header).
struct PlusRecord {
  std::uint16_t type = 0;
  std::uint16_t flags = 0;
  std::span<const std::uint8_t> data;
  // Reads over data only, so every offset below counts from the first byte after the record
  // header.
  core::ByteReader r;
  std::uint8_t object_id() const { return static_cast<std::uint8_t>(flags & 0xFF); }
  std::optional<double> f32(std::size_t at) const {
    const auto f = r.f32le_at(at);
    if (!f) return std::nullopt;
    return static_cast<double>(*f);
  }
  std::optional<double> finite_f32(std::size_t at) const {
    const auto f = f32(at);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return f;
  }
};

void play_header(EmfPlusState& state, const PlusRecord& rec) {
  state.plus_only = (rec.flags & DUAL_BIT) == 0;
  // The DPI at data offset 8 is accepted only from 1 to 99,999; otherwise the previous DPI stays.
  if (const auto dpi = rec.r.u32le_at(8); dpi && *dpi >= 1 && *dpi <= MAX_DPI) state.dpi = *dpi;
}

void append_missing(PendingObject& pending, std::span<const std::uint8_t> bytes) {
  // Appends only the bytes still missing, so the buffer never grows past the announced total.
  // Example: total 100, 60 held, 50 offered gives 40 appended.
  const std::uint64_t missing = pending.total > pending.data.size() ? pending.total - pending.data.size() : 0;
  const auto n = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(missing, bytes.size()));
  pending.data.insert(pending.data.end(), bytes.begin(), bytes.begin() + n);
}

void play_object(EmfPlusState& state, const PlusRecord& rec) {
  const std::uint8_t id = rec.object_id();
  // The object type is in bits 8 to 14 of the flags and the slot id is in the low byte.
  const auto type = static_cast<std::uint8_t>((rec.flags >> 8) & 0x7F);
  // The pending object is taken out of the state first. Any path that does not put it back
  // discards it, so a plain record for a different object drops an unfinished one.
  std::optional<PendingObject> pending = std::exchange(state.pending, std::nullopt);
  if (rec.flags & CONTINUED_BIT) {
    // Each continued piece starts with the u32 total size, and its object bytes follow it. Without
    // that field the piece is ignored and the pending object is kept.
    const auto announced = rec.r.u32le_at(0);
    if (!announced) {
      state.pending = std::move(pending);
      return;
    }
    const std::uint32_t total = std::min(*announced, MAX_EMF_PLUS_OBJECT_DATA);
    // A change of id, type or capped total starts a fresh object and drops the bytes gathered so
    // far.
    if (!pending || pending->id != id || pending->type != type || pending->total != total)
      pending = PendingObject{{}, id, type, total};
    append_missing(*pending, rec.data.subspan(4));
    if (pending->data.size() < pending->total) {
      state.pending = std::move(pending);
      return;
    }
    // Once complete, the object is parsed and stored, and the pending state stays empty.
    store_emf_plus_object(state, id, parse_emf_plus_object(type, pending->data, state.image_decoder));
    return;
  }
  // A plain record that matches the pending id and type is its last piece. It is appended up to
  // the total and parsed even when still short; the parser then decides.
  if (pending && pending->id == id && pending->type == type) {
    append_missing(*pending, rec.data);
    store_emf_plus_object(state, id, parse_emf_plus_object(type, pending->data, state.image_decoder));
    return;
  }
  store_emf_plus_object(state, id, parse_emf_plus_object(type, rec.data, state.image_decoder));
}

void play_world_transform(EmfPlusState& state, const PlusRecord& rec) {
  switch (rec.type) {
    case SET_WORLD_TRANSFORM:
      if (const auto m = read_emf_plus_matrix(rec.data, 0)) state.world = *m;
      return;
    case RESET_WORLD_TRANSFORM:
      state.world = XForm{};
      return;
    case MULTIPLY_WORLD_TRANSFORM:
      if (const auto m = read_emf_plus_matrix(rec.data, 0)) multiply_world_transform(state, *m, rec.flags);
      return;
    case TRANSLATE_WORLD_TRANSFORM:
    case SCALE_WORLD_TRANSFORM: {
      // Translate passes the two values as dx and dy, and Scale passes them as m11 and m22. Both
      // go to multiply_world_transform with the record flags.
      const auto a = rec.f32(0), b = rec.f32(4);
      if (!a || !b) return;
      const XForm m = rec.type == TRANSLATE_WORLD_TRANSFORM ? XForm{1, 0, 0, 1, *a, *b} : XForm{*a, 0, 0, *b, 0, 0};
      multiply_world_transform(state, m, rec.flags);
      return;
    }
    case ROTATE_WORLD_TRANSFORM: {
      const auto degrees = rec.f32(0);
      if (!degrees) return;
      const double a = *degrees * std::numbers::pi / 180;
      multiply_world_transform(state, {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0}, rec.flags);
      return;
    }
    default:
      return;
  }
}

// Pixels per unit of a page unit at the DPI.
double page_unit_pixels(std::uint8_t unit, double dpi) {
  switch (unit) {
    case 3:
      return dpi / 72;
    case 4:
      return dpi;
    case 5:
      return dpi / 300;
    case 6:
      return dpi / 25.4;
    default:
      return 1;
  }
}

void play_page_transform(EmfPlusState& state, const PlusRecord& rec) {
  const auto scale = rec.f32(0);
  if (!scale) return;
  const double factor = *scale * page_unit_pixels(static_cast<std::uint8_t>(rec.flags & 0xFF), state.dpi);
  // Example: scale 2, unit 4, 96 DPI gives 192. Zero, negative, non-finite values and values of a
  // million or more are refused, and the previous factor is kept.
  if (factor > 0 && std::isfinite(factor) && factor < MAX_PAGE_FACTOR) state.page_factor = factor;
}

void push_save_entry(EmfPlusState& state, std::uint32_t stack_id) {
  // When the stack is full, the save is dropped. A later restore of that id then finds no entry
  // and does nothing.
  if (state.save_stack.size() >= MAX_EMF_PLUS_SAVE_ENTRIES) return;
  state.save_stack.push_back({state.clip, state.world, state.page_factor, stack_id});
}

void play_save_restore(EmfPlusState& state, const PlusRecord& rec) {
  if (rec.type == BEGIN_CONTAINER) {
    // BeginContainer only saves the state here. Its stack id is the u32 at offset 32, which the
    // 36-byte check in play_record keeps inside the data.
    if (const auto id = rec.r.u32le_at(32)) push_save_entry(state, *id);
    return;
  }
  const auto id = rec.r.u32le_at(0);
  if (!id) return;
  if (rec.type == SAVE || rec.type == BEGIN_CONTAINER_NO_PARAMS) {
    push_save_entry(state, *id);
    return;
  }
  // Searches from the top of the stack, so with duplicate ids the newest entry wins. The state is
  // restored, then that entry and every entry above it are removed. An unknown id changes nothing.
  // Restore and EndContainer share this path.
  for (std::size_t i = state.save_stack.size(); i-- > 0;) {
    if (state.save_stack[i].stack_id != *id) continue;
    EmfPlusSaveEntry& entry = state.save_stack[i];
    state.clip = std::move(entry.clip);
    state.world = entry.world;
    state.page_factor = entry.page_factor;
    state.save_stack.resize(i);
    return;
  }
}

// The object in the slot named by the record's object id, when it is a T.
template <class T>
const T* slot_object(const EmfPlusState& state, const PlusRecord& rec) {
  // An id past the slot count, an empty slot or an object of another kind gives null.
  if (rec.object_id() >= EMF_PLUS_OBJECT_SLOTS) return nullptr;
  return std::get_if<T>(&state.objects[rec.object_id()]);
}

// The frame matrix, then the device context's logical-to-device mapping.
XForm clip_matrix(const EmfPlusState& state, const DeviceContext& dc) {
  // Clips are stored in device space, so each clip is mapped from world units through this matrix
  // as it is set.
  return compose_xforms(current_draw_frame(state).matrix, device_mapping_matrix(dc));
}

void play_clip(EmfPlusState& state, const DeviceContext& dc, const PlusRecord& rec) {
  switch (rec.type) {
    case RESET_CLIP:
      state.clip = ClipRegion::everything();
      return;
    case SET_CLIP_RECT: {
      const auto x = rec.finite_f32(0), y = rec.finite_f32(4), w = rec.finite_f32(8), h = rec.finite_f32(12);
      if (!x || !y || !w || !h) return;
      // The rectangle becomes a four-point polygon in world units and is then combined with the
      // current clip as the flags direct.
      const ClipRegion rect{std::vector<core::Point>{{*x, *y}, {*x + *w, *y}, {*x + *w, *y + *h}, {*x, *y + *h}}};
      combine_clip(state, rec.flags, transform_clip_region(rect, clip_matrix(state, dc)));
      return;
    }
    case SET_CLIP_PATH: {
      const auto* path = slot_object<EmfPlusPath>(state, rec);
      if (!path) return;
      const ClipRegion region = clip_region_from_path(path->segments);
      combine_clip(state, rec.flags, transform_clip_region(region, clip_matrix(state, dc)));
      return;
    }
    case SET_CLIP_REGION: {
      const auto* region = slot_object<EmfPlusRegion>(state, rec);
      if (!region) return;
      combine_clip(state, rec.flags, transform_clip_region(region->region, clip_matrix(state, dc)));
      return;
    }
    case OFFSET_CLIP: {
      const auto dx = rec.finite_f32(0), dy = rec.finite_f32(4);
      // Only a non-empty polygon clip moves. The everything clip and any other form stay
      // unchanged.
      if (!dx || !dy || !state.clip.polygon || state.clip.polygon->empty()) return;
      const XForm m = clip_matrix(state, dc);
      // The offset is a world-space vector, so only the linear part of the matrix applies.
      // Example: m11 = m22 = 2 with dx 5 and dy 3 shifts the clip by (10, 6).
      const core::Point shift{*dx * m.m11 + *dy * m.m21, *dx * m.m12 + *dy * m.m22};
      for (core::Point& p : *state.clip.polygon) p = p + shift;
      return;
    }
    default:
      return;
  }
}

void play_record(EmfPlusState& state, DeviceContext& dc, const PlusRecord& rec) {
  if (rec.type == HEADER) {
    play_header(state, rec);
    return;
  }
  // Everything except the header is skipped unless the last header allowed playing.
  if (!state.plus_only) return;
  const std::size_t size = rec.data.size();
  switch (rec.type) {
    case OBJECT:
      play_object(state, rec);
      return;
    case DRAW_STRING:
    case DRAW_DRIVER_STRING:
      play_emf_plus_string_record(state, dc, rec.type, rec.flags, rec.data);
      return;
    case SAVE:
    case RESTORE:
    case BEGIN_CONTAINER_NO_PARAMS:
    case END_CONTAINER:
      // The size checks make sure each record's fixed fields are present before it is played.
      // Records that are too short are skipped.
      if (size >= 4) play_save_restore(state, rec);
      return;
    case BEGIN_CONTAINER:
      if (size >= 36) play_save_restore(state, rec);
      return;
    case SET_WORLD_TRANSFORM:
    case RESET_WORLD_TRANSFORM:
    case MULTIPLY_WORLD_TRANSFORM:
      play_world_transform(state, rec);
      return;
    case TRANSLATE_WORLD_TRANSFORM:
    case SCALE_WORLD_TRANSFORM:
      if (size >= 8) play_world_transform(state, rec);
      return;
    case ROTATE_WORLD_TRANSFORM:
      if (size >= 4) play_world_transform(state, rec);
      return;
    case SET_PAGE_TRANSFORM:
      if (size >= 4) play_page_transform(state, rec);
      return;
    case RESET_CLIP:
    case SET_CLIP_PATH:
    case SET_CLIP_REGION:
      play_clip(state, dc, rec);
      return;
    case SET_CLIP_RECT:
      if (size >= 16) play_clip(state, dc, rec);
      return;
    case OFFSET_CLIP:
      if (size >= 8) play_clip(state, dc, rec);
      return;
    default:
      // Types outside the drawing range and without a case of their own are ignored.
      if (rec.type >= FIRST_DRAWING && rec.type <= LAST_DRAWING)
        play_emf_plus_drawing_record(state, dc, rec.type, rec.flags, rec.data);
      return;
  }
}

}  // namespace

void play_emf_plus_records(EmfPlusState& state, DeviceContext& dc, std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  std::uint64_t offset = 0;
  // The offset ≤ size test stops the loop after a size that steps past the end, before the
  // unsigned subtraction could wrap. The 12-byte test makes the dereferences below valid.
  while (offset <= data.size() && !dc.abort && data.size() - offset >= RECORD_HEADER_BYTES) {
    const std::uint16_t type = *r.u16le_at(offset);
    const std::uint16_t flags = *r.u16le_at(offset + 2);
    const std::uint32_t size = *r.u32le_at(offset + 4);
    const std::uint32_t data_size = *r.u32le_at(offset + 8);
    // A record whose size is smaller than its header, or whose data overruns its size or the
    // buffer, ends the whole loop. The records after it are not played.
    if (size < RECORD_HEADER_BYTES || data_size > size - RECORD_HEADER_BYTES ||
        data_size > data.size() - offset - RECORD_HEADER_BYTES)
      break;
    const auto record_data = data.subspan(offset + RECORD_HEADER_BYTES, data_size);
    play_record(state, dc, PlusRecord{type, flags, record_data, core::ByteReader(record_data)});
    // Advancing by size rather than data size skips any padding. Example: size 20 with data size 6
    // plays 6 bytes, and the next record starts 20 bytes on. A u64 offset cannot overflow here.
    offset += size;
  }
}

}  // namespace vantrel::metafile
