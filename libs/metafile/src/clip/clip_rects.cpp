// Rectangle algebra of the device context's clip, capped at a fixed number of rectangles.
#include "clip/clip_rects.hpp"

#include <algorithm>
#include <cmath>

#include "records/emf_types.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Rectangles whose width or height is no more than this count as empty, so slivers left by
// overlapping or subtracting are dropped.
constexpr double MIN_CLIP_EXTENT = 1e-6;
// The region header's type value at offset 20 that an EMR_EXTSELECTCLIPRGN record must carry; any
// other value makes the record do nothing.
constexpr std::uint32_t RDH_RECTANGLES = 1;

bool finite_rect(const DeviceRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// The comparison is strict and false when the difference is NaN, so a NaN edge also counts as
// empty; for example low 0 and high 1e-6 has no extent.
bool has_extent(double low, double high) { return high - low > MIN_CLIP_EXTENT; }

bool valid_rect(const DeviceRect& r) {
  return finite_rect(r) && has_extent(r.left, r.right) && has_extent(r.top, r.bottom);
}

// Swaps corners so left is at most right and top at most bottom, e.g. {10, 5, 2, 8} becomes {2, 5,
// 10, 8}.
DeviceRect ordered(const DeviceRect& r) {
  return {std::fmin(r.left, r.right), std::fmin(r.top, r.bottom), std::fmax(r.left, r.right),
          std::fmax(r.top, r.bottom)};
}

// The intersection of two ordered rectangles; when they do not meet, right falls below left or
// bottom below top, and valid_rect rejects the result.
DeviceRect overlap(const DeviceRect& a, const DeviceRect& b) {
  return {std::fmax(a.left, b.left), std::fmax(a.top, b.top), std::fmin(a.right, b.right),
          std::fmin(a.bottom, b.bottom)};
}

// Keeps the first MAX_CLIP_RECTS rectangles and drops the tail, so a capped result can lose area.
void cut_to_cap(std::vector<DeviceRect>& list) {
  if (list.size() > MAX_CLIP_RECTS) list.resize(MAX_CLIP_RECTS);
}

// The valid rectangles of `rects` with ordered corners, at most the cap.
std::vector<DeviceRect> valid_ordered(const std::vector<DeviceRect>& rects) {
  std::vector<DeviceRect> out;
  for (const DeviceRect& r : rects) {
    if (out.size() >= MAX_CLIP_RECTS) break;
    const DeviceRect o = ordered(r);
    if (valid_rect(o)) out.push_back(o);
  }
  return out;
}

// Pairs every current rectangle with every new one; once the cap is reached the remaining pairs
// are not tried.
std::vector<DeviceRect> intersect_lists(const std::vector<DeviceRect>& c, const std::vector<DeviceRect>& n) {
  std::vector<DeviceRect> out;
  for (const DeviceRect& a : c) {
    for (const DeviceRect& b : n) {
      if (out.size() >= MAX_CLIP_RECTS) return out;
      const DeviceRect o = overlap(a, b);
      if (valid_rect(o)) out.push_back(o);
    }
  }
  return out;
}

// Reads four little-endian 32-bit integers at at..at+15; any read past the record gives no
// rectangle.
std::optional<DeviceRect> read_logical_rect(const core::ByteReader& r, std::size_t at) {
  const auto l = r.i32le_at(at), t = r.i32le_at(at + 4), rt = r.i32le_at(at + 8), b = r.i32le_at(at + 12);
  if (!l || !t || !rt || !b) return std::nullopt;
  return DeviceRect{static_cast<double>(*l), static_cast<double>(*t), static_cast<double>(*rt),
                    static_cast<double>(*b)};
}

// Layout: data size at 8, mode at 12, region data from 16 with its type at 20 and count at 24,
// rectangles from 48 after the 32-byte region header.
void play_ext_select_clip_rgn(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const auto data_size = r.u32le_at(8), mode = r.u32le_at(12);
  if (!data_size || !mode) return;
  // A zero data size removes the clip entirely, which differs from an empty list that hides
  // everything.
  if (*data_size == 0) {
    dc.clip_rects.reset();
    return;
  }
  if (*data_size < 32 || record.size() < 28 || r.u32le_at(20) != RDH_RECTANGLES) return;
  const std::uint64_t count = r.u32le_at(24).value_or(0);
  std::vector<DeviceRect> rects;
  for (std::uint64_t i = 0; i < std::min<std::uint64_t>(count, MAX_CLIP_RECTS); ++i) {
    // Rectangle i ends at 64 + 16i while the data ends at 16 + data size; with data size 64, i = 1
    // ends at 80 and is read, i = 2 ends at 96 and stops the loop.
    if (64 + 16 * i > std::uint64_t{*data_size} + 16) break;
    const auto rect = read_logical_rect(r, 48 + 16 * i);
    if (!rect) return;  // past the end of the record: the whole record does nothing
    rects.push_back(*rect);
  }
  select_clip_rects(dc, rects, *mode);
}

}  // namespace

void set_device_bounds(DeviceContext& dc, double left, double top, double right, double bottom) {
  // Corners are ordered first so reversed bounds are accepted; invalid bounds leave the previous
  // value in place.
  const DeviceRect r = ordered({left, top, right, bottom});
  if (valid_rect(r)) dc.device_bounds = r;
}

// Maps all four corners and takes their bounding box, so a mapping that flips an axis still gives
// an ordered rectangle; a non-finite corner or a box too thin gives nothing.
std::optional<DeviceRect> logical_rect_to_device(const DeviceContext& dc, const LogicalRect& logical) {
  const core::Point corners[] = {logical_to_device(dc.mapping, logical.left, logical.top),
                                 logical_to_device(dc.mapping, logical.right, logical.top),
                                 logical_to_device(dc.mapping, logical.left, logical.bottom),
                                 logical_to_device(dc.mapping, logical.right, logical.bottom)};
  DeviceRect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const core::Point& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    out = {std::fmin(out.left, p.x), std::fmin(out.top, p.y), std::fmax(out.right, p.x), std::fmax(out.bottom, p.y)};
  }
  if (!has_extent(out.left, out.right) || !has_extent(out.top, out.bottom)) return std::nullopt;
  return out;
}

void intersect_clip_rect(DeviceContext& dc, const LogicalRect& logical) {
  const auto rect = logical_rect_to_device(dc, logical);
  // An unmappable rectangle clips everything: emplace installs an empty list, not an absent clip.
  if (!rect) {
    dc.clip_rects.emplace();
    return;
  }
  // With no clip yet, the mapped rectangle becomes the whole clip.
  if (!dc.clip_rects) {
    dc.clip_rects = std::vector<DeviceRect>{*rect};
    return;
  }
  std::vector<DeviceRect> out;
  for (const DeviceRect& c : *dc.clip_rects) {
    const DeviceRect o = overlap(c, *rect);
    if (valid_rect(o)) out.push_back(o);
  }
  cut_to_cap(out);
  dc.clip_rects = std::move(out);
}

void exclude_clip_rect(DeviceContext& dc, const LogicalRect& logical) {
  const auto rect = logical_rect_to_device(dc, logical);
  // An unmappable rectangle is ignored; with no clip the exclusion is cut from the device bounds,
  // and without bounds nothing changes.
  if (!rect) return;
  if (!dc.clip_rects) {
    if (dc.device_bounds) dc.clip_rects = subtract_clip_rects({*dc.device_bounds}, {*rect});
    return;
  }
  dc.clip_rects = subtract_clip_rects(*dc.clip_rects, {*rect});
}

// Each removal splits every rectangle it overlaps into up to four pieces: full-width bands above
// and below the overlap, and strips left and right at the overlap's height. For r {0,0,10,10} and
// s {4,4,6,6}: {0,0,10,4}, {0,6,10,10}, {0,4,4,6}, {6,4,10,6}.
std::vector<DeviceRect> subtract_clip_rects(const std::vector<DeviceRect>& list,
                                            const std::vector<DeviceRect>& removals) {
  std::vector<DeviceRect> current = list;
  for (const DeviceRect& s : removals) {
    std::vector<DeviceRect> next;
    for (const DeviceRect& r : current) {
      const DeviceRect o = overlap(r, s);
      if (!valid_rect(o)) {
        next.push_back(r);
      } else {
        const DeviceRect pieces[] = {{r.left, r.top, r.right, o.top},
                                     {r.left, o.bottom, r.right, r.bottom},
                                     {r.left, o.top, o.left, o.bottom},
                                     {o.right, o.top, r.right, o.bottom}};
        for (const DeviceRect& p : pieces) {
          if (next.size() >= MAX_CLIP_RECTS) break;
          if (has_extent(p.left, p.right) && has_extent(p.top, p.bottom)) next.push_back(p);
        }
      }
      // Reaching the cap returns at once, leaving later rectangles and removals unprocessed.
      if (next.size() >= MAX_CLIP_RECTS) return next;
    }
    current = std::move(next);
  }
  return current;
}

// An absent clip means unclipped: OR and XOR keep it unclipped, AND and COPY take the new
// rectangles, DIFF cuts them from the bounds when known, and an unknown mode leaves the clip
// unchanged.
ClipRects combine_clip_rects(const ClipRects& clip, const std::vector<DeviceRect>& rects, std::uint32_t mode,
                             const std::optional<DeviceRect>& bounds) {
  const std::vector<DeviceRect> n = valid_ordered(rects);
  switch (mode) {
    case RGN_AND:
      if (!clip) return n;
      return intersect_lists(*clip, n);
    case RGN_OR: {
      if (!clip) return std::nullopt;
      std::vector<DeviceRect> out = *clip;
      out.insert(out.end(), n.begin(), n.end());
      cut_to_cap(out);
      return out;
    }
    case RGN_XOR: {
      if (!clip) return std::nullopt;
      std::vector<DeviceRect> out = subtract_clip_rects(*clip, n);
      const std::vector<DeviceRect> rest = subtract_clip_rects(n, *clip);
      out.insert(out.end(), rest.begin(), rest.end());
      cut_to_cap(out);
      return out;
    }
    case RGN_DIFF:
      if (!clip) {
        if (bounds) return subtract_clip_rects({*bounds}, n);
        return std::nullopt;
      }
      return subtract_clip_rects(*clip, n);
    case RGN_COPY: return n;
    default: return clip;
  }
}

void select_clip_rects(DeviceContext& dc, const std::vector<LogicalRect>& logical, std::uint32_t mode) {
  std::vector<DeviceRect> kept;
  // Only the first MAX_CLIP_RECTS logical rectangles are mapped; those that fail to map are
  // dropped silently.
  for (std::size_t i = 0; i < logical.size() && i < MAX_CLIP_RECTS; ++i) {
    if (const auto r = logical_rect_to_device(dc, logical[i])) kept.push_back(*r);
  }
  dc.clip_rects = combine_clip_rects(dc.clip_rects, kept, mode, dc.device_bounds);
}

bool play_clip_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  switch (type) {
    case EMR_INTERSECTCLIPRECT:
      // A record too short for its rectangle is still reported as handled, with no change to the
      // clip.
      if (const auto rect = read_logical_rect(core::ByteReader(record), 8)) intersect_clip_rect(dc, *rect);
      return true;
    case EMR_EXCLUDECLIPRECT:
      if (const auto rect = read_logical_rect(core::ByteReader(record), 8)) exclude_clip_rect(dc, *rect);
      return true;
    case EMR_EXTSELECTCLIPRGN: play_ext_select_clip_rgn(dc, record); return true;
    default: return false;
  }
}

}  // namespace vantrel::metafile
