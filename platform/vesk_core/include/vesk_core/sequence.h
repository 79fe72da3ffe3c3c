/*
 * Lets code that knows only an abstract base count and write lists of differing element types. A
 * template stores the elements by value and answers the base's calls from its vector, while a
 * further layer for song logs adds the binary form. Text output for both stream types runs through
 * shared private templates, so the two give the same layout. Nothing here sorts or locks: whoever
 * fills or edits a list keeps its tick order.
 */
#pragma once

#include <cstdint>
#include <ios>
#include <ostream>
#include <vector>

#include "kit/cout_buffer.h"
#include "vesk_core/codes.h"

namespace cmn {

// A typed list of timeline elements or change-log events, in tick order.
class VESKSequence {
public:
    virtual uint8_t code() const = 0;
    virtual void WriteBinary(std::ostream& os) const = 0;
    virtual uint64_t EventCount() const = 0;
    virtual void WriteString(kit::CoutBuffer& b) const = 0;
    virtual void WriteString(std::ostream& os) const = 0;
    virtual void WriteStringDetailed(kit::CoutBuffer& b, int indent) const = 0;
    virtual void WriteStringDetailed(std::ostream& os, int indent) const = 0;
    virtual ~VESKSequence();
};

// Holds the elements in a vector; T provides evt_code and both WriteString forms.
template <class T>
class SequenceTemplate : public VESKSequence {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Comes from the type, not from an element, so an empty list has a code too; a list of CL::Sfx
    // reports 81 even for elements with the ambient code 82.
    uint8_t code() const override { return T::evt_code; }
    uint64_t EventCount() const override { return elements_.size(); }
    size_t size() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

    // The index is unchecked and must be below size().
    const T& operator[](size_t i) const { return elements_[i]; }
    T& operator[](size_t i) { return elements_[i]; }
    const_iterator begin() const { return elements_.begin(); }
    const_iterator end() const { return elements_.end(); }
    iterator begin() { return elements_.begin(); }
    iterator end() { return elements_.end(); }

    // Appends a copy at the end whatever its tick; growth may invalidate references and iterators
    // taken earlier.
    void push_back(const T& e) { elements_.push_back(e); }
    std::vector<T>& elements() { return elements_; }
    const std::vector<T>& elements() const { return elements_; }

    void WriteString(kit::CoutBuffer& b) const override { WriteHeader(b); }
    void WriteString(std::ostream& os) const override { WriteHeader(os); }

    void WriteStringDetailed(kit::CoutBuffer& b, int indent) const override
    {
        WriteDetailed(b, indent, [](kit::CoutBuffer& out) { out << kit::endl; });
    }
    void WriteStringDetailed(std::ostream& os, int indent) const override
    {
        WriteDetailed(os, indent, [](std::ostream& out) { out << std::endl; });
    }

protected:
    std::vector<T> elements_;

private:
    template <class Out>
    void WriteHeader(Out& out) const
    {
        // The cast makes the code print as a number, since a uint8_t would come out as a
        // character. Decimal is restored before the count: three events of code 64 end in
        // "code=0x40, event count = 3)".
        out << codes::EditNameOrEmpty(code()) << "Sequence("
            << "code=" << std::hex << std::showbase << static_cast<uint16_t>(code()) << std::dec
            << std::noshowbase << ", "
            << "event count = " << EventCount() << ")";
    }

    // The caller passes the line ending because each stream type has its own endl.
    template <class Out, class LineEnd>
    void WriteDetailed(Out& out, int indent, LineEnd lineEnd) const
    {
        WriteTabs(out, indent);
        WriteHeader(out);
        lineEnd(out);
        for (const T& e : elements_) {
            WriteTabs(out, indent + 1);
            e.WriteString(out);
            lineEnd(out);
        }
    }

    template <class Out>
    static void WriteTabs(Out& out, int count)
    {
        // A count of zero or less writes nothing.
        for (int i = 0; i < count; ++i)
            out << "\t";
    }
};

} // namespace cmn

namespace CL {

// A song log's sequence of one event kind. Binary form: code byte and a little-endian uint32 count.
template <class T>
class EventSequence : public cmn::SequenceTemplate<T> {
public:
    void WriteBinary(std::ostream& os) const override
    {
        // Counts past 32 bits would wrap. Shifting out each byte fixes the order on any host: 300
        // events (0x12C) give 2C 01 00 00 after the code. The elements themselves are not written.
        const uint32_t count = static_cast<uint32_t>(this->elements_.size());
        const char bytes[5] = {static_cast<char>(T::evt_code), static_cast<char>(count & 0xFF),
                               static_cast<char>((count >> 8) & 0xFF),
                               static_cast<char>((count >> 16) & 0xFF),
                               static_cast<char>((count >> 24) & 0xFF)};
        os.write(bytes, sizeof bytes);
    }
};

} // namespace CL
