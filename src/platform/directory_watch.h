// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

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

    // The watches of one directory and the directories above it, added
    // where the system may wait (a directory on a mount that does not
    // answer): made by an Adder on any thread, then adopted or dropped here.
    struct Added {
        int directory = -1;
        // The directories above, each with the name of the next one down.
        QHash<int, QByteArray> ancestors;
    };
    // Adds the watches of `path` when called, on any thread; they are told
    // only once adopted.
    using Adder = std::function<Added()>;
    [[nodiscard]] Adder adder(const QString& path) const;
    // Watches what `added` holds instead of what it watched before. Only
    // the latest adder's watches may be adopted: those of earlier ones
    // stay, unheard, for as long as this watch.
    void adopt(Added added);

signals:
    // Entries were created, removed or renamed.
    void changed();
    // The path names the watched directory no more: it, or a directory
    // above it, was removed or renamed, or its volume was unmounted. The
    // watch then stays silent until watch() is called again.
    void gone();

private:
    // Removes the watches of `added` that are not watched now.
    void drop(const Added& added);
    void readEvents();
    void stop();
    void noteChange();

    // Shared with the adders under way, so that a number they add watches
    // to is never another file's.
    std::shared_ptr<const int> m_fd;
    QSocketNotifier* m_notifier = nullptr;
    // The watched directory and those above it: renaming one of those
    // breaks the path.
    Added m_watched;
    QTimer m_quiet;
    QElapsedTimer m_firstChange;
};
