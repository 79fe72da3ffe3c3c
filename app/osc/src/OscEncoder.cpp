/*
 * Encodes a typed command as an OSC datagram. The text up to the first space is the address; the
 * tokenizer splits the rest into integers, floats and strings. Address, type tags and values are
 * then appended in that order, each padded to a multiple of 4: "/a 5" becomes "/a" and two zero
 * bytes, ",i" and two zero bytes, then 00 00 00 05.
 */
#include "vesk_osc/OscEncoder.h"

#include <QtEndian>

#include <bit>
#include <cstdint>
#include <variant>
#include <vector>

namespace vesk::osc {

namespace {

using Argument = std::variant<std::int32_t, float, QByteArray>;

// Splits the argument text at spaces; double quotes enclose a string argument.
class ArgumentTokenizer {
public:
    // Good for one call per object, because the collected arguments are moved out at the end.
    std::vector<Argument> Tokenize(const QString& text)
    {
        for (const QChar c : text) {
            // A space before a token has begun adds nothing, so a run of spaces gives no empty
            // arguments.
            if (c == u' ' && atTokenStart_) {
                if (inQuotes_) {
                    token_ += c;
                    atTokenStart_ = false;
                }
            } else if (c == u'"' && !inQuotes_) {
                // A quote may also open inside a token: ab"c d" gives the single string abc d.
                inQuotes_ = true;
                atTokenStart_ = false;
            } else if (c == u'"') {
                // Quoted text is never classified, so a quoted 5 stays a string, and an empty pair
                // of quotes gives an empty string argument.
                arguments_.emplace_back(token_.toUtf8());
                EndToken_();
            } else if (c == u' ' && !inQuotes_) {
                arguments_.push_back(Classify_(token_));
                EndToken_();
            } else {
                token_ += c;
                atTokenStart_ = false;
            }
        }
        // Trailing spaces leave no token and add nothing. Text after an unclosed quote is kept as
        // a string.
        if (!token_.isEmpty())
            arguments_.push_back(inQuotes_ ? Argument(token_.toUtf8()) : Classify_(token_));
        return std::move(arguments_);
    }

private:
    void EndToken_()
    {
        token_.clear();
        inQuotes_ = false;
        atTokenStart_ = true;
    }

    static Argument Classify_(const QString& token)
    {
        // The integer is tried first, since every integer also parses as a float. 3000000000 does
        // not fit an int and becomes a float; what fails both is a string.
        bool ok = false;
        const int asInt = token.toInt(&ok, 10);
        if (ok)
            return std::int32_t{asInt};
        const float asFloat = token.toFloat(&ok);
        if (ok)
            return asFloat;
        return token.toUtf8();
    }

    std::vector<Argument> arguments_;
    QString token_;
    bool atTokenStart_ = true;
    bool inQuotes_ = false;
};

// Adds one zero byte, then up to three more: "abc" takes 4 bytes and "abcd" takes 8. The padding
// looks at the size of the whole datagram, so what was appended before must already end on a
// multiple of 4.
void AppendOscString(QByteArray& datagram, const QByteArray& text)
{
    datagram.append(text);
    datagram.append('\0');
    while (datagram.size() % 4 != 0)
        datagram.append('\0');
}

void AppendBigEndian32(QByteArray& datagram, std::uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    datagram.append(bytes, 4);
}

char TagOf(const Argument& argument)
{
    // The order must match the alternatives of Argument, because the variant's index selects the
    // tag.
    static constexpr char tags[] = {'i', 'f', 's'};
    return tags[argument.index()];
}

void AppendArgument(QByteArray& datagram, const Argument& argument)
{
    if (const auto* i = std::get_if<std::int32_t>(&argument))
        AppendBigEndian32(datagram, static_cast<std::uint32_t>(*i));
    else if (const auto* f = std::get_if<float>(&argument))
        AppendBigEndian32(datagram, std::bit_cast<std::uint32_t>(*f));
    else
        AppendOscString(datagram, std::get<QByteArray>(argument));
}

} // namespace

QByteArray EncodeOscCommand(const QString& command)
{
    // An empty result tells the caller that there is nothing to send.
    if (command.isEmpty())
        return {};
    const qsizetype space = command.indexOf(u' ');
    const QString address = space < 0 ? command : command.left(space);
    const std::vector<Argument> arguments =
        space < 0 ? std::vector<Argument>{} : ArgumentTokenizer().Tokenize(command.mid(space + 1));

    QByteArray datagram;
    AppendOscString(datagram, address.toUtf8());
    // OSC 1.0 always carries a type-tag string, "," alone when there are no arguments.
    QByteArray tags(",");
    // All tags come before the first value, so the arguments are walked twice in the same order.
    for (const Argument& argument : arguments)
        tags.append(TagOf(argument));
    AppendOscString(datagram, tags);
    for (const Argument& argument : arguments)
        AppendArgument(datagram, argument);
    return datagram;
}

} // namespace vesk::osc
