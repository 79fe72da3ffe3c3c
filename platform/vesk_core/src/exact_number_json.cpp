#include "exact_number_json.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace vesk::json {

namespace {

// Passes every parse event to the document; numbers arrive as text and are converted here.
template <class Target> class ExactNumberHandler {
public:
    explicit ExactNumberHandler(Target& target)
        : target_(target)
    {
    }

    bool Null() { return target_.Null(); }
    bool Bool(bool b) { return target_.Bool(b); }
    bool Int(int i) { return target_.Int(i); }
    bool Uint(unsigned u) { return target_.Uint(u); }
    bool Int64(int64_t i) { return target_.Int64(i); }
    bool Uint64(uint64_t u) { return target_.Uint64(u); }
    bool Double(double d) { return target_.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy)
    {
        return target_.String(s, n, copy);
    }
    bool StartObject() { return target_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return target_.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType members) { return target_.EndObject(members); }
    bool StartArray() { return target_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return target_.EndArray(elements); }

    bool RawNumber(const char* s, rapidjson::SizeType n, bool)
    {
        const std::string_view text(s, n);
        if (text.find_first_of(".eE") == std::string_view::npos) {
            if (text.front() == '-') {
                int64_t value = 0;
                if (FromChars(text, value)) {
                    return target_.Int64(value);
                }
            } else {
                uint64_t value = 0;
                if (FromChars(text, value)) {
                    return target_.Uint64(value);
                }
            }
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            numberOutOfRange_ = true;
            return false;
        }
        return target_.Double(value);
    }

private:
    template <class T> static bool FromChars(std::string_view text, T& value)
    {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }

public:
    bool NumberOutOfRange() const { return numberOutOfRange_; }

private:
    Target& target_;
    bool numberOutOfRange_ = false;
};

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag
    | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;

} // namespace

std::string ParseExact(const std::string& text, rapidjson::Document& document)
{
    rapidjson::ParseResult result;
    bool numberOutOfRange = false;
    const auto parse = [&](rapidjson::Document& target) {
        ExactNumberHandler<rapidjson::Document> handler(target);
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<kParseFlags>(input, handler);
        numberOutOfRange = handler.NumberOutOfRange();
        return !result.IsError();
    };
    document.Populate(parse);
    if (!result.IsError()) {
        return std::string();
    }
    return "offset " + std::to_string(result.Offset()) + ": "
        + (numberOutOfRange ? "a number is out of range"
                            : rapidjson::GetParseError_En(result.Code()));
}

} // namespace vesk::json
