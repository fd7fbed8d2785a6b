#include "images/picture_cache.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "images/image_decoders.hpp"
#include "images/image_format.hpp"
#include "images/resize.hpp"
#include "images/transparent_blocks.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {
namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;
// Stand-ins in the hash for settings that are absent.
constexpr std::uint64_t ABSENT_MARKER = 0xA5A5'5A5A'0F0F'F0F0ull;
constexpr std::uint64_t COLOR_KEY_MARKER = std::uint64_t{1} << 32;
constexpr std::string_view LOG_TARGET = "vantrel_render::images";

struct Hasher {
  std::uint64_t h = FNV_OFFSET;
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= FNV_PRIME;
    }
  }
};

// The size a picture of `size` is brought to for a class side; none when it
// is kept at its own size (up to about twice the side).
std::optional<ImageSize> class_size(ImageSize size, std::uint32_t side) {
  const std::uint32_t longer = std::max(size.width, size.height);
  const std::uint32_t threshold = std::max(side, std::min(2 * side, MAX_DOUBLED_CLASS_SIDE));
  if (longer <= threshold) return std::nullopt;
  const double f = static_cast<double>(side) / longer;
  return ImageSize{scaled_side(size.width, f), scaled_side(size.height, f)};
}

struct RasterHeader {
  ImageFormat format = ImageFormat::Png;
  ImageSize size;
};

// The format and size of raster bytes, read from the header alone; none
// when they are not a picture the decoders accept.
std::optional<RasterHeader> raster_header(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MAX_PICTURE_MEDIA_BYTES || is_metafile(bytes)) return std::nullopt;
  const auto format = sniff_image_format(bytes);
  if (!format) return std::nullopt;
  const auto size = read_image_size(*format, bytes);
  if (!size || !within_decode_limit(size->width, size->height)) return std::nullopt;
  return RasterHeader{*format, *size};
}

// True when the picture's data is far too small for its declared size, so
// that it pays that size before anything is decoded: a JPEG whose decoder
// fills in what its data does not hold, or a TIFF or WebP whose every byte
// would stand for more pixels than any of their codings packs into one.
bool data_far_too_small(ImageFormat format, ImageSize size, std::span<const std::uint8_t> bytes) {
  const std::uint64_t declared = std::uint64_t{size.width} * size.height;
  switch (format) {
    case ImageFormat::Jpeg: return jpeg_size_outruns_data(bytes);
    case ImageFormat::Tiff:
    case ImageFormat::Webp: return declared / MAX_PIXELS_PER_DATA_BYTE > bytes.size();
    case ImageFormat::Png:
    case ImageFormat::Gif:
    case ImageFormat::Bmp: return false;
  }
  return false;
}

// What a picture decoded in one step pays before it: a GIF the size it is
// brought to (its frames alone are decoded), a BMP and a WebP their whole
// size. The other decoders pay band by band as they go.
std::uint64_t whole_picture_charge(ImageFormat format, ImageSize size, std::uint32_t side) {
  switch (format) {
    case ImageFormat::Gif:
      if (const auto target = class_size(size, side)) size = *target;
      return std::uint64_t{size.width} * size.height;
    case ImageFormat::Bmp:
    case ImageFormat::Webp: return std::uint64_t{size.width} * size.height;
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Tiff: return 0;
  }
  return 0;
}

// A JPEG and a TIFF decode at their header's size, so they can be resized
// as they decode; a GIF decodes to its logical screen, resized from the
// frame alone.
bool resizes_as_it_decodes(ImageFormat format) {
  return format == ImageFormat::Jpeg || format == ImageFormat::Tiff || format == ImageFormat::Gif;
}

std::optional<DecodedImage> decode_resized(ImageFormat format, std::span<const std::uint8_t> bytes, ImageSize target,
                                           PixelCharge& charge) {
  switch (format) {
    case ImageFormat::Jpeg: return decode_jpeg_resized(bytes, target, &charge);
    case ImageFormat::Tiff: return decode_tiff_resized(bytes, target, &charge);
    case ImageFormat::Gif: return decode_gif_resized(bytes, target);
    case ImageFormat::Png:
    case ImageFormat::Bmp:
    case ImageFormat::Webp: break;
  }
  return std::nullopt;
}

// A decoded picture, or why there is none.
struct ClassDecode {
  std::optional<DecodedImage> image;
  bool over_budget = false;  // refused by the slide's budget, not undecodable
};

// Decodes the media to straight RGBA at most about twice the class side,
// paying `charge` as it goes; no image for anything that cannot be decoded.
ClassDecode decode_for_class(std::span<const std::uint8_t> bytes, std::uint32_t side, PixelCharge& charge) {
  if (bytes.size() > MAX_PICTURE_MEDIA_BYTES) return {};
  // A metafile is drawn at the class side, so it never needs the downscale.
  if (is_metafile(bytes)) return {render_metafile(bytes, side)};
  const auto header = raster_header(bytes);
  if (!header) return {};
  const auto [format, size] = *header;
  const std::uint64_t declared = std::uint64_t{size.width} * size.height;
  if ((data_far_too_small(format, size, bytes) && !prepay_pixels(&charge, declared)) ||
      !pay_pixels(&charge, whole_picture_charge(format, size, side)))
    return {std::nullopt, true};
  if (const auto target = class_size(size, side); target && resizes_as_it_decodes(format)) {
    auto image = decode_resized(format, bytes, *target, charge);
    return {std::move(image), charge.refused};
  }
  auto image = decode_image(format, bytes, DECODER_ALLOCATION_LIMIT, &charge);
  if (charge.refused) return {std::nullopt, true};
  if (!image || !within_decode_limit(image->width, image->height)) return {};
  if (const auto target = class_size({image->width, image->height}, side))
    image = resize_triangle(*image, target->width, target->height);
  return {std::move(image)};
}

void record_failure(PictureCache& cache, const model::SharedBytes& media) {
  const std::lock_guard lock(cache.mutex);
  const std::uint64_t length = media->size();
  if (length > MAX_FAILED_PICTURE_BYTES || cache.failed.contains(media.get())) return;
  while ((cache.failed.size() >= MAX_FAILED_PICTURES ||
          length + cache.failed_bytes > MAX_FAILED_PICTURE_BYTES) &&
         !cache.failed_queue.empty()) {
    const void* oldest = cache.failed_queue.front();
    cache.failed_queue.pop_front();
    if (auto it = cache.failed.find(oldest); it != cache.failed.end()) {
      const std::uint64_t old_length = it->second->size();
      cache.failed_bytes -= std::min(cache.failed_bytes, old_length);
      cache.failed.erase(it);
    }
  }
  cache.failed.emplace(media.get(), media);
  cache.failed_queue.push_back(media.get());
  cache.failed_bytes += length;
}

void insert_picture(PictureCache& cache, const PictureKey& key, PictureCache::Entry entry) {
  const std::lock_guard lock(cache.mutex);
  entry.stamp = ++cache.use_counter;
  const std::uint64_t stamp = entry.stamp;
  const std::uint64_t bytes = pixmap_bytes(*entry.pixmap);
  if (auto it = cache.pictures.find(key); it != cache.pictures.end()) {
    cache.total_bytes -= std::min(cache.total_bytes, pixmap_bytes(*it->second.pixmap));
    cache.by_stamp.erase(it->second.stamp);
    cache.pictures.erase(it);
  }
  cache.total_bytes += bytes;
  cache.pictures.emplace(key, std::move(entry));
  cache.by_stamp.emplace(stamp, key);
  while (cache.total_bytes > cache.budget_bytes && cache.pictures.size() > 1) {
    const auto oldest = cache.by_stamp.begin();
    const auto it = cache.pictures.find(oldest->second);
    cache.total_bytes -= std::min(cache.total_bytes, pixmap_bytes(*it->second.pixmap));
    cache.pictures.erase(it);
    cache.by_stamp.erase(oldest);
  }
}

}  // namespace

EffectsKey effects_key(const ImageEffects& e) {
  EffectsKey key;
  key.brightness = std::bit_cast<std::uint64_t>(e.brightness);
  key.contrast = std::bit_cast<std::uint64_t>(e.contrast);
  key.grayscale = e.grayscale;
  if (e.bi_level) key.bi_level = std::bit_cast<std::uint64_t>(*e.bi_level);
  key.alpha_inverse = e.alpha_inverse;
  if (e.color_key) key.color_key = *e.color_key & 0xFFFFFF;
  if (e.duotone) key.duotone = std::array{(*e.duotone)[0], (*e.duotone)[1]};
  return key;
}

std::uint64_t hash_effects_key(const EffectsKey& key) {
  Hasher h;
  h.add(key.brightness);
  h.add(key.contrast);
  h.add(key.grayscale);
  h.add(key.bi_level.value_or(ABSENT_MARKER));
  h.add(key.alpha_inverse);
  if (key.color_key) h.add(*key.color_key | COLOR_KEY_MARKER);
  if (key.duotone) {
    for (const auto& c : *key.duotone) h.add(c ? std::uint64_t{*c} : ABSENT_MARKER);
  }
  return h.h;
}

std::uint64_t picture_effects_hash(const ImageEffects& effects) {
  return hash_effects_key(effects_key(effects));
}

std::size_t PictureKeyHash::operator()(const PictureKey& key) const {
  Hasher h;
  h.add(std::bit_cast<std::uintptr_t>(key.identity));
  h.add(key.size_class);
  h.add(hash_effects_key(key.effects));
  return h.h;
}

std::size_t AnimationKeyHash::operator()(const AnimationKey& key) const {
  Hasher h;
  h.add(std::bit_cast<std::uintptr_t>(key.identity));
  h.add(hash_effects_key(key.effects));
  return h.h;
}

std::uint64_t pixmap_bytes(const Pixmap& pixmap) { return std::uint64_t{pixmap.width} * pixmap.height * 4; }

PictureCache& picture_cache() {
  static PictureCache cache;
  return cache;
}

std::uint32_t size_class_of(double wanted_size) {
  const double c = std::ceil(std::log2(std::fmax(wanted_size, 16.0)));
  return static_cast<std::uint32_t>(std::fmin(c, MAX_SIZE_CLASS));
}

std::optional<PixmapHandle> decode_picture_in(PictureCache& cache, const model::SharedBytes& media,
                                              double wanted_size, const ImageEffects& effects) {
  if (!media) return std::nullopt;
  const std::uint32_t size_class = size_class_of(wanted_size);
  const PictureKey key{media.get(), size_class, effects_key(effects)};
  std::optional<PictureCache::Entry> found;
  {
    const std::lock_guard lock(cache.mutex);
    if (cache.failed.contains(media.get())) return std::nullopt;
    const std::uint64_t stamp = ++cache.use_counter;
    if (auto it = cache.pictures.find(key); it != cache.pictures.end()) {
      cache.by_stamp.erase(it->second.stamp);
      it->second.stamp = stamp;
      cache.by_stamp.emplace(stamp, key);
      found = it->second;
    }
  }

  // The slide pays for each of its pictures once, the same whether this
  // thread decodes it or finds it decoded by another.
  SlideRenderState& state = init_slide_render_state();
  const bool already_paid = !state.pictures_paid.insert(PictureKeyHash{}(key)).second;
  PixelCharge charge{already_paid ? nullptr : &state.picture_pixel_budget};
  std::optional<PixmapHandle> pixmap;
  if (found) {
    if (pay_pixels(&charge, found->cost)) return found->pixmap;
  } else {
    auto [image, over_budget] = decode_for_class(*media, std::uint32_t{1} << size_class, charge);
    if (!over_budget) {
      if (image) {
        apply_picture_effects(*image, effects);
        pixmap = image_to_pixmap(std::move(*image));
      }
      if (!pixmap) {
        record_failure(cache, media);
        return std::nullopt;
      }
      insert_picture(cache, key, PictureCache::Entry{media, *pixmap, 0, charge.cost});
      return pixmap;
    }
  }
  state.pictures_paid.erase(PictureKeyHash{}(key));
  if (!state.picture_budget_warned) {
    state.picture_budget_warned = true;
    core::log(core::LogLevel::Warn, LOG_TARGET, "Pictures skipped: the slide's picture pixel budget is spent");
  }
  return std::nullopt;
}

std::uint64_t picture_decode_pixels(std::span<const std::uint8_t> bytes) {
  const auto header = raster_header(bytes);
  return header ? std::uint64_t{header->size.width} * header->size.height : 0;
}

std::optional<PixmapHandle> decode_picture_cached(const model::SharedBytes& media, double wanted_size,
                                                  const ImageEffects& effects) {
  return decode_picture_in(picture_cache(), media, wanted_size, effects);
}

std::optional<PixmapHandle> image_to_pixmap(DecodedImage image) {
  if (image.width > MAX_PIXMAP_SIDE || image.height > MAX_PIXMAP_SIDE) return std::nullopt;
  auto pixmap = std::make_shared<Pixmap>();
  pixmap->width = image.width;
  pixmap->height = image.height;
  pixmap->data = std::move(image.pixels);
  auto& px = pixmap->data;
  for (std::size_t i = 0; i + 4 <= px.size();) {
    if (i % TRANSPARENT_BLOCK_BYTES == 0 && i + TRANSPARENT_BLOCK_BYTES <= px.size() &&
        transparent_block(px.data() + i)) {
      i += TRANSPARENT_BLOCK_BYTES;
      continue;
    }
    std::uint8_t* p = px.data() + i;
    i += 4;
    const unsigned a = p[3];
    if (a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127) / 255);
  }
  return PixmapHandle(std::move(pixmap));
}

}  // namespace vantrel::render
