// vantrel_model: the document model: presentation, masters, layouts, slides, shapes, drawing and text properties, themes, colours, placeholder inheritance and the built-in defaults.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
