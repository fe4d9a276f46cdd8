#pragma once
#include <map>
#include <string>
#include <string_view>

// The signed query of the first-open report, shared by the game that sends it and the
// development server that checks it.
namespace first_open {

// Keys and values, kept in ascending key order.
using Parameters = std::map<std::string, std::string>;

// Every entry as key=value joined by "&", in key order, nothing escaped: the text that is signed.
std::string QueryText(const Parameters& parameters);
// The MD5 (lower-case hex) of the query text of `parameters` (without "sign") salted with an
// entry keyed by the app id's first 5 characters whose value is the "rd" value.
std::string Signature(std::string_view appId, Parameters parameters);
// `parameters` (without "sign") with "sign" added.
Parameters Signed(std::string_view appId, Parameters parameters);
// Whether `parameters` carry a "sign" that matches the rest of them.
bool IsValid(std::string_view appId, Parameters parameters);

}  // namespace first_open
