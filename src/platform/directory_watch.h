// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// Tells when the entries of one directory change, and when the directory
// goes. A burst of changes makes one changed(): the signal waits until the
// directory has been quiet for a moment, and never long after the first
// change. The path is in FileNames' form, so a directory whose name is not
// UTF-8 is watched as itself. Where the system can watch no more (the
// user's limit is reached) nothing is told.
class DirectoryWatch : public QObject {
    Q_OBJECT
public:
    explicit DirectoryWatch(QObject* parent = nullptr);
    ~DirectoryWatch() override;
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Watches the directory `path` (absolute) instead of what it watched
    // before; an empty path watches nothing.
    void watch(const QString& path);

signals:
    // Entries were created, removed or renamed.
    void changed();
    // The path names the watched directory no more: it, or a directory
    // above it, was removed or renamed, or its volume was unmounted. The
    // watch then stays silent until watch() is called again.
    void gone();

private:
    void readEvents();
    void stop();
    void noteChange();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    int m_directory = -1;
    // The directories above the watched one, each with the name of the
    // next one down the path: renaming one of those breaks the path.
    QHash<int, QByteArray> m_ancestors;
    QTimer m_quiet;
    QElapsedTimer m_firstChange;
};
