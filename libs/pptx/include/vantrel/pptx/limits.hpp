// Limits of the package reader and the XML element tree: each bounds the
// memory or work one hostile input can cause.
#pragma once
#include <cstddef>

namespace vantrel::pptx::limits {

// --- XML element tree ---
// Elements one tree may hold (start tags and empty-element tags together).
inline constexpr std::size_t kMaxXmlElements = 4'000'000;
// Start tags open at once; also the depth below which every tree walk stops.
inline constexpr std::size_t kMaxXmlDepth = 256;
// --- end of XML element tree ---

}  // namespace vantrel::pptx::limits
