// vantrel_text: the text engine's layout: from a text body of the model to
// shaped characters, lines, glyph runs and decoration bands, in points. No
// drawing happens here; the renderer draws what this library lays out.
//
//  limits.hpp             every limit and budget of the engine, one constant each
//  laid_out_text.hpp      TextLayoutRequest, LaidOutText, GlyphRun, TextLine, TextDecoration
//  body_layout.hpp        whole bodies: one layout pass, autofit, a cell's needed height; TextBudget
//  line_breaking.hpp      break opportunities and the filling of lines
//  line_building.hpp      the geometry of each line: metrics, tabs, justification, visual order
//  glyph_runs.hpp         glyph runs and decoration bands of a placed line; right-to-left bullets
//  paragraph_layout.hpp   ParagraphLayout, build_paragraph_layout, the numbering counters
//  paragraph_shaping.hpp  ShapedChar, shape_paragraph: faces, fallback and glyphs per character
//  run_shaping.hpp        OpenType shaping of a byte range with one face; the character-map twins
//  script.hpp             scripts of characters, pieces for shaping, right-to-left languages
//  bidi.hpp               directional runs and bidi levels of a paragraph
//  run_style.hpp          RunStyle, resolve_run_style, fallback_face_for_run
//  underline.hpp          underline codes, dash presets and bands
//  symbol_fonts.hpp       symbol-font names and their characters
//  autonumber.hpp         the texts of automatic numbers
//  fields.hpp             FieldResolver, SlideFields, the slide and chart resolvers, date formats
#pragma once
#include "vantrel/text/autonumber.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/fields.hpp"
#include "vantrel/text/glyph_runs.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/line_breaking.hpp"
#include "vantrel/text/line_building.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_shaping.hpp"
#include "vantrel/text/run_style.hpp"
#include "vantrel/text/script.hpp"
#include "vantrel/text/symbol_fonts.hpp"
#include "vantrel/text/underline.hpp"
