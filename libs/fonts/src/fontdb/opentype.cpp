/*
 * Wraps font bytes, which are either a static span or a shared file, in HarfBuzz blobs and opens
 * faces from them. RAII owners release the HarfBuzz references. open_face checks the collection
 * tag and the index first. open_from_blob then builds the face and drops the caller's blob
 * reference, so the face holds the blob alone. table_bytes and has_color_tables only read tables
 * of a face that is already open.
 */
#include "fontdb/opentype.hpp"

#include <memory>
#include <utility>

namespace vantrel::fonts {

ShaperData::~ShaperData() {
  hb_font_destroy(font);
  hb_face_destroy(face);
}

FaceRef::~FaceRef() { hb_face_destroy(face_); }

std::span<const std::uint8_t> font_bytes(const FontData& data) {
  if (const auto* s = std::get_if<StaticFontBytes>(&data)) return s->bytes;
  const auto& file = std::get<SharedFontFile>(data);
  // A null shared file yields an empty span. blob_for turns that into an empty blob, and open_face
  // then returns an empty FaceRef.
  if (!file) return {};
  return {file->data(), file->size()};
}

hb_tag_t tag_of(std::string_view tag) {
  return hb_tag_from_string(tag.data(), static_cast<int>(tag.size()));
}

hb_blob_t* blob_for(const FontData& data) {
  auto bytes = font_bytes(data);
  // HarfBuzz takes blob lengths as unsigned int, so data longer than UINT32_MAX bytes gets the
  // empty blob instead of a truncated length.
  if (bytes.size() > static_cast<std::size_t>(UINT32_MAX)) return hb_blob_get_empty();
  const char* ptr = reinterpret_cast<const char*>(bytes.data());
  auto len = static_cast<unsigned>(bytes.size());
  if (const auto* file = std::get_if<SharedFontFile>(&data)) {
    // The blob owns a heap copy of the shared handle, and its destroy callback deletes it, so the
    // file bytes outlive the caller's FontData. Static bytes get no keeper and must outlive every
    // blob made from them.
    auto* keep = new SharedFontFile(*file);
    return hb_blob_create(ptr, len, HB_MEMORY_MODE_READONLY, keep,
                          [](void* p) { delete static_cast<SharedFontFile*>(p); });
  }
  return hb_blob_create(ptr, len, HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

namespace {

// A face opens when its table directory lists at least one table.
FaceRef open_from_blob(hb_blob_t* blob, std::uint32_t face_index) {
  hb_face_t* face = hb_face_create(blob, face_index);
  // The face keeps its own reference to the blob, so the reference passed in is released here in
  // every case.
  hb_blob_destroy(blob);
  // hb_face_create returns a face even for unparsable bytes or an index out of range, so a face
  // that lists zero tables counts as not opened.
  if (hb_face_get_table_tags(face, 0, nullptr, nullptr) == 0) {
    hb_face_destroy(face);
    return FaceRef();
  }
  return FaceRef(face);
}

}  // namespace

FaceRef open_face(const FontData& data, std::uint32_t face_index) {
  // HarfBuzz gives a single font for any index; only a collection has more than index 0.
  auto bytes = font_bytes(data);
  // Example: bytes starting with t, t, c, f and index 2 go on to HarfBuzz. A plain font asked for
  // index 1 returns empty before any blob is built.
  bool collection = bytes.size() >= 4 && bytes[0] == 't' && bytes[1] == 't' && bytes[2] == 'c' && bytes[3] == 'f';
  if (face_index != 0 && !collection) return FaceRef();
  return open_from_blob(blob_for(data), face_index);
}

FaceRef open_face_bytes(std::span<const std::uint8_t> bytes, std::uint32_t face_index) {
  return open_face(FontData(StaticFontBytes{bytes}), face_index);
}

std::span<const std::uint8_t> table_bytes(hb_face_t* face, std::string_view tag) {
  hb_blob_t* blob = hb_face_reference_table(face, tag_of(tag));
  unsigned len = 0;
  const char* ptr = hb_blob_get_data(blob, &len);
  std::span<const std::uint8_t> out;
  // A null or zero-length table leaves the span empty, which callers read as a missing table.
  if (ptr && len) out = {reinterpret_cast<const std::uint8_t*>(ptr), len};
  hb_blob_destroy(blob);
  return out;
}

bool has_color_tables(hb_face_t* face) {
  // The SVG tag has a trailing space to fill four characters. The first table found ends the
  // search with true.
  for (std::string_view tag : {"COLR", "CBDT", "sbix", "SVG "}) {
    if (!table_bytes(face, tag).empty()) return true;
  }
  return false;
}

}  // namespace vantrel::fonts
