// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

// A ";"-separated list of wildcard patterns ("*.deg;*.prn"), matched
// without regard to case. Safe to use from several threads once built.
class FileNamePatterns {
public:
    explicit FileNamePatterns(const QString& patterns = {});

    [[nodiscard]] bool matches(const QString& name) const;
    // The same test on a name as the file system spells it (UTF-8 bytes).
    [[nodiscard]] bool matches(const char* name, qsizetype length) const;

private:
    // "*.ext" patterns, the commonest kind, are tested on the raw bytes so
    // that a long directory is not decoded name by name.
    QList<QByteArray> m_suffixes; // lower-case ASCII, with the dot
    QList<QRegularExpression> m_others;
};
