#pragma once

// Attribute tables: one table of rows per element type drives both the
// writer and the reader, so the names, their order and each field's width and
// notation are stated once.

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

namespace tarn::xml {

// Numbers are read as the C library's text-to-int conversion reads them:
// leading white space, a sign and the leading digits, anything else 0, the
// value taken modulo 2^32 as a signed 32-bit value. Each field then takes it at
// its own width (cut to 16 bits, or sign-extended to 64).
std::int32_t toInt32(const char* text);

// Copies the text into the field, cut to the field less one byte at a UTF-8
// character boundary, and always terminated.
void copyText(char* field, std::size_t fieldSize, const char* text);

template <std::size_t N> void copyText(char (&field)[N], const char* text) { copyText(field, N, text); }

// The field's text up to its terminator or its end, whichever comes first.
template <std::size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

// What reading does when the attribute is absent.
enum class Absent {
    Required, // the reader reports it missing
    Zero,     // the field becomes 0 or empty
    Keep,     // the field keeps its value
};

enum class Notation { Signed, Unsigned };

template <class Record> struct AttributeRow {
    const char* name;
    Absent absent;
    bool isText;
    void (*write)(TiXmlElement& element, const char* name, const Record& record);
    void (*read)(const char* text, Record& record); // text is null for an absent attribute
};

namespace detail {

template <auto Member> struct MemberOf;
template <class R, class F, F R::*M> struct MemberOf<M> {
    using Record = R;
    using Field = F;
};

template <class F> std::string formatNumber(F value, Notation notation)
{
    if constexpr (std::is_enum_v<F>) {
        return formatNumber(static_cast<std::underlying_type_t<F>>(value), notation);
    } else if constexpr (std::is_same_v<F, bool>) {
        return value ? "1" : "0";
    } else {
        if (notation == Notation::Unsigned)
            return std::to_string(static_cast<std::uint64_t>(value));
        return std::to_string(static_cast<std::int64_t>(value));
    }
}

template <class F> F numberField(std::int32_t value)
{
    if constexpr (std::is_same_v<F, bool>)
        return value != 0;
    else
        return static_cast<F>(value);
}

} // namespace detail

// A number attribute for the field `Member` (an integer, bool or enum field).
template <auto Member, Notation notation = Notation::Signed>
constexpr auto numberAttribute(const char* name, Absent absent = Absent::Required)
{
    using Record = typename detail::MemberOf<Member>::Record;
    using Field = typename detail::MemberOf<Member>::Field;
    return AttributeRow<Record>{
        name,
        absent,
        false,
        [](TiXmlElement& element, const char* attribute, const Record& record) {
            element.SetAttribute(attribute, detail::formatNumber(record.*Member, notation).c_str());
        },
        [](const char* text, Record& record) { record.*Member = detail::numberField<Field>(toInt32(text)); },
    };
}

// A text attribute for the character array field `Member`.
template <auto Member> constexpr auto textAttribute(const char* name, Absent absent = Absent::Required)
{
    using Record = typename detail::MemberOf<Member>::Record;
    return AttributeRow<Record>{
        name,
        absent,
        true,
        [](TiXmlElement& element, const char* attribute, const Record& record) {
            element.SetAttribute(attribute, fieldText(record.*Member).c_str());
        },
        [](const char* text, Record& record) { copyText(record.*Member, text); },
    };
}

// Sets every attribute of the table on the element, in table order; an
// attribute already present keeps its place and takes the new value.
template <class Record>
void writeAttributes(TiXmlElement& element, std::span<const AttributeRow<Record>> rows, const Record& record)
{
    for (const auto& row : rows)
        row.write(element, row.name, record);
}

// Reads the table's attributes in table order, storing each as it is read.
// Returns the first required attribute that is missing (the rows before it
// are stored, the later ones untouched), or null when none is.
template <class Record>
const AttributeRow<Record>* readAttributes(
    const TiXmlElement& element, std::span<const AttributeRow<Record>> rows, Record& record)
{
    for (const auto& row : rows) {
        const char* text = element.Attribute(row.name);
        if (text == nullptr && row.absent == Absent::Required)
            return &row;
        if (text != nullptr || row.absent == Absent::Zero)
            row.read(text, record);
    }
    return nullptr;
}

// The child elements of one name, in document order:
// `for (const TiXmlElement& child : children(parent, "Policy"))`.
template <class Element> class Children {
public:
    Children(Element& parent, const char* name)
        : m_first(parent.FirstChildElement(name))
        , m_name(name)
    {
    }

    class iterator {
    public:
        iterator(Element* at, const char* name)
            : m_at(at)
            , m_name(name)
        {
        }
        Element& operator*() const { return *m_at; }
        iterator& operator++()
        {
            m_at = m_at->NextSiblingElement(m_name);
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_at != other.m_at; }

    private:
        Element* m_at;
        const char* m_name;
    };

    iterator begin() const { return {m_first, m_name}; }
    iterator end() const { return {nullptr, m_name}; }

private:
    Element* m_first;
    const char* m_name;
};

inline Children<const TiXmlElement> children(const TiXmlElement& parent, const char* name)
{
    return {parent, name};
}

} // namespace tarn::xml

namespace tarn::xml {

// The first attribute of the table that the element lacks, or null; reads nothing.
template <class Record>
const AttributeRow<Record>* firstAbsent(
    const TiXmlElement& element, std::span<const AttributeRow<Record>> rows)
{
    for (const auto& row : rows) {
        if (element.Attribute(row.name) == nullptr)
            return &row;
    }
    return nullptr;
}

} // namespace tarn::xml
