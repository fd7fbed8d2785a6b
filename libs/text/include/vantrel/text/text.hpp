// vantrel_text: the text engine's layout: from a paragraph of the model to
// shaped characters, lines, glyph runs and decoration bands, in points. No
// drawing happens here; the renderer draws what this library lays out.
//
//  limits.hpp             every limit of the engine, one constant each
//  laid_out_text.hpp      TextLayoutRequest, LaidOutText, GlyphRun, TextLine, TextDecoration
//  fields.hpp             FieldResolver, SlideFields, the slide and chart resolvers
//  underline.hpp          underline codes and bands
//  run_style.hpp          RunStyle, resolve_run_style, fallback_face_for_run
//  paragraph_shaping.hpp  ShapedChar, shape_paragraph
//  paragraph_layout.hpp   ParagraphLayout, build_paragraph_layout, numbering counters
#pragma once
#include "vantrel/text/fields.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_style.hpp"
#include "vantrel/text/underline.hpp"
