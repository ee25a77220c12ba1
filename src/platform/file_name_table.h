// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// Names as the file system spells them, their bytes one after another in
// one buffer: a million names cost a few allocations, not a million, and
// go as quickly. Each row refers into the buffer, so tables that share it
// (the first rows of a list and the whole list) cost only their rows. A
// table is not changed once made, so it may be read from several threads.
// As QStrings, names are in FileNames' form.
class FileNameTable {
public:
    FileNameTable() = default;

    [[nodiscard]] qsizetype size() const { return qsizetype(m_rows.size()); }
    [[nodiscard]] bool isEmpty() const { return m_rows.empty(); }
    [[nodiscard]] QByteArrayView bytes(qsizetype row) const
    {
        const quint64 ref = m_rows[std::size_t(row)];
        return {m_bytes.constData() + (ref >> LengthBits), qsizetype(ref & LengthMask)};
    }
    [[nodiscard]] QString name(qsizetype row) const;
    [[nodiscard]] QStringList toStringList() const;

    // In a table sorted as FileNameSort sorts: the row of `name`, or -1.
    [[nodiscard]] qsizetype find(QByteArrayView name) const;

    // The order of names: by their case-folded forms, then, for names equal
    // but for case, as they are (by their UTF-16 units). Negative when `a`
    // comes first, 0 for one name.
    [[nodiscard]] static int compare(QByteArrayView a, QByteArrayView b);

private:
    friend class FileNameSort;
    static constexpr int LengthBits = 16;
    static constexpr quint64 LengthMask = (quint64(1) << LengthBits) - 1;

    QByteArray m_bytes;
    std::vector<quint64> m_rows; // offset into m_bytes << LengthBits | length
};

// Sorts names in FileNameTable::compare's order on small fixed-size
// records: the first bytes of each name's folded form, lowered in place for
// a plain-ASCII name, decide most comparisons without touching the names.
// Names may be given one by one as a directory is read; the first rows are
// then picked out as they come, and are in order as soon as the last name is.
class FileNameSort {
public:
    // Keeps the first `firstRows` names at hand as they come.
    explicit FileNameSort(qsizetype firstRows = 0) : m_firstRows(firstRows) {}

    // Makes room for about `names` names of `bytes` bytes in all.
    void reserve(qsizetype names, qsizetype bytes);
    // The longest name kept: far past any file system's (255 bytes on most,
    // 1,024 through FUSE), and short enough that a name's row, and the
    // folded key of one that is not ASCII (three bytes a unit), fit their
    // 16-bit lengths.
    static constexpr qsizetype LongestName = 4096;
    // Adds a name; one longer than LongestName is left out.
    void append(QByteArrayView name);
    [[nodiscard]] qsizetype size() const { return qsizetype(m_records.size()); }
    // The first `rows` names in order, their bytes shared with the rest.
    // Asked for more rows than the sort was made to keep, only after the
    // last name is given.
    [[nodiscard]] FileNameTable first(qsizetype rows);
    // Every name in order. The sort is spent.
    [[nodiscard]] FileNameTable sorted();

private:
    struct Record {
        quint64 high; // the key's first sixteen bytes, as two big-endian numbers
        quint64 low;
        quint64 ref; // the name's row; with the top bit set, its key's in m_keys
    };
    void add(quint64 ref);
    [[nodiscard]] bool less(const Record& a, const Record& b) const
    {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return before(a, b);
    }
    // For records with one prefix.
    [[nodiscard]] bool before(const Record& a, const Record& b) const;
    [[nodiscard]] FileNameTable tableOf(const std::vector<Record>& records, qsizetype count) const;

    QByteArray m_bytes;
    // Keys of the names that are not plain ASCII: each the name's row (eight
    // bytes), then its folded form encoded so that bytes compare as its
    // UTF-16 units do.
    QByteArray m_keys;
    std::vector<Record> m_records;
    qsizetype m_sortedRows = 0;
    // The least `m_firstRows` records so far, as a heap with the greatest on top.
    qsizetype m_firstRows = 0;
    std::vector<Record> m_first;
};
