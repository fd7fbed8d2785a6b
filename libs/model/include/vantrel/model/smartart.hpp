// SmartArt diagrams: the data of a SmartArt graphic frame, kept with the
// group of shapes its drawing part gave, and SharedRecord, the shared
// read-only handle that compares by value.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::model {

// A shared read-only record that compares by value: records read alike (table
// cells, diagram part texts) hold one copy.
template <class T>
class SharedRecord {
 public:
  SharedRecord() : value_(empty()) {}
  SharedRecord(T value)  // NOLINT: implicit by design
      : value_(std::make_shared<const T>(std::move(value))) {}
  explicit SharedRecord(std::shared_ptr<const T> value) : value_(value ? std::move(value) : empty()) {}
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }
  const T& get() const { return *value_; }
  // Whether two handles share one copy.
  bool shares_with(const SharedRecord& other) const { return value_ == other.value_; }
  friend bool operator==(const SharedRecord& a, const SharedRecord& b) {
    return a.value_ == b.value_ || *a.value_ == *b.value_;
  }

 private:
  static const std::shared_ptr<const T>& empty() {
    static const auto value = std::make_shared<const T>();
    return value;
  }
  std::shared_ptr<const T> value_;
};

struct DiagramNode {
  std::string text;
  std::string title_text;
  std::optional<std::uint32_t> picture;  // media id
  bool assistant = false;
  std::uint8_t level = 0;  // depth below the document point, at most 8
  friend bool operator==(const DiagramNode&, const DiagramNode&) = default;
};

struct SmartArtDiagram {
  std::string layout_kind;
  std::vector<DiagramNode> nodes;  // display order
  std::string quick_style_kind;
  std::string color_scheme_kind;
  std::string layout_id;
  // The part texts, one shared copy per part for all diagrams naming it.
  std::optional<SharedRecord<std::string>> layout_xml;
  std::optional<SharedRecord<std::string>> quick_style_xml;
  std::optional<SharedRecord<std::string>> colors_xml;
  friend bool operator==(const SmartArtDiagram&, const SmartArtDiagram&) = default;
};

}  // namespace vantrel::model
