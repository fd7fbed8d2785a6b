// vantrel_metafile: playback of EMF, EMF+ and WMF pictures, and device-independent bitmaps.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
