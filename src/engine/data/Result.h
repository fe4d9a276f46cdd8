#pragma once
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Why an operation produced no value; converts into any Result.
struct Failure {
    std::string error;
};

// A value or the text of why there is none. Engine code that reads files, archives or text from
// outside returns one of these instead of throwing.
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}                 // NOLINT: a value is a success
    Result(Failure failure) : error_(std::move(failure.error)) {  // NOLINT
        if (error_.empty()) error_ = "unknown error";
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Empty on success.
    const std::string& Error() const { return error_; }

    // Only after checking Ok().
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }

  private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
