// The clip of a media picture: its media item, poster frame, trims, fades
// and bookmarks. Times are whole milliseconds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "shape_tree_readers.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

// A time attribute in milliseconds: clamped to the u32 range and truncated;
// 0 when absent or not a finite number.
std::uint32_t read_milliseconds(const XmlElement* element, std::string_view name) {
  // A missing trim or fade element reads as zero for both of its times.
  if (element == nullptr) return 0;
  const auto value = attr_f64(*element, name);
  return value ? core::saturating_cast<std::uint32_t>(*value) : 0;
}

std::vector<model::MediaBookmark> collect_media_bookmarks(const XmlElement& bmk_lst) {
  std::vector<model::MediaBookmark> bookmarks;
  for (const XmlElement& bmk : children_named(bmk_lst, "bmk")) {
    // Bookmarks beyond limits::kMaxMediaBookmarks are dropped. A bookmark without a name keeps an
    // empty one.
    if (bookmarks.size() == limits::kMaxMediaBookmarks) break;
    bookmarks.push_back({std::string(attr(bmk, "name").value_or("")), read_milliseconds(&bmk, "time")});
  }
  return bookmarks;
}

void read_media_timing(model::MediaObject& media, const XmlElement& element) {
  const XmlElement* trim = child(element, "trim");
  media.trim_start = read_milliseconds(trim, "st");
  media.trim_end = read_milliseconds(trim, "end");
  const XmlElement* fade = child(element, "fade");
  media.fade_in = read_milliseconds(fade, "in");
  media.fade_out = read_milliseconds(fade, "out");
  if (const XmlElement* bmk_lst = child(element, "bmkLst")) media.bookmarks = collect_media_bookmarks(*bmk_lst);
}

}  // namespace

std::optional<model::MediaObject> read_media_object(ReadContext& ctx, const PartContext& part, const XmlElement& pic,
                                                    const std::optional<model::BlipFill>& poster) {
  const XmlElement* nv_pr = child_path(pic, {"nvPicPr", "nvPr"});
  // A picture without nvPicPr/nvPr has no clip.
  if (nv_pr == nullptr) return std::nullopt;
  const XmlElement* video = child(*nv_pr, "videoFile");
  const XmlElement* audio = child(*nv_pr, "audioFile");
  const XmlElement* ext_lst = child(*nv_pr, "extLst");
  // The media element is searched at any depth below extLst and is tried first. videoFile or
  // audioFile is used only when that element is missing or its reference does not resolve.
  const XmlElement* media_element = ext_lst != nullptr ? first_descendant(*ext_lst, "media") : nullptr;
  std::optional<std::uint32_t> id;
  if (media_element != nullptr) id = read_blip_reference(ctx, part, *media_element);
  // When both videoFile and audioFile are present, only the video reference is tried.
  if (!id && (video != nullptr || audio != nullptr)) id = read_blip_reference(ctx, part, video != nullptr ? *video : *audio);
  if (!id) return std::nullopt;
  model::MediaObject media;
  media.media = *id;
  // A clip counts as video unless audioFile is the only file element, so a clip with neither
  // element is video.
  media.video = video != nullptr || audio == nullptr;
  // A poster is set only when the given blip fill resolved an image; its source rectangle goes
  // with it.
  if (poster && poster->image) media.poster = model::MediaPoster{*poster->image, poster->source_rect};
  // Trims, fades and bookmarks come only from the media element. A clip found through videoFile or
  // audioFile alone keeps zero times and no bookmarks.
  if (media_element != nullptr) read_media_timing(media, *media_element);
  return media;
}

}  // namespace vantrel::pptx::shapes
