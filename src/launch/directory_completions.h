// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FileSystemWorker;

// The directories that complete a typed path, for the path field: the
// subdirectories of the directory the text names up to its last '/', whose
// names begin with what follows it. That directory is read as Enter would
// read the path: "~/" is the home directory, and a relative path starts at
// the base directory. Hidden directories are offered only when the typed
// name begins with '.'. Each completion is the typed text up to its last
// '/', the name as the user sees it (FileNames::shown) and a '/'; the
// display role holds the name alone.
//
// The directory is listed in its lane of the file-system worker and the
// names are posted back, so a directory that never answers (a dead network
// mount) never holds the window up. At most one listing of a directory is
// under way at a time; the names are used only while the text still names
// that directory.
// The names of the directory listed last are kept, so typing on within it
// reads nothing more.
class DirectoryCompletions : public QAbstractListModel {
    Q_OBJECT
public:
    // The subdirectories of `directory` (absolute, FileNames' form), hidden
    // ones too, sorted, in FileNames' form. Called on a thread of its own;
    // it may block for as long as the file system does.
    using Lister = std::function<QStringList(const QString& directory)>;

    // A listing still under way when the model goes is left to finish on
    // its own; its names go nowhere.
    explicit DirectoryCompletions(FileSystemWorker& fileSystem, Lister lister = subdirectories,
                                  QObject* parent = nullptr);

    // The directory a relative path starts at; the names listed so far are
    // forgotten, so that what is offered next is read anew.
    void setBase(const QString& directory);
    // Offers the completions of `text`: at once when its directory's names
    // are at hand, otherwise none until listed().
    void complete(const QString& text);
    // Whether a listing of `directory` (absolute, cleaned) is under way.
    [[nodiscard]] bool isListing(const QString& directory) const
    {
        return m_asked.contains(directory);
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // The real lister, through DirectoryScan: the names keep their bytes.
    static QStringList subdirectories(const QString& directory);

signals:
    // The names of the text's directory came after complete() had none at
    // hand, and the rows now offer them.
    void listed();

private:
    // The directory whose names `text` completes from, absolute and
    // cleaned; empty when the text names none (a URL, or a relative path
    // with no base).
    [[nodiscard]] QString directoryOf(const QString& text) const;
    void take(const QString& directory, const QStringList& names);
    void offer();

    FileSystemWorker& m_fileSystem;
    Lister m_lister;
    QString m_base;
    QString m_text;
    // The directory the text names, and the one whose names are at hand.
    QString m_wanted;
    QString m_listedDirectory;
    QStringList m_listed;
    // The directories being listed now.
    QSet<QString> m_asked;
    // What is offered: the text up to its last '/', and the matching names.
    QString m_prefix;
    QStringList m_rows;
};
