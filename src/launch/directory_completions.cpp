// SPDX-License-Identifier: MIT
#include "launch/directory_completions.h"

#include "platform/directory_scan.h"
#include "platform/file_names.h"
#include "platform/file_system_worker.h"

#include <QDir>
#include <QPointer>

DirectoryCompletions::DirectoryCompletions(FileSystemWorker& fileSystem, Lister lister,
                                           QObject* parent)
    : QAbstractListModel(parent), m_fileSystem(fileSystem), m_lister(std::move(lister))
{
}

// Forgets the cached listing and the wanted directory, so nothing is offered until complete() is
// called again and that directory is read anew. m_asked stays as it is: a listing under way still
// comes back, and take() drops it unless the text names that directory again.
void DirectoryCompletions::setBase(const QString& directory)
{
    m_base = directory;
    m_listedDirectory.clear();
    m_listed.clear();
    m_text.clear();
    m_wanted.clear();
    offer();
}

QString DirectoryCompletions::directoryOf(const QString& text) const
{
    if (text.startsWith(QLatin1String("file:")))
        return {};
    // Keeps the text up to and including its last '/'. With no '/', lastIndexOf gives -1 and this
    // is empty, so "ma" completes from the base itself.
    const QString typed = text.left(text.lastIndexOf(QLatin1Char('/')) + 1);
    QString directory;
    // mid(1) keeps the slash, so "~/doc/x" gives typed "~/doc/" and the home path followed by
    // "/doc/".
    if (typed.startsWith(QLatin1String("~/")))
        directory = QDir::homePath() + typed.mid(1);
    else if (FileNames::isAbsolute(typed))
        directory = typed;
    else if (!m_base.isEmpty())
        directory = m_base + QLatin1Char('/') + typed;
    else
        return {};
    // cleanPath drops the trailing '/' and resolves "." and "..". The same directory typed two
    // ways is then one key for m_asked and m_listedDirectory.
    return QDir::cleanPath(directory);
}

void DirectoryCompletions::complete(const QString& text)
{
    m_text = text;
    m_wanted = text.isEmpty() ? QString() : directoryOf(text);
    // Offered before any listing is asked for, so cached names show at once, and stale rows go
    // when the directory changed.
    offer();
    // Nothing is asked when there is no directory, when its names are at hand, or when its listing
    // is already under way.
    if (m_wanted.isEmpty() || m_wanted == m_listedDirectory || m_asked.contains(m_wanted))
        return;
    m_asked.insert(m_wanted);
    m_fileSystem.ask(
        m_wanted, quintptr(this),
        [lister = m_lister, directory = m_wanted,
         self = QPointer(this)](const FileSystemWorker::Post&) -> FileSystemWorker::Deliver {
            // Runs on the worker. It uses only the copied lister and directory, never the model.
            QStringList names = lister(directory);
            return [self, directory, names = std::move(names)] {
                // The QPointer is null once the model is destroyed, so the names are dropped.
                if (self)
                    self->take(directory, names);
            };
        },
        FileSystemWorker::Wait::No);
}

void DirectoryCompletions::take(const QString& directory, const QStringList& names)
{
    // Cleared even for a stale answer, so that directory can be asked for again later.
    m_asked.remove(directory);
    // The text names another directory now: these names are not its.
    if (directory != m_wanted)
        return;
    m_listedDirectory = directory;
    m_listed = names;
    offer();
    emit listed();
}

void DirectoryCompletions::offer()
{
    beginResetModel();
    m_rows.clear();
    m_prefix.clear();
    if (!m_wanted.isEmpty() && m_wanted == m_listedDirectory) {
        // For "src/ma" the prefix is "src/" and the typed part is "ma"; with no '/', the prefix is
        // empty.
        const qsizetype slash = m_text.lastIndexOf(QLatin1Char('/'));
        m_prefix = m_text.left(slash + 1);
        const QString typed = m_text.mid(slash + 1);
        const bool hidden = typed.startsWith(QLatin1Char('.'));
        for (const QString& name : std::as_const(m_listed)) {
            // Names are matched in their shown form, the form the user typed them in.
            if ((hidden || !name.startsWith(QLatin1Char('.'))) &&
                FileNames::shown(name).startsWith(typed))
                m_rows.append(name);
        }
    }
    endResetModel();
}

int DirectoryCompletions::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DirectoryCompletions::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QString name = FileNames::shown(m_rows.at(index.row()));
    if (role == Qt::DisplayRole)
        return name;
    // The prefix, the shown name and a '/', e.g. "src/" + "main" + "/" gives "src/main/".
    // Accepting it lets the next directory complete at once.
    if (role == Qt::EditRole)
        return m_prefix + name + QLatin1Char('/');
    return {};
}

QStringList DirectoryCompletions::subdirectories(const QString& directory)
{
    // A name completed earlier shows each byte that is not UTF-8 as U+FFFD.
    DirectoryScan scan(FileNames::onDisk(directory), DirectoryScan::Subdirectories{.hidden = true});
    // Reads 1024 entries at a time until read() returns true, blocking for as long as the file
    // system does.
    while (!scan.read(1024)) {
    }
    return scan.takeNames().sorted().toStringList();
}
