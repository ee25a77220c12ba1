// SPDX-License-Identifier: MIT
#include "platform/directory_scan.h"

#include "platform/file_names.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// The order of names: by their case-folded keys, then as they are.
bool before(QStringView keyA, QStringView keyB, const QString& a, const QString& b)
{
    const int byKey = keyA.compare(keyB);
    return byKey != 0 ? byKey < 0 : a < b;
}

bool isAscii(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t lowered(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

// The first eight bytes of a folded key written so that bytes compare as
// the key's UTF-16 units do: a unit below 0x80 is one byte, any other three
// (0x80 + its top two bits, then seven bits twice). Equal prefixes say
// nothing; different ones settle most comparisons with one integer compare.
quint64 prefixOf(QStringView folded)
{
    quint64 prefix = 0;
    int bytes = 0;
    const auto put = [&](unsigned byte) {
        if (bytes < 8)
            prefix |= quint64(byte) << (56 - 8 * bytes++);
    };
    for (qsizetype i = 0; i < folded.size() && bytes < 8; ++i) {
        const char16_t unit = folded[i].unicode();
        if (unit < 0x80) {
            put(unit);
        } else {
            put(0x80 + (unit >> 14));
            put((unit >> 7) & 0x7f);
            put(unit & 0x7f);
        }
    }
    return prefix;
}

} // namespace

DirectoryScan::DirectoryScan(const QString& path, FileNamePatterns patterns)
    : m_patterns(std::move(patterns))
{
    if (!path.isEmpty())
        m_dir = ::opendir(FileNames::toBytes(path).constData());
}

DirectoryScan::~DirectoryScan()
{
    if (m_dir)
        ::closedir(m_dir);
}

bool DirectoryScan::read(int entries)
{
    if (!m_dir)
        return true;
    for (int i = 0; i < entries; ++i) {
        const dirent* entry = ::readdir(m_dir);
        if (!entry) {
            ::closedir(m_dir);
            m_dir = nullptr;
            return true;
        }
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        const auto length = qsizetype(std::strlen(name));
        if (!m_patterns.matches(name, length))
            continue;
        bool plainFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link to a file lists as that file, as in any file dialog.
            struct stat info {};
            plainFile = ::fstatat(::dirfd(m_dir), name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (plainFile)
            m_names << FileNames::fromBytes(QByteArrayView(name, length));
    }
    return false;
}

QStringList DirectoryScan::subdirectoryNames(const QString& path)
{
    QStringList names;
    DIR* dir = ::opendir(FileNames::toBytes(path).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        bool directory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link to a directory lists as that directory.
            struct stat info {};
            directory = ::fstatat(::dirfd(dir), name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (directory)
            names << FileNames::fromBytes(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
    ::closedir(dir);
    sortNames(names);
    return names;
}

bool DirectoryScan::sortsBefore(const QString& a, const QString& b)
{
    return before(a.toCaseFolded(), b.toCaseFolded(), a, b);
}

void DirectoryScan::sortNames(QStringList& names)
{
    // Nearly every name is plain ASCII: its folded key is the name lowered,
    // read in place while comparing, so only the other names are folded
    // into a copy. The records are small and compared by value, so a
    // million names sort without a million allocations.
    struct Record {
        quint64 prefix;
        qsizetype index;
        qsizetype folded; // into `foldedKeys`; -1: an ASCII name
    };
    std::vector<QString> foldedKeys;
    std::vector<Record> records;
    records.reserve(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (isAscii(name)) {
            quint64 prefix = 0;
            for (qsizetype k = 0; k < std::min<qsizetype>(name.size(), 8); ++k)
                prefix |= quint64(lowered(name[k].unicode())) << (56 - 8 * k);
            records.push_back({prefix, i, -1});
        } else {
            foldedKeys.push_back(name.toCaseFolded());
            records.push_back({prefixOf(foldedKeys.back()), i, qsizetype(foldedKeys.size()) - 1});
        }
    }
    const auto foldedKey = [&](const Record& record) {
        const QString& name = names.at(record.index);
        return record.folded < 0 ? name.toCaseFolded() : foldedKeys[std::size_t(record.folded)];
    };
    std::sort(records.begin(), records.end(), [&](const Record& ra, const Record& rb) {
        if (ra.prefix != rb.prefix)
            return ra.prefix < rb.prefix;
        const QString& a = names.at(ra.index);
        const QString& b = names.at(rb.index);
        if (ra.folded >= 0 || rb.folded >= 0)
            return before(foldedKey(ra), foldedKey(rb), a, b);
        // Two ASCII names with one prefix agree in their first eight units.
        const qsizetype shorter = std::min(a.size(), b.size());
        for (qsizetype k = std::min<qsizetype>(shorter, 8); k < shorter; ++k) {
            const char16_t ua = lowered(a[k].unicode());
            const char16_t ub = lowered(b[k].unicode());
            if (ua != ub)
                return ua < ub;
        }
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const Record& record : records)
        sorted << std::move(names[record.index]);
    names = std::move(sorted);
}
