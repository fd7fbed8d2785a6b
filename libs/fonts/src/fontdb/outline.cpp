// Glyph outlines read through HarfBuzz's drawing interface into y-down paths,
// and the database's outline cache.
#include <hb.h>

#include "fontdb/opentype.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts {
namespace {

// The pen: every point (x, y) of the font becomes (x, -y).
void outline_pen_move_to(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
  // The path pointer is the draw data that read_outline passes to hb_font_get_glyph_shape. y is
  // widened to double before it is negated.
  static_cast<core::Path*>(path)->move_to({x, -static_cast<double>(y)});
}
void outline_pen_line_to(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
  static_cast<core::Path*>(path)->line_to({x, -static_cast<double>(y)});
}
void outline_pen_quad_to(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float cx, float cy, float x, float y,
                         void*) {
  static_cast<core::Path*>(path)->quad_to({cx, -static_cast<double>(cy)}, {x, -static_cast<double>(y)});
}
void outline_pen_curve_to(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float c1x, float c1y, float c2x,
                          float c2y, float x, float y, void*) {
  static_cast<core::Path*>(path)->cubic_to({c1x, -static_cast<double>(c1y)}, {c2x, -static_cast<double>(c2y)},
                                           {x, -static_cast<double>(y)});
}
void outline_pen_close(hb_draw_funcs_t*, void* path, hb_draw_state_t*, void*) {
  static_cast<core::Path*>(path)->close();
}

// Built once, on the first call, as a function-local static, so concurrent first callers still
// build it only once. It is made immutable, so every outline read shares one set of callbacks.
hb_draw_funcs_t* outline_pen() {
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(f, outline_pen_move_to, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(f, outline_pen_line_to, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(f, outline_pen_quad_to, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(f, outline_pen_curve_to, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(f, outline_pen_close, nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// Puts the face id in the high 32 bits and the glyph in the low 32, so distinct pairs never
// collide. Example: face 3, glyph 5 gives 0x0000000300000005.
std::uint64_t outline_key(std::uint32_t face_id, std::uint32_t glyph) {
  return (std::uint64_t{face_id} << 32) | glyph;
}

core::Path read_outline(const FontFace& face, std::uint32_t glyph) {
  core::Path path;
  hb_font_t* font = shaper_font(face);
  // A face with no shaper font, or a glyph at or past the glyph count, yields an empty path. The
  // cache stores that empty path like any other.
  if (!font || glyph >= hb_face_get_glyph_count(hb_font_get_face(font))) return path;
  hb_font_get_glyph_shape(font, glyph, outline_pen(), &path);
  return path;
}

}  // namespace

GlyphOutline cached_glyph_outline(FontDb& db, const FaceHandle& face, std::uint32_t glyph) {
  std::uint64_t key = outline_key(face->face_id, glyph);
  {
    // The lock is released before drawing, so reading an outline does not block other lookups. Two
    // threads that miss the same key both draw it, and the later insert_or_assign replaces the
    // earlier entry.
    std::lock_guard lock(db.outline_lock);
    if (auto it = db.outlines.find(key); it != db.outlines.end()) return it->second;
  }
  GlyphOutline outline = std::make_shared<const core::Path>(read_outline(*face, glyph));
  std::lock_guard lock(db.outline_lock);
  // At the limit the whole cache is dropped instead of single entries. Outlines already returned
  // stay alive through their shared pointers.
  if (db.outlines.size() >= MAX_OUTLINE_CACHE_ENTRIES) db.outlines.clear();
  db.outlines.insert_or_assign(key, outline);
  return outline;
}

}  // namespace vantrel::fonts
