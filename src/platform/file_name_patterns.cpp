// SPDX-License-Identifier: MIT
#include "platform/file_name_patterns.h"

#include "platform/file_names.h"

#include <strings.h>

namespace {

// Only "*" followed by at least one ASCII character that is no wildcard or escape qualifies. So
// "*.deg" becomes a byte suffix, while "*.d?g" or a non-ASCII suffix goes to a regular expression.
bool isPlainSuffixPattern(const QString& pattern)
{
    if (pattern.size() < 2 || !pattern.startsWith(QLatin1Char('*')))
        return false;
    for (qsizetype i = 1; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c.unicode() >= 128 || c == QLatin1Char('*') || c == QLatin1Char('?') ||
            c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

} // namespace

FileNamePatterns::FileNamePatterns(const QString& patterns)
{
    // Parts left empty by ";;" or a trailing ";" are dropped here; parts that are only blanks are
    // dropped after trimming.
    const QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        if (isPlainSuffixPattern(part)) {
            // The leading "*" is dropped and the rest lowered, so "*.DEG" is kept as ".deg".
            m_suffixes << part.mid(1).toLower().toLatin1();
        } else {
            QRegularExpression re(QRegularExpression::wildcardToRegularExpression(part),
                                  QRegularExpression::CaseInsensitiveOption);
            // A pattern that is no wildcard ("[*.deg", its bracket unclosed)
            // matches nothing; kept, it would warn at each name it is asked about.
            if (re.isValid())
                m_others << std::move(re);
        }
    }
}

bool FileNamePatterns::matches(const QString& name) const
{
    const QByteArray bytes = FileNames::toBytes(name);
    return matches(bytes.constData(), bytes.size());
}

// Byte suffixes are tried first; the name is decoded only when other patterns exist, and then once
// for all of them.
bool FileNamePatterns::matches(const char* name, qsizetype length) const
{
    for (const QByteArray& suffix : m_suffixes) {
        // The length test keeps the compared bytes inside the name: for "a.DEG" (5 bytes) and
        // ".deg" (4), the comparison starts at byte 1.
        if (length >= suffix.size() &&
            ::strncasecmp(name + length - suffix.size(), suffix.constData(),
                          std::size_t(suffix.size())) == 0)
            return true;
    }
    if (m_others.isEmpty())
        return false;
    const QString decoded = FileNames::fromBytes(QByteArrayView(name, length));
    for (const QRegularExpression& re : m_others) {
        if (re.match(decoded).hasMatch())
            return true;
    }
    return false;
}
