// vantrel_fonts: the process-wide font database: system scan, faces, family resolution, fallback, glyph outlines.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
