// vantrel_metafile: playback of EMF, EMF+ and WMF pictures, and device-independent bitmaps.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
//  dib.hpp     decoding device-independent bitmaps to RGBA8, and the pixel
//              operations of bitmap records (mirroring, transparency, cropping)
//  limits.hpp  the library's limits
//  picture.hpp MetafilePicture: a played metafile as items in points
//  placement.hpp  place_picture_items: a picture's items in device pixels of a canvas
//  player.hpp  play_metafile, the entry that turns EMF or WMF bytes into a picture
//  text_run.hpp  MetafileTextRun: a recorded run of metafile text
#pragma once
#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/metafile/picture.hpp"
#include "vantrel/metafile/placement.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/metafile/text_run.hpp"
