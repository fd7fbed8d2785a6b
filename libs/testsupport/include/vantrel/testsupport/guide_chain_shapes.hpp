// guide_chain_shapes: custom-geometry shapes whose guide lists are long
// chains, for tests and benchmarks of guide evaluation work.
//
//   DeckBuilder deck;
//   deck.add_slide(guide_chain_shapes({.shapes = 20}));
#pragma once
#include <cstddef>
#include <string>

namespace vantrel::testsupport {

struct GuideChainShapes {
  std::size_t shapes = 1;
  // Adjust values "a1" .. (each "+- a{i-1} w 1") and guides "g1" .. (each "*/ g{i-1} 3 2").
  std::size_t adjusts = 4'999;
  std::size_t guides = 4'999;
  // One-line paths per shape.
  std::size_t paths = 1'000;
  // Whether each path states its own size (1, 2, ...) instead of taking the shape's.
  bool distinct_sizes = false;
};

// The shapes as spTree XML, each 100 x 100 points with ids from 2.
std::string guide_chain_shapes(const GuideChainShapes& chain_set);

}  // namespace vantrel::testsupport
