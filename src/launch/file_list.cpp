// SPDX-License-Identifier: MIT
#include "launch/file_list.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void FileList::setPath(const QString& path)
{
    m_path = path;
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_matchers.clear();
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        m_matchers << QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(part.trimmed()),
            QRegularExpression::CaseInsensitiveOption);
    }
    refresh();
}

void FileList::refresh()
{
    QStringList names;
    if (!m_path.isEmpty()) {
        QDirIterator it(QDir::fromNativeSeparators(m_path), QDir::Files);
        while (it.hasNext()) {
            const QString name = it.nextFileInfo().fileName();
            const bool matches = std::any_of(
                m_matchers.cbegin(), m_matchers.cend(),
                [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
            if (matches)
                names << name;
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    clear();
    addItems(names);
}

QString FileList::fileName() const
{
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}
