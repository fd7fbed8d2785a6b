// vantrel_model: the document model: presentation, masters, layouts, slides,
// shapes, drawing and text properties, themes, colours, placeholder
// inheritance and the built-in defaults.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it:
//   color.hpp          PackedColor, Color, colour keywords and arithmetic
//   drawing.hpp        Fill, Line, EffectList, ShapeStyle; line merge, dashes
//   hyperlink.hpp      HyperlinkAction
//   shared_record.hpp  SharedRecord, SharedOptional: shared read-only handles
//   text.hpp           TextBody, paragraphs, runs; merges, plain-text helpers
//   shape.hpp          Shape, ShapeKind, Placeholder, Geometry, Table
//   theme.hpp          Theme and the default theme
//   presentation.hpp   Presentation, SlideMaster, SlideLayout, Slide; id walks
//   style_context.hpp  colour maps, StyleContext, colour resolution
//   inheritance.hpp    placeholder chain and effective properties
//   defaults.hpp       default presentation, master, layouts, text styles
//   chart.hpp          Chart and its records, kind sets, axis scales, waterfall
//   trendline.hpp      trendline fits, curves and labels; error-bar ranges
//   category_tree.hpp  the category tree of treemaps and sunbursts
//   histogram.hpp      histogram bins and the derived histogram and pareto charts
//   box_whisker.hpp    box-and-whisker groups and statistics
//   numfmt.hpp         number-format codes
//   media.hpp, custom_data.hpp, smartart.hpp, show.hpp, document_info.hpp,
//   table_style.hpp, animation.hpp, comment.hpp: records kept with the model
//   limits.hpp         the model's limits
#pragma once

#include "vantrel/model/box_whisker.hpp"
#include "vantrel/model/category_tree.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/defaults.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/histogram.hpp"
#include "vantrel/model/hyperlink.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/model/numfmt.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/shared_record.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/model/theme.hpp"
#include "vantrel/model/trendline.hpp"
