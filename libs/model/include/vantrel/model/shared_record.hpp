// Shared read-only records that compare by value: SharedRecord, a record that
// is always there (a default handle shares one default record), and
// SharedOptional, a record that may be unset. Records read alike, or left at
// their defaults, hold one copy among all their users.
#pragma once
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantrel::model {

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

// An optional record held as one shared read-only copy; an unset handle holds
// nothing. It reads like std::optional: test it, then dereference it. Two
// handles compare equal when both are unset or their records are equal.
template <class T>
class SharedOptional {
 public:
  SharedOptional() = default;
  SharedOptional(std::nullopt_t) {}  // NOLINT: implicit by design
  SharedOptional(std::optional<T> value)  // NOLINT: implicit by design
      : value_(value ? std::make_shared<const T>(std::move(*value)) : nullptr) {}
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, SharedOptional> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> && std::is_constructible_v<T, U &&>)
  SharedOptional(U&& value)  // NOLINT: implicit by design
      : value_(std::make_shared<const T>(std::forward<U>(value))) {}

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return value_ != nullptr; }
  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }
  // The record, or null when unset.
  const T* get() const { return value_.get(); }
  std::optional<T> to_optional() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }
  // Whether two handles share one copy (two unset handles do).
  bool shares_with(const SharedOptional& other) const { return value_ == other.value_; }
  friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
    return a.value_ == b.value_ || (a.value_ && b.value_ && *a.value_ == *b.value_);
  }
  friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.value_; }

 private:
  std::shared_ptr<const T> value_;
};

}  // namespace vantrel::model
