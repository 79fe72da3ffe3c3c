#pragma once

#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace vesk::json {

// Parses UTF-8 JSON into document, with every number converted exactly (correctly rounded) and
// without the parser's own floating-point conversion. Nesting depth is not limited by the stack.
// Refused: text that is not UTF-8, also through an escaped unpaired surrogate, and anything after
// the root value, also after a NUL byte. Returns "" on success, else where and why parsing stopped.
std::string ParseExact(const std::string& text, rapidjson::Document& document);

// Whether text is well-formed UTF-8, as the JSON writers require.
bool IsUtf8(std::string_view text);

} // namespace vesk::json
