// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QRegularExpression>

// The data files of one directory: the plain, non-hidden files whose names
// match any pattern of a ";"-separated list, without regard to case, sorted
// without regard to case.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    [[nodiscard]] QString path() const { return m_path; }
    // Lists the files of `path`. A directory that cannot be read lists nothing.
    void setPath(const QString& path);
    [[nodiscard]] QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Re-reads the directory.
    void refresh();
    // The highlighted file's name, no directory; empty when none.
    [[nodiscard]] QString fileName() const;

private:
    QString m_path;
    QString m_pattern;
    QList<QRegularExpression> m_matchers;
};
