// Fuzz target for the package layer: the encrypted-package test and the ZIP
// package reader over arbitrary bytes, then, over the parts that were read,
// the lookups, content types, relationships, part loading with markup
// compatibility, part contexts and media registration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "vantrel/pptx/cfb.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace {

using namespace vantrel::pptx;

// Parts looked at per input, so that one input stays fast.
constexpr std::size_t kPartsVisited = 64;

void require(bool condition) {
  if (!condition) std::abort();
}

void exercise_part(const Package& package, ReadContext& ctx, const std::string& key, const PackagePart& part) {
  const auto bytes = part_bytes(package, part.stored_name);
  require(bytes.has_value() || part.stored_name.starts_with("/"));
  require(part_stored_name(package, key).has_value() || key.starts_with("/"));
  part_content_type(package, part.stored_name);
  for (const Relationship& rel : read_part_relationships(package, part.stored_name)) {
    require(!rel.target_part.starts_with("/") || rel.external);
    is_chart_closure_part(rel.target_part);
    is_model3d_relationship(rel);
    if (rel.external) register_linked_media(ctx, rel.target);
    else register_media_part(ctx, rel.target_part);
  }
  if (auto root = load_part_tree(package, part.stored_name)) {
    const PartContext context = build_part_context(package, part.stored_name, *root);
    require(context.nested_namespaces.size() <= limits::kMaxNestedNamespaces);
    register_xml_part_as_media(ctx, part.stored_name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  is_encrypted_package(input);
  auto result = read_package(input);
  if (!result) {
    require(result.error().kind == ConvertErrorKind::NotPptx);
    return 0;
  }
  const Package& package = result.value();
  std::uint64_t retained = 0;
  for (const auto& [key, part] : package.parts) {
    require(key == normalize_part_name(part.stored_name) || part.stored_name.starts_with("/"));
    require(part.bytes.size() <= limits::kMaxPartBytes);
    retained += part.bytes.size();
  }
  require(retained <= limits::kMaxRetainedPartBytes);

  ReadContext ctx{package};
  std::size_t visited = 0;
  for (const auto& [key, part] : package.parts) {
    if (visited++ == kPartsVisited) break;
    exercise_part(package, ctx, key, part);
  }
  for (const auto& item : ctx.media.items) require(item.data != nullptr);
  return 0;
}
