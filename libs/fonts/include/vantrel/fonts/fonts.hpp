// vantrel_fonts: the process-wide font database: system scan, faces, family resolution, fallback, glyph outlines, colour glyphs.
//
//  limits.hpp       every limit of the database, one constant each
//  face.hpp         FontFace and FaceHandle; building faces; style words
//  font_db.hpp      FontDb; the compiled-in face; directories and the system scan; loading
//                   font files; the glyph-outline cache
//  coverage.hpp     coverage, glyph ids, advances and ligature carets of a face
//  resolve.hpp      family resolution and face queries by style
//  fallback.hpp     fallback faces for characters and texts, and their preference orders
//  color_glyph.hpp  colour glyphs: CPAL palette 0 and COLR definitions played on a painter sink
#pragma once
#include "vantrel/fonts/color_glyph.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/limits.hpp"
#include "vantrel/fonts/resolve.hpp"
