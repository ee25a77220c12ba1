// SPDX-License-Identifier: MIT
#include "shell/working_directory.h"

#include "platform/file_names.h"
#include "platform/file_system_worker.h"
#include "platform/logging.h"
#include "platform/process_directory.h"
#include "platform/volumes.h"
#include "shell/persisted_values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopedValueRollback>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

QString withTrailingSeparator(const QString& directory)
{
    return directory.endsWith(QDir::separator()) ? directory : directory + QDir::separator();
}

namespace {

// What a job asks a lane: a directory's readers ask with their own address.
enum Kind : quintptr { Choose = 1, Enter };

// Whether `absolute` can be chosen: the file system is asked through the
// path's bytes, so a directory whose name is not UTF-8 is chosen like any
// other. `given` is the name as the user gave it, for the failure's text.
std::optional<Failure> checkChoosable(const QByteArray& absolute, const QString& given)
{
    const auto failure = [&](int number, const char* what) {
        return Failure{number, QLatin1String(what) + FileNames::shown(given)};
    };
    struct stat info {};
    if (given.isEmpty() || ::stat(absolute.constData(), &info) != 0)
        return failure(Failure::PathNotFound, "Path not found: ");
    if (!S_ISDIR(info.st_mode))
        return Failure::fromErrno(ENOTDIR);
    if (::access(absolute.constData(), R_OK | X_OK) != 0)
        return failure(Failure::PermissionDenied, "Permission denied: ");
    return std::nullopt;
}

// Makes `path` the process's current drive and directory, as a launch does.
std::optional<Failure> enterDirectory(const QString& volume, const QString& path)
{
    try {
        changeDrive(volume);
        changeDirectory(path);
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace

WorkingDirectory::WorkingDirectory(SettingsStore& store, const Volumes& volumes,
                                   FileSystemWorker& fileSystem, QObject* parent)
    : QObject(parent), m_store(store), m_volumes(volumes), m_fileSystem(fileSystem), m_recent(store)
{
    m_answerDue.setSingleShot(true);
    m_answerDue.setInterval(NotAnsweringMs);
    m_answerDue.setTimerType(Qt::PreciseTimer);
    connect(&m_answerDue, &QTimer::timeout, this, [this] {
        m_toldNotAnswering = true;
        *m_askedTold = true;
        qCDebug(lcPanel) << m_asked << "is not answering";
        emit notAnswering(m_asked);
    });
}

void WorkingDirectory::awaiting(const QString& lane)
{
    if (std::exchange(m_toldNotAnswering, false))
        emit notAnswering(QString());
    m_asked = lane;
    m_askedTold = std::make_shared<bool>(false);
    m_answerDue.start();
}

void WorkingDirectory::answeredFrom(const QString& lane)
{
    if (lane != m_asked)
        return;
    m_asked.clear();
    m_answerDue.stop();
    if (std::exchange(m_toldNotAnswering, false))
        emit notAnswering(QString());
}

void WorkingDirectory::ask(const QString& lane, quintptr kind,
                           std::function<std::optional<Failure>()> work, TimedAnswer answer)
{
    awaiting(lane);
    // Late by the clock too: the question may have been replaced by
    // another before it could be said to be not answering.
    QElapsedTimer since;
    since.start();
    m_fileSystem.ask(lane, kind,
                     [work = std::move(work), answer = std::move(answer), lane, since,
                      told = m_askedTold, self = QPointer(this)](const FileSystemWorker::Post&) {
                         std::optional<Failure> failure = work();
                         return [failure = std::move(failure), answer, lane, since, told, self] {
                             if (!self)
                                 return;
                             self->answeredFrom(lane);
                             answer(failure, *told || since.hasExpired(NotAnsweringMs));
                         };
                     });
}

void WorkingDirectory::choose(const QString& directory, Answer answer)
{
    QString absolute = QDir::fromNativeSeparators(directory);
    if (!absolute.isEmpty() && !FileNames::isAbsolute(absolute))
        absolute = QDir::currentPath() + QLatin1Char('/') + absolute;
    absolute = QDir::cleanPath(absolute);
    const quint64 choice = ++m_choices;
    // A name typed or completed as shown (U+FFFD for each byte that is not
    // UTF-8) is looked up on disk there too, as it is read there.
    auto onDisk = std::make_shared<QString>(absolute);
    ask(
        absolute, Choose,
        [onDisk, directory] {
            *onDisk = FileNames::onDisk(*onDisk);
            return checkChoosable(FileNames::toBytes(*onDisk), directory);
        },
        [this, choice, onDisk, answer = std::move(answer)](const std::optional<Failure>& failure,
                                                           bool) {
            if (!latest(choice))
                return;
            if (!failure) {
                m_chosen = QDir::toNativeSeparators(*onDisk);
                m_lastChosenOn.insert(m_volumes.volumeOf(m_chosen), m_chosen);
                const QScopedValueRollback restoring(m_restoring, choice == m_restoreChoice);
                emit changed();
            }
            if (answer)
                answer(failure);
        });
}

void WorkingDirectory::chooseVolume(const QString& root, Answer answer)
{
    // The remembered directory may be gone: then the volume's root.
    const QString remembered = m_lastChosenOn.value(root, root);
    choose(remembered, [this, root, remembered,
                        answer = std::move(answer)](const std::optional<Failure>& failure) {
        if (failure && remembered != root) {
            qCDebug(lcPanel) << "cannot open" << remembered << "-" << failure->description;
            choose(root, [root, answer](const std::optional<Failure>& failure) {
                if (failure)
                    qCDebug(lcPanel) << "cannot open" << root << "-" << failure->description;
                if (answer)
                    answer(failure);
            });
            return;
        }
        if (failure)
            qCDebug(lcPanel) << "cannot open" << root << "-" << failure->description;
        if (answer)
            answer(failure);
    });
}

void WorkingDirectory::restore(const std::function<void(const Failure&)>& report)
{
    QString saved;
    try {
        saved = Persisted::read(m_store, Persisted::WorkingDir);
    } catch (const Failure& failure) {
        report(failure);
        return;
    }
    m_path = saved.isEmpty() ? m_chosen : saved;
    if (saved.isEmpty())
        return;
    // A volume that is not mounted is said first; the directory is still
    // asked for, as the drive selector would try it.
    const QString volume = m_volumes.volumeOf(saved);
    if (volume.isEmpty())
        report(Failure{Failure::DeviceUnavailable, QStringLiteral("Device unavailable")});
    // Each step on its own, as at every start: one that fails leaves the
    // next to run.
    m_restoreChoice = m_choices + 1;
    choose(saved, [this, report, volume, saved](const std::optional<Failure>& failure) {
        m_restoreChoice = 0;
        if (failure)
            report(*failure);
        ask(
            saved, Enter, [volume, saved] { return enterDirectory(volume, saved); },
            [report](const std::optional<Failure>& failure, bool) {
                if (failure)
                    report(*failure);
            });
    });
}

void WorkingDirectory::enter(Answer entered)
{
    m_path = withTrailingSeparator(m_chosen);
    const QString lane = QDir::fromNativeSeparators(m_chosen);
    ask(
        lane, Enter,
        [volume = m_volumes.volumeOf(m_path), path = m_path] {
            return enterDirectory(volume, path);
        },
        [entered = std::move(entered), lane](const std::optional<Failure>& failure, bool late) {
            if (late)
                qCDebug(lcPanel) << lane << "answered too late to be entered";
            else
                entered(failure);
        });
}

void WorkingDirectory::record(const QString& directory,
                              const std::function<void(SettingsStore::Transaction&)>& alongside)
{
    // What is already stored is not written again: a launch repeated in
    // the same directory writes nothing and waits for no disk.
    m_store.transact([&](SettingsStore::Transaction& transaction) {
        if (Persisted::read(transaction, Persisted::WorkingDir) != directory)
            Persisted::write(transaction, Persisted::WorkingDir, directory);
        if (alongside)
            alongside(transaction);
    });
    remember(directory);
}

void WorkingDirectory::remember(const QString& directory)
{
    // A convenience: the working directory itself is saved, and a store that
    // just took that write failing on this one must not fail the launch or
    // the exit over it. The next save records the directory again.
    try {
        m_recent.add(directory);
    } catch (const Failure& failure) {
        qCDebug(lcSettings) << "recent directory not kept:" << failure.description;
    }
}
