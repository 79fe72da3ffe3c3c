#include "exact_number_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include <rapidjson/encodedstream.h>
#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace vesk::json {

namespace {

// Passes every parse event to the document; numbers arrive as text and are converted here, and
// strings are checked to be UTF-8 once their escapes are decoded.
template <class Target>
class ExactNumberHandler {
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
        return IsUtf8Text(s, n) && target_.String(s, n, copy);
    }
    bool StartObject() { return target_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy)
    {
        return IsUtf8Text(s, n) && target_.Key(s, n, copy);
    }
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
            fault_ = "a number is out of range";
            return false;
        }
        return target_.Double(value);
    }

    // Why the handler stopped the parse; empty when it did not.
    const char* Fault() const { return fault_; }

private:
    template <class T>
    static bool FromChars(std::string_view text, T& value)
    {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }

    // The text is UTF-8, but an escape of an unpaired surrogate decodes to ED A0 to ED BF, which
    // is not. Only strings holding the byte ED need the full check.
    bool IsUtf8Text(const char* s, rapidjson::SizeType n)
    {
        const std::string_view text(s, n);
        if (text.find('\xED') == std::string_view::npos || IsUtf8(text)) {
            return true;
        }
        fault_ = "a string escapes an unpaired surrogate, which is not UTF-8 text";
        return false;
    }

    Target& target_;
    const char* fault_ = "";
};

// The validator copies what it checks to an output stream; nothing needs the copy.
struct DiscardedOutput {
    using Ch = char;
    void Put(Ch) {}
};

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

std::string AtOffset(size_t offset, const char* what)
{
    return "offset " + std::to_string(offset) + ": " + what;
}

// Offset of the first byte that does not begin a well-formed UTF-8 sequence; npos when none.
size_t FindNonUtf8(std::string_view text)
{
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    DiscardedOutput out;
    size_t at = 0;
    while (at < text.size()) {
        uint64_t word = 0;
        // Runs of ASCII, the bulk of a file, pass eight bytes at a time.
        if (at + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + at, sizeof word);
            if ((word & kHighBits) == 0) {
                at += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        rapidjson::MemoryStream in(text.data() + at, text.size() - at);
        if (!rapidjson::UTF8<>::Validate(in, out)) {
            return at;
        }
        at += in.Tell();
    }
    return std::string_view::npos;
}

} // namespace

bool IsUtf8(std::string_view text)
{
    return FindNonUtf8(text) == std::string_view::npos;
}

std::string ParseExact(const std::string& text, rapidjson::Document& document)
{
    if (const size_t bad = FindNonUtf8(text); bad != std::string_view::npos) {
        return AtOffset(bad, rapidjson::GetParseError_En(rapidjson::kParseErrorStringInvalidEncoding));
    }
    rapidjson::ParseResult result;
    const char* fault = "";
    size_t end = 0;
    const auto parse = [&](rapidjson::Document& target) {
        ExactNumberHandler<rapidjson::Document> handler(target);
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<kParseFlags>(input, handler);
        fault = handler.Fault();
        end = input.Tell();
        // The parser takes a NUL byte for the end of the text.
        return !result.IsError() && end == text.size();
    };
    document.Populate(parse);
    if (result.IsError()) {
        return AtOffset(result.Offset(), *fault != '\0' ? fault : rapidjson::GetParseError_En(result.Code()));
    }
    if (end != text.size()) {
        return AtOffset(end, rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular));
    }
    return std::string();
}

} // namespace vesk::json
