// vantrel_pptx: package access (ZIP, relationships, media, compound files), the XML element tree, and the readers that turn a .pptx into the document model.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
