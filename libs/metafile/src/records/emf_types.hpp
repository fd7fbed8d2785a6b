// EMF record type numbers of the records the players handle.
#pragma once
#include <cstdint>

namespace vantrel::metafile {

// Type numbers are fixed by the EMF format; the gaps are types the players do not handle, so a
// value here must never be changed to fit a name.
inline constexpr std::uint32_t EMR_HEADER = 1;
// The 32-bit poly forms run 2 to 8; is_wide in the poly handlers treats any type below
// EMR_POLYBEZIER16 as having 32-bit points.
inline constexpr std::uint32_t EMR_POLYBEZIER = 2;
inline constexpr std::uint32_t EMR_POLYGON = 3;
inline constexpr std::uint32_t EMR_POLYLINE = 4;
inline constexpr std::uint32_t EMR_POLYBEZIERTO = 5;
inline constexpr std::uint32_t EMR_POLYLINETO = 6;
inline constexpr std::uint32_t EMR_POLYPOLYLINE = 7;
inline constexpr std::uint32_t EMR_POLYPOLYGON = 8;
// These four records, with EMR_SETMAPMODE, describe how logical units map to device units.
inline constexpr std::uint32_t EMR_SETWINDOWEXTEX = 9;
inline constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
inline constexpr std::uint32_t EMR_SETVIEWPORTEXTEX = 11;
inline constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;
// play_emf_records stops at this record and does not count it among the records played.
inline constexpr std::uint32_t EMR_EOF = 14;
inline constexpr std::uint32_t EMR_SETMAPMODE = 17;
inline constexpr std::uint32_t EMR_SETBKMODE = 18;
inline constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
inline constexpr std::uint32_t EMR_SETROP2 = 20;
inline constexpr std::uint32_t EMR_SETTEXTALIGN = 22;
inline constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
inline constexpr std::uint32_t EMR_SETBKCOLOR = 25;
inline constexpr std::uint32_t EMR_MOVETOEX = 27;
inline constexpr std::uint32_t EMR_EXCLUDECLIPRECT = 29;
inline constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
// A save and its matching restore work as a pair on the device context state.
inline constexpr std::uint32_t EMR_SAVEDC = 33;
inline constexpr std::uint32_t EMR_RESTOREDC = 34;
inline constexpr std::uint32_t EMR_SETWORLDTRANSFORM = 35;
inline constexpr std::uint32_t EMR_MODIFYWORLDTRANSFORM = 36;
inline constexpr std::uint32_t EMR_SELECTOBJECT = 37;
inline constexpr std::uint32_t EMR_CREATEPEN = 38;
inline constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
inline constexpr std::uint32_t EMR_DELETEOBJECT = 40;
inline constexpr std::uint32_t EMR_ELLIPSE = 42;
inline constexpr std::uint32_t EMR_RECTANGLE = 43;
inline constexpr std::uint32_t EMR_ROUNDRECT = 44;
inline constexpr std::uint32_t EMR_ARC = 45;
inline constexpr std::uint32_t EMR_CHORD = 46;
inline constexpr std::uint32_t EMR_PIE = 47;
inline constexpr std::uint32_t EMR_LINETO = 54;
inline constexpr std::uint32_t EMR_BEGINPATH = 59;
inline constexpr std::uint32_t EMR_ENDPATH = 60;
inline constexpr std::uint32_t EMR_CLOSEFIGURE = 61;
inline constexpr std::uint32_t EMR_FILLPATH = 62;
inline constexpr std::uint32_t EMR_STROKEANDFILLPATH = 63;
inline constexpr std::uint32_t EMR_STROKEPATH = 64;
// Comment records are where EMF+ data travels; the record loop hands them to the EMF+ state.
inline constexpr std::uint32_t EMR_COMMENT = 70;
inline constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
inline constexpr std::uint32_t EMR_BITBLT = 76;
inline constexpr std::uint32_t EMR_STRETCHBLT = 77;
inline constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
inline constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
inline constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
inline constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
inline constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
// First of the 16-bit poly forms, 85 to 91, which carry their points as 16-bit pairs; their order
// matches the 32-bit forms 2 to 8, each offset by 83.
inline constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
inline constexpr std::uint32_t EMR_POLYGON16 = 86;
inline constexpr std::uint32_t EMR_POLYLINE16 = 87;
inline constexpr std::uint32_t EMR_POLYBEZIERTO16 = 88;
inline constexpr std::uint32_t EMR_POLYLINETO16 = 89;
// The two 16-bit poly-poly forms are read by read_polypoly_record with wide false.
inline constexpr std::uint32_t EMR_POLYPOLYLINE16 = 90;
inline constexpr std::uint32_t EMR_POLYPOLYGON16 = 91;
inline constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
inline constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
inline constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
inline constexpr std::uint32_t EMR_SMALLTEXTOUT = 108;
inline constexpr std::uint32_t EMR_ALPHABLEND = 114;

}  // namespace vantrel::metafile
