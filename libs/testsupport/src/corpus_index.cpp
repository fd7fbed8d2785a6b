/*
 * Reads the corpus folder's INDEX.tsv into one entry per deck line, and answers whether an entry
 * carries a given feature tag.
 */
#include "vantrel/testsupport/corpus_index.hpp"

#include <fstream>
#include <sstream>

namespace vantrel::testsupport {

bool CorpusEntry::has_feature(std::string_view tag) const {
  // Wrapping both the list and the tag in commas matches whole tags only: in "fill,fill_grad", the
  // tag "fill_grad" is found, but "grad" is not.
  return ("," + features + ",").find("," + std::string(tag) + ",") != std::string::npos;
}

std::vector<CorpusEntry> read_corpus_index(const std::filesystem::path& folder) {
  std::vector<CorpusEntry> decks;
  std::ifstream index(folder / "INDEX.tsv");
  std::string line;
  // If the file is missing, every getline fails and an empty list is returned.
  std::getline(index, line);  // the heading
  while (std::getline(index, line)) {
    std::istringstream fields(line);
    std::string path, bytes, slides, features;
    std::getline(fields, path, '\t');
    std::getline(fields, bytes, '\t');
    std::getline(fields, slides, '\t');
    std::getline(fields, features, '\t');
    // The byte-count column is read but not kept. An empty slide count becomes 0, and a
    // non-numeric one makes std::stoull throw.
    decks.push_back({path, slides.empty() ? 0 : std::stoull(slides), features});
  }
  return decks;
}

}  // namespace vantrel::testsupport
