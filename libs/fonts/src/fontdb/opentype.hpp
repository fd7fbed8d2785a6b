// Access to font bytes through HarfBuzz's face reader: opening a face of a
// file or collection, and raw table bytes by tag.
#pragma once
#include <hb.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

// The shaper's per-face data: the face and the font object (unscaled, at the
// face's variation coordinates), both immutable once built.
struct ShaperData {
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  ShaperData() = default;
  ShaperData(const ShaperData&) = delete;
  ShaperData& operator=(const ShaperData&) = delete;
  ~ShaperData();
};

// The shaper's opened face of a face (null for a face built without one).
inline hb_face_t* shaper_face(const FontFace& face) { return face.shaper ? face.shaper->face : nullptr; }

// Owns one reference to a HarfBuzz face.
class FaceRef {
 public:
  FaceRef() = default;
  explicit FaceRef(hb_face_t* face) : face_(face) {}
  FaceRef(const FaceRef&) = delete;
  FaceRef& operator=(const FaceRef&) = delete;
  FaceRef(FaceRef&& o) noexcept : face_(o.face_) { o.face_ = nullptr; }
  ~FaceRef();
  hb_face_t* get() const { return face_; }
  hb_face_t* release() {
    hb_face_t* f = face_;
    face_ = nullptr;
    return f;
  }
  explicit operator bool() const { return face_ != nullptr; }

 private:
  hb_face_t* face_ = nullptr;
};

// A blob over the font data; a shared file is kept alive by the blob.
hb_blob_t* blob_for(const FontData& data);

// Opens the face at the index; empty when the bytes hold no such face.
FaceRef open_face(const FontData& data, std::uint32_t face_index);
FaceRef open_face_bytes(std::span<const std::uint8_t> bytes, std::uint32_t face_index);

// The bytes of one table of an opened face (empty when missing); valid while
// the face is held.
std::span<const std::uint8_t> table_bytes(hb_face_t* face, std::string_view tag);

hb_tag_t tag_of(std::string_view tag);

// Weight class and italic flag of a face, without variations, from its OS/2
// table (its head table's style bits when OS/2 is too short).
struct StyleAttributes {
  float weight = 400;
  bool italic = false;
};
StyleAttributes style_attributes(std::span<const std::uint8_t> os2, std::span<const std::uint8_t> head);

// True when the opened face has a COLR, CBDT, sbix or SVG table.
bool has_color_tables(hb_face_t* face);

}  // namespace vantrel::fonts
