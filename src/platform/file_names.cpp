// SPDX-License-Identifier: MIT
#include "platform/file_names.h"

#include <QStringDecoder>
#include <QStringList>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when there is none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(bytes[at + i]);
    };
    const qsizetype left = bytes.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(byte(1)) || !isContinuation(byte(2)))
            return 0;
        if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(byte(1)) || !isContinuation(byte(2)) ||
            !isContinuation(byte(3)))
            return 0;
        if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

bool isValidUtf8(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Most names are ASCII throughout.
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        ++at;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Whether `name` holds the stand-in of a byte at `at`. A decoded character
// above U+FFFF is a surrogate pair whose low half may lie in the same
// range, so only a low surrogate without its high half counts.
bool isEscapedByte(QStringView name, qsizetype at)
{
    const char16_t c = name[at].unicode();
    if (c < EscapeBase + 0x80 || c > EscapeBase + 0xFF)
        return false;
    return at == 0 || !QChar::isHighSurrogate(name[at - 1].unicode());
}

bool hasEscapedBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapedByte(name, i))
            return true;
    }
    return false;
}

// Valid UTF-8 `bytes` as text. QString::fromUtf8 takes a byte order mark
// at the start of its input for a mark and drops it; in a name it is the
// character U+FEFF like any other, and it may begin any run of valid bytes
// between bytes that are not UTF-8.
QString decoded(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

namespace FileNames {

QString fromBytes(QByteArrayView bytes)
{
    if (isValidUtf8(bytes))
        return decoded(bytes);
    QString name;
    name.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += decoded(bytes.sliced(runStart, at - runStart));
        name += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[at])));
        runStart = ++at;
    }
    name += decoded(bytes.sliced(runStart));
    return name;
}

QByteArray toBytes(QStringView name)
{
    if (!hasEscapedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        bytes += name.sliced(runStart, i - runStart).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        runStart = i + 1;
    }
    bytes += name.sliced(runStart).toUtf8();
    return bytes;
}

QString onDisk(const QString& path)
{
    struct stat info {};
    if (!path.contains(QChar::ReplacementCharacter) || !path.startsWith(QLatin1Char('/')) ||
        ::lstat(toBytes(path).constData(), &info) == 0)
        return path;
    QByteArray found;
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        QByteArray entry = toBytes(name);
        if (name.contains(QChar::ReplacementCharacter)) {
            const std::unique_ptr<DIR, int (*)(DIR*)> dir(
                ::opendir(found.isEmpty() ? "/" : found.constData()), ::closedir);
            if (!dir)
                return path;
            int matches = 0;
            while (const dirent* e = ::readdir(dir.get())) {
                const QByteArrayView bytes(e->d_name);
                if (shown(fromBytes(bytes)) == name) {
                    entry = bytes.toByteArray();
                    ++matches;
                }
            }
            if (matches != 1)
                return path;
        }
        found += '/' + entry;
    }
    return fromBytes(found);
}

QString shown(const QString& name)
{
    if (!hasEscapedBytes(name))
        return name;
    QString text = name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByte(name, i))
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace FileNames
