#include "vantrel/pptx/package.hpp"

#include <algorithm>
#include <utility>

#include "opc/ascii.hpp"
#include "vantrel/core/text.hpp"
#include "opc/log_target.hpp"
#include "opc/zip_archive.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using opc::kLogTarget;

// Bytes asked of the decoder per call: growing with the entry, within these bounds.
constexpr std::size_t kMinReadStepBytes = 64 * 1024;
constexpr std::size_t kMaxReadStepBytes = 1 << 20;

// The one read buffer of a package reading. An entry is decompressed into it;
// a kept entry takes the buffer's storage along when it fits the bytes
// closely (else an exact copy), while an entry skipped as too long leaves the
// storage for the next one, so a run of oversized entries reuses one
// allocation instead of faulting in fresh pages each time.
class ReadBuffer {
 public:
  void start(std::uint64_t declared_size, std::size_t most) {
    bytes_.clear();
    declared_ = declared_size;
    most_ = most;
    bytes_.reserve(static_cast<std::size_t>(std::min(declared_size, limits::kMaxPartInitialCapacity)));
  }
  // Room for the next read. Past the initial reservation the buffer grows
  // geometrically, or at once to the declared size when that is larger.
  std::span<std::uint8_t> room() {
    const std::size_t filled = bytes_.size();
    const std::size_t want = std::min(most_ - filled, std::clamp(filled, kMinReadStepBytes, kMaxReadStepBytes));
    if (bytes_.capacity() - filled < want) {
      const std::uint64_t grown = std::max<std::uint64_t>({bytes_.capacity() * 2, filled + want, declared_});
      // Reaching the limit means the one byte beyond it is asked for next:
      // reserve it now rather than move the whole buffer for it.
      bytes_.reserve(grown + 1 >= most_ ? most_ : static_cast<std::size_t>(grown));
    }
    bytes_.resize(filled + want);
    return std::span(bytes_).subspan(filled);
  }
  // Keeps `used` of the bytes handed out by the last room() call.
  void commit(std::span<std::uint8_t> handed_out, std::size_t used) {
    bytes_.resize(bytes_.size() - handed_out.size() + used);
  }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> take() {
    if (bytes_.capacity() - bytes_.size() > bytes_.size() / 8) return {bytes_.begin(), bytes_.end()};
    return std::exchange(bytes_, {});
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t declared_ = 0;
  std::size_t most_ = 0;
};

struct EntryRead {
  std::uint64_t count = 0;  // bytes decompressed, also when the read failed
  std::optional<std::string> error;
};

// Reads at most limit + 1 bytes of an entry into the buffer, so that a part
// longer than its limit is seen without decompressing the rest of it. A
// declared size reserves at most kMaxPartInitialCapacity ahead; beyond that
// only bytes that arrive make it grow.
EntryRead read_entry_bytes(const opc::ZipEntry& entry, std::uint64_t limit, ReadBuffer& buffer) {
  EntryRead out;
  const std::size_t most = static_cast<std::size_t>(limit + 1);
  buffer.start(entry.declared_size, most);
  opc::ZipEntryReader reader(entry);
  while (buffer.size() < most) {
    const std::span<std::uint8_t> room = buffer.room();
    auto got = reader.read(room);
    buffer.commit(room, got ? got.value() : 0);
    if (!got) {
      out.error = got.error();
      break;
    }
    if (got.value() == 0) break;
    out.count += got.value();
  }
  return out;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

std::string_view strip_leading_slashes(std::string_view name) {
  const auto first = name.find_first_not_of('/');
  return first == std::string_view::npos ? std::string_view{} : name.substr(first);
}

std::string with_forward_slashes(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

const PackagePart* find_part(const Package& package, std::string_view name) {
  const auto it = package.parts.find(normalize_part_name(name));
  return it == package.parts.end() ? nullptr : &it->second;
}

// Overrides first, then defaults, each pass over the root's child elements
// in document order; later elements with one key win.
ContentTypes read_content_types(const Package& package) {
  ContentTypes types;
  const auto root = parse_xml_part(package, "[Content_Types].xml");
  if (!root) return types;
  const auto fill = [&root](std::string_view element, std::string_view key_attr,
                            std::unordered_map<std::string, std::string>& map) {
    for (const XmlNode& node : root->children) {
      const auto* e = std::get_if<XmlElement>(&node);
      if (e == nullptr || local_name(e->name) != element) continue;
      const auto key = attr(*e, key_attr);
      const auto type = attr(*e, "ContentType");
      if (key && type) map.insert_or_assign(core::ascii_lower(*key), std::string(*type));
    }
  };
  fill("Override", "PartName", types.overrides);
  fill("Default", "Extension", types.defaults);
  return types;
}

}  // namespace

core::Result<Package, ConvertError> read_package(std::span<const std::uint8_t> input) {
  auto opened = opc::ZipArchive::open(input);
  if (!opened) return core::make_err(ConvertError::not_pptx(opened.error()));
  opc::ZipArchive& archive = opened.value();
  const std::uint64_t count = archive.entry_count();
  if (count > limits::kMaxPackageEntries)
    return core::make_err(ConvertError::not_pptx(core::format("too many entries ({})", count)));

  Package package;
  std::uint64_t decompressed = 0;
  std::uint64_t retained = 0;
  ReadBuffer buffer;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (decompressed >= limits::kMaxDecompressedBytes) {
      core::warn(kLogTarget, "pptx: decompression budget spent; skipping the remaining {} entries", count - i);
      break;
    }
    auto opened_entry = archive.next_entry();
    if (!opened_entry) {
      core::warn(kLogTarget, "pptx: skipping unreadable zip entry {}: {}", i, opened_entry.error());
      continue;
    }
    const opc::ZipEntry& entry = opened_entry.value();
    if (!entry.name.empty() && (entry.name.back() == '/' || entry.name.back() == '\\')) continue;
    const std::string_view path = strip_leading_slashes(entry.name);
    if (entry.declared_size > limits::kMaxPartBytes) {
      core::warn(kLogTarget, "pptx: skipping oversized part {} ({} bytes)", path, entry.declared_size);
      continue;
    }
    const std::uint64_t limit = std::min({limits::kMaxRetainedPartBytes - std::min(retained, limits::kMaxRetainedPartBytes),
                                          limits::kMaxDecompressedBytes - decompressed, limits::kMaxPartBytes});
    const EntryRead read = read_entry_bytes(entry, limit, buffer);
    decompressed = saturating_add(decompressed, read.count);
    if (read.error) {
      core::warn(kLogTarget, "pptx: could not read {}: {}", path, *read.error);
      continue;
    }
    if (buffer.size() > limit) {
      core::warn(kLogTarget, "pptx: part {} exceeds size limits; skipped", path);
      continue;
    }
    retained = saturating_add(retained, buffer.size());
    package.parts.insert_or_assign(normalize_part_name(path),
                                   PackagePart{with_forward_slashes(path), buffer.take()});
  }
  return package;
}

std::optional<std::span<const std::uint8_t>> part_bytes(const Package& package, std::string_view name) {
  const PackagePart* part = find_part(package, name);
  if (part == nullptr) return std::nullopt;
  return std::span<const std::uint8_t>(part->bytes);
}

std::optional<std::string_view> part_stored_name(const Package& package, std::string_view name) {
  const PackagePart* part = find_part(package, name);
  if (part == nullptr) return std::nullopt;
  return std::string_view(part->stored_name);
}

std::optional<std::string> part_content_type(const Package& package, std::string_view name) {
  ContentTypesCell& cell = *package.content_types;
  std::call_once(cell.once, [&] { cell.value = read_content_types(package); });
  const ContentTypes& types = cell.value;
  if (const auto it = types.overrides.find("/" + normalize_part_name(name)); it != types.overrides.end())
    return it->second;
  if (const auto it = types.defaults.find(core::ascii_lower(opc::after_last(name, '.'))); it != types.defaults.end())
    return it->second;
  return std::nullopt;
}

std::string normalize_part_name(std::string_view name) {
  std::string key = with_forward_slashes(strip_leading_slashes(name));
  for (char& c : key) c = core::ascii_lower(c);
  return key;
}

std::string part_directory(std::string_view name) {
  const std::string_view rest = strip_leading_slashes(name);
  const auto slash = rest.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(rest.substr(0, slash));
}

std::optional<XmlElement> parse_xml_part(const Package& package, std::string_view name) {
  const auto bytes = part_bytes(package, name);
  if (!bytes) return std::nullopt;
  if (bytes->size() > limits::kMaxXmlPartBytes) {
    core::warn(kLogTarget, "pptx: XML part {} too large", name);
    return std::nullopt;
  }
  auto tree = build_element_tree(*bytes);
  if (!tree) {
    core::warn(kLogTarget, "pptx: {}: {}", name, tree.error().display());
    return std::nullopt;
  }
  return std::move(tree).value();
}

}  // namespace vantrel::pptx
