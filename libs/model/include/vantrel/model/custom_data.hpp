// Custom data: the add-in tags of a presentation, slide or shape.
#pragma once
#include <string>

namespace vantrel::model {

struct CustomerDataTag {
  std::string name;
  std::string value;
  friend bool operator==(const CustomerDataTag&, const CustomerDataTag&) = default;
};

}  // namespace vantrel::model
