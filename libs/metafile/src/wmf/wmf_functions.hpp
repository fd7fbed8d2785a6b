// The WMF record functions the player handles, and the record size in 16-bit
// words below which each of them has no effect.
#pragma once
#include <cstdint>

namespace vantrel::metafile {

// Function 0 ends the record loop in play_records, and play_records also falls back to it when the
// function word cannot be read. It has no entry in NEEDS, so play_wmf_record would skip it.
inline constexpr std::uint16_t META_EOF = 0x0000;
// Each constant from here on has one entry in the NEEDS table of wmf_records.cpp giving its
// minimum size in words. Any function number missing from that table gets 0, and its records are
// skipped.
inline constexpr std::uint16_t META_SAVEDC = 0x001E;
// META_CREATEPALETTE, META_CREATEPATTERNBRUSH and META_CREATEREGION are only stored as placeholder
// objects.
inline constexpr std::uint16_t META_CREATEPALETTE = 0x00F7;
inline constexpr std::uint16_t META_SETBKMODE = 0x0102;
inline constexpr std::uint16_t META_SETMAPMODE = 0x0103;
inline constexpr std::uint16_t META_SETROP2 = 0x0104;
inline constexpr std::uint16_t META_SETPOLYFILLMODE = 0x0106;
inline constexpr std::uint16_t META_RESTOREDC = 0x0127;
inline constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
inline constexpr std::uint16_t META_SETTEXTALIGN = 0x012E;
inline constexpr std::uint16_t META_DIBCREATEPATTERNBRUSH = 0x0142;
inline constexpr std::uint16_t META_DELETEOBJECT = 0x01F0;
inline constexpr std::uint16_t META_CREATEPATTERNBRUSH = 0x01F9;
inline constexpr std::uint16_t META_SETBKCOLOR = 0x0201;
inline constexpr std::uint16_t META_SETTEXTCOLOR = 0x0209;
inline constexpr std::uint16_t META_SETWINDOWORG = 0x020B;
// Besides setting the window extent, the first META_SETWINDOWEXT of a file without a placeable
// header can make play_records copy that extent into the viewport extent.
inline constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
inline constexpr std::uint16_t META_SETVIEWPORTORG = 0x020D;
inline constexpr std::uint16_t META_SETVIEWPORTEXT = 0x020E;
inline constexpr std::uint16_t META_LINETO = 0x0213;
inline constexpr std::uint16_t META_MOVETO = 0x0214;
inline constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
inline constexpr std::uint16_t META_CREATEFONTINDIRECT = 0x02FB;
inline constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
inline constexpr std::uint16_t META_POLYGON = 0x0324;
inline constexpr std::uint16_t META_POLYLINE = 0x0325;
inline constexpr std::uint16_t META_EXCLUDECLIPRECT = 0x0415;
inline constexpr std::uint16_t META_INTERSECTCLIPRECT = 0x0416;
inline constexpr std::uint16_t META_ELLIPSE = 0x0418;
inline constexpr std::uint16_t META_RECTANGLE = 0x041B;
inline constexpr std::uint16_t META_TEXTOUT = 0x0521;
inline constexpr std::uint16_t META_POLYPOLYGON = 0x0538;
inline constexpr std::uint16_t META_ROUNDRECT = 0x061C;
// META_PATBLT and the three DIB functions below are all passed on to play_wmf_blit.
inline constexpr std::uint16_t META_PATBLT = 0x061D;
inline constexpr std::uint16_t META_CREATEREGION = 0x06FF;
inline constexpr std::uint16_t META_ARC = 0x0817;
inline constexpr std::uint16_t META_PIE = 0x081A;
inline constexpr std::uint16_t META_CHORD = 0x0830;
inline constexpr std::uint16_t META_DIBBITBLT = 0x0940;
inline constexpr std::uint16_t META_EXTTEXTOUT = 0x0A32;
inline constexpr std::uint16_t META_DIBSTRETCHBLT = 0x0B41;
inline constexpr std::uint16_t META_STRETCHDIB = 0x0F43;

// The record size in words below which a handled function has no effect; 0
// for functions that are skipped.
std::uint32_t wmf_record_needs(std::uint16_t function);

}  // namespace vantrel::metafile
