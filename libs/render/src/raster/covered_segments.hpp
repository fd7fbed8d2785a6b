// Segments of a dense line that its other segments' stroke covers.
//
// A noisy line with dozens of points per pixel column lays each segment's
// stroke over the strokes of its neighbours: only the segments near the
// edge of the band the line sweeps show. cairo still walks every edge of
// every segment on every sample row, so leaving out segments whose stroke,
// and the caps the cut leaves at their ends, lies wholly inside the stroke
// of the segments kept saves most of the work, and cannot change a pixel:
// the outline of a stroke winds the same way around everything it covers,
// so the region it fills is the union of its pieces, and a piece inside the
// others adds nothing to it.
#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "vantrel/core/path.hpp"

namespace vantrel::render::raster {

// The radii a stroke certainly covers and may reach around its line, in
// device pixels: cairo's outline lies between them, its round joins and caps
// flattened within its tolerance and its points rounded to its fixed grid.
struct StrokeRadii {
  double inner = 0;
  double outer = 0;
};

// For each of `members` (indices of segments of the device polyline
// `device`, segment i running from point i to point i + 1, in path order),
// whether the stroke of the members not flagged covers it, with the caps
// left at its ends when it is dropped, everywhere within device columns
// [x0, x1).
std::vector<bool> covered_segments(const std::vector<core::Point>& device, std::span<const std::size_t> members,
                                   double x0, double x1, const StrokeRadii& radii);

}  // namespace vantrel::render::raster
