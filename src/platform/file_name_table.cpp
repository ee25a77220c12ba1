// SPDX-License-Identifier: MIT
#include "platform/file_name_table.h"

#include "platform/file_names.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint64 KeyFlag = quint64(1) << 63;
constexpr qsizetype PrefixBytes = 16;

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char byte : bytes)
        any |= static_cast<unsigned char>(byte);
    return any < 0x80;
}

unsigned char lowered(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

// A name's folded form as bytes that compare as its UTF-16 units do: a
// unit below 0x80 is one byte, any other three (0x80 + its top two bits,
// then seven bits twice). No unit's bytes begin another's, so a form that
// begins another still sorts first. A plain-ASCII name's key is the name
// lowered, read in place with `lower` set.
struct Key {
    const unsigned char* data;
    qsizetype size;
    bool lower;

    [[nodiscard]] unsigned char at(qsizetype i) const { return lower ? lowered(data[i]) : data[i]; }
};

void appendKey(QByteArray& out, QByteArrayView name)
{
    const QString folded = FileNames::fromBytes(name).toCaseFolded();
    for (const QChar c : folded) {
        const char16_t unit = c.unicode();
        if (unit < 0x80) {
            out += char(unit);
        } else {
            out += char(0x80 + (unit >> 14));
            out += char((unit >> 7) & 0x7f);
            out += char(unit & 0x7f);
        }
    }
}

int compareFrom(const Key& a, const Key& b, qsizetype from)
{
    const qsizetype shorter = std::min(a.size, b.size);
    for (qsizetype i = from; i < shorter; ++i) {
        const unsigned char ca = a.at(i);
        const unsigned char cb = b.at(i);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

// Names whose folded forms are alike, as they are.
int compareExactly(QByteArrayView a, QByteArrayView b, bool bothAscii)
{
    if (bothAscii) {
        // ASCII bytes compare as their UTF-16 units.
        const int byBytes =
            std::memcmp(a.data(), b.data(), std::size_t(std::min(a.size(), b.size())));
        return byBytes != 0 ? byBytes : int(a.size() > b.size()) - int(a.size() < b.size());
    }
    return FileNames::fromBytes(a).compare(FileNames::fromBytes(b));
}

// The key's first bytes, zero after its end: no key holds a zero byte where
// another key has ended, so keys with different beginnings compare as these do.
void prefixOf(const Key& key, quint64& high, quint64& low)
{
    high = 0;
    low = 0;
    const qsizetype size = std::min(key.size, PrefixBytes);
    for (qsizetype i = 0; i < std::min<qsizetype>(size, 8); ++i)
        high |= quint64(key.at(i)) << (56 - 8 * i);
    for (qsizetype i = 8; i < size; ++i)
        low |= quint64(key.at(i)) << (56 - 8 * (i - 8));
}

Key asciiKey(QByteArrayView name)
{
    return {reinterpret_cast<const unsigned char*>(name.data()), name.size(), true};
}

// Eight ASCII bytes lowered at once: 0x20 added to each byte from 'A' to 'Z'.
quint64 loweredBytes(quint64 bytes)
{
    constexpr quint64 Ones = 0x0101010101010101;
    const quint64 atLeastA = bytes + Ones * (0x80 - 'A');
    const quint64 aboveZ = bytes + Ones * (0x7f - 'Z');
    return bytes | ((atLeastA & ~aboveZ & Ones * 0x80) >> 2);
}

// prefixOf() for a plain-ASCII name, eight bytes at a time.
void asciiPrefixOf(QByteArrayView name, quint64& high, quint64& low)
{
    unsigned char bytes[PrefixBytes] = {};
    std::memcpy(bytes, name.data(), std::size_t(std::min(name.size(), PrefixBytes)));
    quint64 first = 0;
    quint64 second = 0;
    std::memcpy(&first, bytes, 8);
    std::memcpy(&second, bytes + 8, 8);
    high = loweredBytes(qFromBigEndian(first));
    low = loweredBytes(qFromBigEndian(second));
}

} // namespace

QString FileNameTable::name(qsizetype row) const
{
    return FileNames::fromBytes(bytes(row));
}

QStringList FileNameTable::toStringList() const
{
    QStringList names;
    names.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        names << name(row);
    return names;
}

qsizetype FileNameTable::find(QByteArrayView name) const
{
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compare(bytes(middle), name) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < size() && bytes(low) == name ? low : -1;
}

int FileNameTable::compare(QByteArrayView a, QByteArrayView b)
{
    const bool asciiA = isAscii(a);
    const bool asciiB = isAscii(b);
    QByteArray keyA;
    QByteArray keyB;
    const auto keyOf = [](QByteArrayView name, bool ascii, QByteArray& key) -> Key {
        if (ascii)
            return asciiKey(name);
        appendKey(key, name);
        return {reinterpret_cast<const unsigned char*>(key.constData()), key.size(), false};
    };
    const int byKey = compareFrom(keyOf(a, asciiA, keyA), keyOf(b, asciiB, keyB), 0);
    return byKey != 0 ? byKey : compareExactly(a, b, asciiA && asciiB);
}

void FileNameSort::reserve(qsizetype names, qsizetype bytes)
{
    m_records.reserve(std::size_t(names));
    m_bytes.reserve(bytes);
}

void FileNameSort::append(QByteArrayView name)
{
    if (name.size() > LongestName)
        return;
    const quint64 ref = quint64(m_bytes.size()) << FileNameTable::LengthBits | quint64(name.size());
    m_bytes.append(name);
    add(ref);
}

void FileNameSort::add(quint64 ref)
{
    const QByteArrayView name(m_bytes.constData() + (ref >> FileNameTable::LengthBits),
                              qsizetype(ref & FileNameTable::LengthMask));
    Record record{0, 0, ref};
    if (isAscii(name)) {
        asciiPrefixOf(name, record.high, record.low);
    } else {
        // Few names are not ASCII: theirs are the only keys kept.
        const qsizetype at = m_keys.size();
        m_keys.append(reinterpret_cast<const char*>(&ref), sizeof ref);
        appendKey(m_keys, name);
        const qsizetype size = m_keys.size() - at - qsizetype(sizeof ref);
        Q_ASSERT(quint64(size) <= FileNameTable::LengthMask);
        record.ref = KeyFlag | quint64(at) << FileNameTable::LengthBits | quint64(size);
        prefixOf({reinterpret_cast<const unsigned char*>(m_keys.constData()) + at + sizeof ref,
                  size, false},
                 record.high, record.low);
    }
    m_records.push_back(record);
    if (m_firstRows <= 0)
        return;
    // Past the first few hundred names, nearly every name is greater than
    // the greatest kept, and costs one comparison here.
    const auto byOrder = [this](const Record& a, const Record& b) {
        return less(a, b);
    };
    if (qsizetype(m_first.size()) < m_firstRows) {
        m_first.push_back(record);
        std::push_heap(m_first.begin(), m_first.end(), byOrder);
    } else if (less(record, m_first.front())) {
        std::pop_heap(m_first.begin(), m_first.end(), byOrder);
        m_first.back() = record;
        std::push_heap(m_first.begin(), m_first.end(), byOrder);
    }
}

bool FileNameSort::before(const Record& a, const Record& b) const
{
    const auto nameRef = [&](const Record& record) {
        if (!(record.ref & KeyFlag))
            return record.ref;
        quint64 ref = 0;
        std::memcpy(&ref,
                    m_keys.constData() + ((record.ref & ~KeyFlag) >> FileNameTable::LengthBits),
                    sizeof ref);
        return ref;
    };
    const auto nameOf = [&](const Record& record) {
        const quint64 ref = nameRef(record);
        return QByteArrayView(m_bytes.constData() + (ref >> FileNameTable::LengthBits),
                              qsizetype(ref & FileNameTable::LengthMask));
    };
    const auto keyOf = [&](const Record& record) -> Key {
        if (!(record.ref & KeyFlag))
            return asciiKey(nameOf(record));
        const quint64 at = (record.ref & ~KeyFlag) >> FileNameTable::LengthBits;
        return {reinterpret_cast<const unsigned char*>(m_keys.constData()) + at + sizeof(quint64),
                qsizetype(record.ref & FileNameTable::LengthMask), false};
    };
    // Keys alike in their first bytes are either both longer or the same.
    const int byKey = compareFrom(keyOf(a), keyOf(b), PrefixBytes);
    if (byKey != 0)
        return byKey < 0;
    return compareExactly(nameOf(a), nameOf(b), !((a.ref | b.ref) & KeyFlag)) < 0;
}

FileNameTable FileNameSort::first(qsizetype rows)
{
    rows = std::min(rows, size());
    const auto byOrder = [this](const Record& a, const Record& b) {
        return less(a, b);
    };
    if (rows <= m_firstRows && m_sortedRows == 0) {
        // Picked out as the names came.
        std::vector<Record> first = m_first;
        std::sort(first.begin(), first.end(), byOrder);
        return tableOf(first, rows);
    }
    if (rows > m_sortedRows) {
        // The first rows apart from the rest, then in order: far less than
        // the whole sort.
        if (rows < size())
            std::nth_element(m_records.begin() + m_sortedRows, m_records.begin() + rows,
                             m_records.end(), byOrder);
        std::sort(m_records.begin() + m_sortedRows, m_records.begin() + rows, byOrder);
        m_sortedRows = rows;
    }
    return tableOf(m_records, rows);
}

FileNameTable FileNameSort::sorted()
{
    FileNameTable table = first(size());
    *this = FileNameSort();
    return table;
}

FileNameTable FileNameSort::tableOf(const std::vector<Record>& records, qsizetype count) const
{
    FileNameTable table;
    table.m_bytes = m_bytes;
    table.m_rows.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 ref = records[std::size_t(i)].ref;
        if (!(ref & KeyFlag)) {
            table.m_rows.push_back(ref);
        } else {
            quint64 nameRef = 0;
            std::memcpy(&nameRef,
                        m_keys.constData() + ((ref & ~KeyFlag) >> FileNameTable::LengthBits),
                        sizeof nameRef);
            table.m_rows.push_back(nameRef);
        }
    }
    return table;
}
