// A long open polyline cut into columns of the device for stroking.
//
// cairo's scan converter keeps every edge of a stroke's outline that crosses
// a pixel row in one list, sorted along the row, and walks that list on
// every sample row; a long zigzagging line piles thousands of edges onto
// each row and the walks outgrow the processor's caches. Stroked column by
// column, each column clipped to whole pixels and given only the segments
// whose stroke can reach it (with one more segment on either side, so that
// every join within the column is the one the whole line makes), the
// converter sees the same outline within each column, with short lists.
//
// The converter also decides row by row whether to sample the row at every
// sub-row or to step over it at once, from every edge of the row: the same
// pixels need the same decision. The whole line is sampled at every sub-row
// of a row where one of its edges starts or ends; the rows where that is
// certain from the segments' ends are the ones cut into columns, and each
// column gets a line of its own beyond its left side (the clip turns its
// edges into upright ones on the column's border, which cover nothing) with
// an edge ending in every row, so that the columns are sampled at every
// sub-row too. The rows above and below are stroked whole.
//
// A clip's border would move the coverage of the pixels along it by up to a
// level, so the raster context strokes each column on a scratch copy of its
// pixels, clipped a little wider, and keeps only the column's own pixels.
//
// A dense noisy line lays most of its segments inside the stroke of the
// others; a column leaves those out (covered_segments.hpp), which the
// converter would otherwise walk on every sample row for nothing.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "device_path.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

// A run of consecutive segments of the line: segment i runs from the end of
// element i to the end of element i + 1.
struct SegmentRun {
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive
};

// One column of device pixels, [x0, x1), and the runs of segments stroked
// within it (an index range of StrokeBands::runs).
struct StrokeBand {
  double x0 = 0;
  double x1 = 0;
  std::size_t first_run = 0;
  std::size_t end_run = 0;
};

struct StrokeBands {
  // Device rows [row0, row1) are stroked column by column; the rows above
  // row0 and from row1 on are stroked whole. Row1 holds a certain edge end
  // too, since the clip's top edge starts edges there.
  double row0 = 0;
  double row1 = 0;
  double reach = 0;       // how far the stroke lies from the line, device pixels
  double mark_swing = 0;  // sideways swing of the row-mark line per row, device pixels
  std::vector<StrokeBand> bands;
  std::vector<SegmentRun> runs;
};

// The columns for stroking the polyline `path` of `width` (user units) with
// round joins and `cap` at both ends under `t`, where `reach` is how far, in
// device pixels, the stroke can lie from the line (half its width lengthened
// by joins and caps), within the device box `shown`. With round or square
// caps, a column leaves out the segments that the stroke of its other
// segments covers there. None when the path is not one open polyline of many
// segments, when `t` rotates or shears, when its segments each reach across
// many columns, or when the rows cannot all be told apart as sampled at
// every sub-row.
std::optional<StrokeBands> stroke_bands(const core::Path& path, const core::Affine& t, double width, double reach,
                                        LineCap cap, const DeviceBox& shown);

// The path stroked within a column, in user units: the column's runs, each a
// sub-path, and the line of row marks beyond the column's left side.
core::Path band_path(const core::Path& path, const core::Affine& t, const StrokeBands& banded,
                     const StrokeBand& band);

}  // namespace vantrel::render::raster
