#pragma once

#include <string>

#include <rapidjson/document.h>

namespace vesk::json {

// Parses UTF-8 JSON into document, with every number converted exactly (correctly rounded) and
// without the parser's own floating-point conversion. Nesting depth is not limited by the stack.
// Returns "" on success, else where and why parsing stopped.
std::string ParseExact(const std::string& text, rapidjson::Document& document);

} // namespace vesk::json
