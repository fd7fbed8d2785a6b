// Limits of the slide renderer: each constant bounds one structure or one
// piece of input-driven work.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::render {

// ---- Raster context and PNG encoding ----

// Nesting of pushed layers that get a surface of their own; deeper pushes
// draw into the layer below (each layer may hold a canvas-sized surface).
inline constexpr std::size_t MAX_LAYER_DEPTH = 128;
// Largest absolute device coordinate handed to the rasterizer; its 24.8
// fixed-point numbers end at 8,388,607, and strokes and curves need room.
inline constexpr double MAX_DEVICE_COORDINATE = 4'000'000.0;
// Sub-pixel positions a cached glyph mask is made for, per device pixel
// along each axis: a glyph drawn from its mask lies within an eighth of a
// pixel of its exact place.
inline constexpr double GLYPH_MASK_PHASES = 4.0;
// Longest side, in device pixels, of a glyph drawn from a cached mask; larger
// glyphs are filled as paths.
inline constexpr double GLYPH_MASK_MAX_SIDE = 256.0;
// Bytes of glyph masks one thread keeps; past it the cache starts again.
inline constexpr std::uint64_t GLYPH_MASK_CACHE_BYTES = 32ull << 20;
// Smallest absolute determinant of a transform that draws; nearer 0 the
// rasterizer's inverse matrices overflow.
inline constexpr double MIN_TRANSFORM_DETERMINANT = 1e-12;
// Largest side of an image paint in pixels (the rasterizer's surface limit).
inline constexpr unsigned MAX_IMAGE_PAINT_SIDE = 32767;
// Smallest dash period, in device pixels, drawn as dashes; a finer
// pattern is drawn as a solid line.
inline constexpr double MIN_DASH_PERIOD_PIXELS = 0.01;
// Dashes one stroke may produce; a finer pattern is drawn as a solid line.
inline constexpr double MAX_DASHES_PER_STROKE = 1'000'000.0;
// An open polyline of more segments than this is stroked column by column
// of the device, each column given about STROKE_BAND_SEGMENTS of them,
// which keeps the rasterizer's lists of edges per pixel row short; the
// pixels are the same. A line whose segments would each be repeated in
// more than STROKE_BAND_MAX_REPEATS columns on average is stroked whole.
// A column is at least STROKE_BAND_MIN_PIXELS wide, which bounds the
// columns, and the row marks each gets (a short line per row), by the
// canvas.
inline constexpr std::size_t STROKE_BAND_MIN_SEGMENTS = 4'096;
inline constexpr std::size_t STROKE_BAND_SEGMENTS = 2'048;
inline constexpr std::size_t STROKE_BAND_MAX_REPEATS = 4;
inline constexpr double STROKE_BAND_MIN_PIXELS = 8.0;
// A column leaves out the segments the stroke of its others covers; a
// segment wider than this, in device pixels, is kept without being checked,
// which bounds the check's work per segment.
inline constexpr double STROKE_COVER_MAX_SEGMENT_PIXELS = 16.0;
// Largest blur deviation, in device pixels.
inline constexpr double MAX_BLUR_DEVIATION = 500.0;
// Largest width or height, in device pixels, of a shape outline that is drawn.
inline constexpr double MAX_OUTLINE_DEVICE_EXTENT = 10'000'000.0;
// Converted image paints a context keeps for reuse.
inline constexpr std::size_t IMAGE_SURFACE_CACHE_ENTRIES = 8;
// Bytes of converted image paints kept beyond the most recent one; the
// cache outlives a context when a thread's raster resources hold it.
inline constexpr std::size_t IMAGE_SURFACE_CACHE_BYTES = std::size_t{16} << 20;

// ---- end of raster context and PNG encoding ----

// ---- Drawing budget ----
//
// Every fill, stroke and layer of a slide's canvas is charged before it is
// painted, in drawing units: one unit is about a nanosecond of painting in a
// release build (measured by bench_drawing_budget, whose figures these
// weights follow). Pixels are device pixels within the canvas and the clips
// of the open layers.

// Drawing units one slide may spend, its master and layout shapes included:
// about a second of painting. Once a call has been charged past it, the
// slide's later shapes are skipped. Nine in ten corpus slides spend under
// 5 % of it; the most, 39 %, goes to a slide-sized photograph reduced at
// high quality.
inline constexpr std::uint64_t SLIDE_DRAWING_BUDGET = 1'000'000'000;
// Per pixel covered by a solid paint (opaque or not).
inline constexpr double SOLID_PIXEL_COST = 0.5;
// Per pixel covered by a linear, a two-point radial and a sweep gradient,
// before the stops' share; a sweep gradient is worked out pixel by pixel.
inline constexpr double LINEAR_GRADIENT_PIXEL_COST = 6.0;
inline constexpr double RADIAL_GRADIENT_PIXEL_COST = 11.0;
inline constexpr double SWEEP_GRADIENT_PIXEL_COST = 120.0;
// Per pixel and per colour stop of a gradient (256 stops about double a
// linear gradient's cost).
inline constexpr double GRADIENT_STOP_PIXEL_COST = 0.07;
// Per pixel covered by an image paint that is enlarged, kept at its size or
// sampled at low or medium quality (path gradients, patterns, tiles).
inline constexpr double IMAGE_PIXEL_COST = 2.0;
// Per pixel and per image pixel behind it, for an image reduced at high
// quality: the filter reads every image pixel a device pixel covers, so a
// picture reduced twice along each side costs four times this.
inline constexpr double REDUCED_IMAGE_PIXEL_COST = 45.0;
// Per image pixel converted to the rasterizer's format (once per picture
// the context's cache does not hold).
inline constexpr double IMAGE_CONVERSION_PIXEL_COST = 2.0;
// Per pixel of the clip a translucent image paint is composited through.
inline constexpr double PAINT_GROUP_PIXEL_COST = 2.0;
// Per device row and per device column an edge of a filled or stroked path
// crosses (a stroke's outline has two edges along its path).
inline constexpr double EDGE_ROW_COST = 50.0;
inline constexpr double EDGE_COLUMN_COST = 10.0;
// Per path element handed to the rasterizer, and per call.
inline constexpr double PATH_ELEMENT_COST = 30.0;
inline constexpr double DRAW_CALL_COST = 2'000.0;
// Per dash period of a dashed stroke (each dash is a stroke of its own, with
// its caps).
inline constexpr double DASH_PERIOD_COST = 5'000.0;
// Per pixel of a pushed layer's clipped area (its surface and its
// compositing), of a layer's mask, and of a blurred layer.
inline constexpr double LAYER_PIXEL_COST = 0.5;
inline constexpr double LAYER_MASK_PIXEL_COST = 4.0;
inline constexpr double BLUR_PIXEL_COST = 14.0;

// ---- end of drawing budget ----

// ---- Slide job and pipeline ----

// Largest canvas side in pixels; every side fits the rasterizer's 16-bit sizes.
inline constexpr std::uint32_t MAX_CANVAS_SIDE = 16000;
// Pixel buffers of encoded slides kept for the next slides' canvases; the
// buffers of the slides in flight are in use, not kept.
inline constexpr std::size_t MAX_KEPT_SLIDE_BUFFERS = 2;
// Helper threads that compress the bands of one PNG beside the thread that
// encodes it.
inline constexpr std::size_t MAX_ENCODER_HELPER_THREADS = 7;

// ---- end of slide job and pipeline ----

// ---- Shapes and fills ----

// Group nesting below a slide's top-level shapes that is drawn; deeper
// subtrees are skipped.
inline constexpr unsigned MAX_SHAPE_TREE_DEPTH = 32;
// Shapes one slide draws in one pass (the normal pass, or all group-shadow
// passes together); later shapes are skipped.
inline constexpr std::uint64_t MAX_SHAPES_PER_PASS = 100'000;
// Margin in points around a shape's box that its line and effects add to the
// content bounds.
inline constexpr double MAX_CONTENT_MARGIN = 2000.0;
// Cells on the longer side of a path gradient's grid.
inline constexpr double PATH_GRADIENT_MAX_CELLS_PER_SIDE = 384.0;
// Cells on either side of a path gradient's grid, whatever the shape's size.
inline constexpr std::uint32_t PATH_GRADIENT_MAX_GRID_SIDE = 4096;
// Cells times outline segments one path gradient may test.
inline constexpr std::uint64_t PATH_GRADIENT_WORK_BUDGET = 64'000'000;
// Outline segments a path gradient keeps however large its grid.
inline constexpr std::uint64_t PATH_GRADIENT_MIN_SEGMENTS = 8;
// Work units one slide may spend on input-driven raster work that its own
// structure limits do not bound in total (path-gradient cells times segments);
// ordinary slides spend well under a tenth of it.
inline constexpr std::uint64_t SLIDE_WORK_BUDGET = 2'000'000'000;

// Device pixels one slide may blur, summed over the surfaces of its blurred
// layers (text shadows and glows); about 200 full-HD layers. Past it the
// effect is drawn without.
inline constexpr std::uint64_t SLIDE_BLUR_AREA_BUDGET = 400'000'000;

// Picture pixels one slide may decode, summed over its distinct pictures
// (size class and effects included), each paid for as it decodes band by
// band, or at its recorded cost when the picture cache holds it; a GIF pays
// the size it is brought to (its logical screen may be far larger than what
// its frames draw), and a picture whose data is far too small for its
// declared size pays that size before decoding. Eight 24-megapixel
// photographs fit; past it the picture is drawn as missing.
inline constexpr std::uint64_t SLIDE_PICTURE_PIXEL_BUDGET = 268'435'456;
static_assert(8 * std::uint64_t{6000} * 4000 <= SLIDE_PICTURE_PIXEL_BUDGET);

// Table cells one slide may lay out (to measure a row or to draw its text);
// cells past it keep their fills and borders but lose their text.
inline constexpr std::uint64_t SLIDE_TABLE_CELL_BUDGET = 50'000;

// ---- end of shapes and fills ----

// ---- Text drawing ----

// Glyph outlines one thread's outline cache holds; an insert into a fuller
// cache empties it first.
inline constexpr std::size_t GLYPH_OUTLINE_CACHE_ENTRIES = 200'000;
// Dashes of one dashed decoration band; the band's rest is not drawn.
inline constexpr std::size_t MAX_DECORATION_DASHES = 10'000;
// Steps of one wavy decoration band; the band's rest is not drawn.
inline constexpr std::uint64_t MAX_WAVE_STEPS = 20'000;

// Points one slide's warped text may spend: points of warp offset paths and
// cut points of bent glyph outlines and decoration bands; past it glyphs and
// bands are drawn unwarped.
inline constexpr std::uint64_t WARPED_TEXT_POINT_BUDGET = 4'000'000;
// Cut points one bending of an outline or band may add; later line pieces
// are dropped.
inline constexpr std::uint64_t MAX_WARP_BEND_POINTS = 40'000;
// Parts one straight piece of a bent outline is cut into.
inline constexpr double MAX_WARP_PIECE_PARTS = 512.0;

// ---- end of text drawing ----

// ---- 3-D shading ----

// Longer side, in pixels, of the raster a bevel is shaded in.
inline constexpr double MAX_BEVEL_RASTER_SIDE = 512.0;
// Points of one flattened contour that get extrusion walls; a longer contour
// gets none.
inline constexpr std::size_t MAX_EXTRUSION_CONTOUR_POINTS = 4096;
// Shortest projected extrusion depth, in device pixels, that is drawn.
inline constexpr double MIN_EXTRUSION_OFFSET_PIXELS = 0.25;
// Work units one extrusion face costs beside its device area: the work of
// one small fill and one stroke, in the units of the slide's work budget
// (one point-to-segment test of a bevel); measured at 8 to 30 microseconds a
// face against 5 to 9 nanoseconds a test.
inline constexpr std::uint64_t EXTRUSION_FACE_COST = 2'000;

// ---- end of 3-D shading ----

// ---- Charts ----

// Marks one slide's charts may draw (bars, points, markers, wedges, tiles,
// boxes, error bars); once a charge is refused the rest of the slide's
// charts is skipped.
inline constexpr std::uint64_t CHART_MARK_BUDGET = 2'000'000;
// Marks one chart text costs.
inline constexpr std::uint64_t CHART_TEXT_MARKS = 20;
// Points of a drawn trendline kept to place its label away from the curve.
inline constexpr std::size_t MAX_TRENDLINE_LABEL_POINTS = 64;

// ---- Colour glyphs ----

// Paint records one slide's colour glyphs may visit; past it colour glyphs
// are drawn by their outlines.
inline constexpr std::uint64_t COLOR_GLYPH_PAINT_BUDGET = 250'000;
// Paint records one colour glyph may visit at most (a layered glyph's
// largest layer count, above the paint-graph walk's own limit): a glyph is
// drawn in colour only while the slide's budget still holds this many.
inline constexpr std::uint64_t MAX_COLOR_GLYPH_RECORDS = 65'535;
// Layers one colour glyph may have open at once (clips and composite
// layers); deeper pushes are counted but have no effect.
inline constexpr std::size_t MAX_COLOR_GLYPH_LAYERS = 64;

// ---- Metafile pictures ----

// Longer side, in pixels, a metafile picture is rendered at: the wanted side
// is clamped to this range, and each canvas side to 1..METAFILE_MAX_SIDE.
inline constexpr std::uint32_t METAFILE_MIN_SIDE = 16;
inline constexpr std::uint32_t METAFILE_MAX_SIDE = 8192;
// Largest side, in pixels, of a metafile bitmap that is drawn.
inline constexpr std::uint32_t MAX_METAFILE_BITMAP_SIDE = 30000;
// Device pixels per pattern pixel below which a pattern fills with its average colour.
inline constexpr double METAFILE_PATTERN_IMAGE_MIN_SCALE = 1.5;
// Bitmap pixels per device pixel, along either side, above which a metafile
// bitmap is resized to the pixels it covers before it is drawn: cairo cannot
// hold much stronger reductions in its fixed-point image matrices.
inline constexpr double METAFILE_IMAGE_MAX_REDUCTION = 256.0;
// Area, in canvases, one metafile picture's drawing may pay for (fills,
// patterns and images their clipped bounds, strokes at most their length
// times their width, text glyph by glyph); later items are skipped. The
// corpus metafiles pay at most about 2 canvases; 16 keep a hostile picture's
// drawing to about a second at a side of 2,048 pixels.
inline constexpr std::uint64_t METAFILE_AREA_BUDGET_CANVASES = 16;
// Canvas pixels per font unit above which a metafile glyph is not drawn.
inline constexpr double MAX_METAFILE_GLYPH_SCALE = 100000.0;
// Elements of one mapped metafile glyph outline that is drawn.
inline constexpr std::size_t MAX_METAFILE_GLYPH_ELEMENTS = 10000;
// Width or height, in canvas pixels, of a metafile glyph that is drawn.
inline constexpr double MAX_METAFILE_GLYPH_EXTENT = 1e6;

// ---- end of metafile pictures ----

}  // namespace vantrel::render
