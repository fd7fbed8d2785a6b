// Slide comments; each carries its author's name and initials.
#pragma once
#include <string>
#include <vector>

namespace vantrel::model {

struct Comment {
  std::string author_name;
  std::string author_initials;
  std::string text;
  std::string date;
  std::vector<Comment> replies;
  double x = 0.0;  // points
  double y = 0.0;
  bool resolved = false;
  friend bool operator==(const Comment&, const Comment&) = default;
};

}  // namespace vantrel::model
