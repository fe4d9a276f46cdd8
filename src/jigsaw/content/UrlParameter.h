#pragma once
#include <string>

namespace ZEPT {

// One query parameter of an API call, written without escaping.
struct UrlParameter {
    std::string key;
    std::string value;
    std::string ToString() const { return key + "=" + value; }
};

}  // namespace ZEPT
