// vantrel_metafile: playback of EMF, EMF+ and WMF pictures, and device-independent bitmaps.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
//  dib.hpp     decoding device-independent bitmaps to RGBA8, and the pixel
//              operations of bitmap records (mirroring, transparency, cropping)
//  limits.hpp  the library's limits
#pragma once
#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/limits.hpp"
