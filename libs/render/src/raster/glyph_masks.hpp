// Coverage masks of glyph outlines, kept per thread. Text draws the same few
// glyphs at the same size many times, and scan-converting an outline costs
// far more than compositing its coverage: a glyph is rasterised once for
// each sub-pixel phase of its position and then composited from its mask.
// A mask depends only on the outline, the transform's linear part, the phase
// and the fill rule, so what the cache holds never changes what is drawn.
#pragma once
#include <cairo.h>

#include <memory>
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::raster {

// A cached mask and the device pixel its top-left corner goes to. The
// surface is borrowed from the calling thread's cache and is valid until the
// next call; it is null when the glyph covers no pixel.
struct GlyphMaskPlacement {
  cairo_surface_t* mask = nullptr;
  int x = 0;
  int y = 0;
};

// The coverage of `outline` filled with `rule` under `transform`, whose
// translation is rounded to the nearest phase (GLYPH_MASK_PHASES per pixel).
// None when the glyph's device box is larger than a cached mask may be
// (GLYPH_MASK_MAX_SIDE) or lies beyond the rasterizer's range: such glyphs
// are filled as paths.
std::optional<GlyphMaskPlacement> glyph_mask(const std::shared_ptr<const core::Path>& outline,
                                             const core::Affine& transform, FillRule rule);

}  // namespace vantrel::render::raster
