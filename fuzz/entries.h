// SPDX-License-Identifier: MIT
#pragma once

// What each fuzz target does with one input, shared with the test that
// replays the kept inputs, so that both run the readers the same way.

#include "platform/file_icons.h"
#include "platform/file_name_patterns.h"
#include "platform/file_names.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// The first byte picks the format the picture is read as (as its file's
// suffix would name it) and the list icon's side; the rest is the file.
inline QImage readIcon(const std::uint8_t* data, std::size_t size)
{
    static const char* const formats[] = {"ico", "cur", "png", "bmp", ""};
    static const int sides[] = {16, 32, 48, 64, 256};
    if (size == 0)
        return {};
    const std::uint8_t pick = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(buffer, formats[pick % 5], sides[(pick / 5) % 5]);
}

// What a name matched against a pattern list gave, read as the file system
// spells the name and as text.
struct PatternMatch {
    bool asBytes = false;
    bool asText = false;
};

// The input up to its first newline is the pattern list (UTF-8), the rest a
// file name's bytes.
inline PatternMatch matchPatterns(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArrayView patterns = newline < 0 ? input : input.first(newline);
    const QByteArrayView name = newline < 0 ? QByteArrayView() : input.sliced(newline + 1);
    const FileNamePatterns matcher(QString::fromUtf8(patterns));
    return {matcher.matches(name.data(), name.size()), matcher.matches(FileNames::fromBytes(name))};
}

} // namespace Fuzz
