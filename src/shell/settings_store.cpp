// SPDX-License-Identifier: MIT
#include "shell/settings_store.h"

#include "platform/failure.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* Schema = "CREATE TABLE IF NOT EXISTS settings ("
                               " app TEXT NOT NULL COLLATE NOCASE,"
                               " section TEXT NOT NULL COLLATE NOCASE,"
                               " key TEXT NOT NULL COLLATE NOCASE,"
                               " value TEXT NOT NULL,"
                               " UNIQUE (app, section, key))";

// One run of a prepared statement, made ready to run again however the
// scope is left.
class StatementRun {
public:
    explicit StatementRun(sqlite3_stmt* statement) : m_stmt(statement) {}
    ~StatementRun()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    // Text goes in and comes out as FileNames carries it, so that a path
    // whose name is not UTF-8 keeps its bytes; any other text is plain UTF-8.
    void bind(int index, const QString& text)
    {
        const QByteArray bytes = FileNames::toBytes(text);
        sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }
    // The columns of the row a step has just reached.
    [[nodiscard]] QStringList row() const
    {
        QStringList columns;
        for (int index = 0; index < sqlite3_column_count(m_stmt); ++index) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
            columns << FileNames::fromBytes(
                QByteArrayView(text, sqlite3_column_bytes(m_stmt, index)));
        }
        return columns;
    }

private:
    sqlite3_stmt* m_stmt;
};

QString errorOf(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// The file holds something other than a store, as opposed to a store that
// cannot be reached for now.
bool isNotAStore(int rc)
{
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// Creates the folders of `folder` that are missing, each private to the user
// whatever the umask. Returns why one could not be made; none when all exist.
std::optional<QString> makePrivateFolders(const QString& folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkdir(name.constData(), 0700) == 0)
            ::chmod(name.constData(), 0700); // the umask may have taken bits away
        else if (errno != EEXIST)
            return QStringLiteral("cannot create the folder %1 (%2)").arg(path, errnoText(errno));
    }
    return std::nullopt;
}

// A write transaction taken with `BEGIN IMMEDIATE`, so that what is read
// in it cannot change before it commits; rolled back however the scope is
// left without commit().
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db) : m_db(db)
    {
        m_rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteTransaction()
    {
        // Only what it began: a BEGIN refused inside another transaction
        // must not undo that one's work.
        if (m_rc == SQLITE_OK && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // The result of beginning it.
    [[nodiscard]] int rc() const { return m_rc; }
    int commit() { return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db;
    int m_rc;
};

// Removes a file under construction however its creation ends.
struct TemporaryFile {
    QByteArray name;
    ~TemporaryFile()
    {
        ::unlink(name.constData());
        ::unlink((name + "-journal").constData());
    }
};

} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    // A file that is not a store is found out now, once, so that the start
    // can say so; a store that is only out of reach is tried again later.
    if (const auto problem = openExisting(0); problem && problem->lasting)
        m_openError = problem->why;
}

SettingsStore::~SettingsStore()
{
    close();
}

void SettingsStore::close() const
{
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

QString SettingsStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!FileNames::isAbsolute(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/durovoz/settings.sqlite");
}

std::optional<SettingsStore::OpenProblem> SettingsStore::openExisting(int busyWaitMs) const
{
    if (m_db || !QFileInfo::exists(m_path))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(m_path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        OpenProblem problem{errorOf(db), true};
        sqlite3_close(db);
        return problem;
    }
    m_db = db;
    sqlite3_busy_timeout(m_db, busyWaitMs);
    // Reading the schema is the first access to the file's contents: a file
    // that is not a database fails here, before anything is written to it.
    int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(m_db, Schema, nullptr, nullptr, nullptr);
    bool foreignTable = false;
    if (rc == SQLITE_OK) {
        // A table of the same name but another shape is not ours to change.
        rc = sqlite3_exec(m_db, "SELECT app, section, key, value FROM settings LIMIT 0", nullptr,
                          nullptr, nullptr);
        foreignTable = rc == SQLITE_ERROR;
    }
    noteOutcome(rc);
    if (rc == SQLITE_OK)
        return std::nullopt;
    OpenProblem problem{errorOf(m_db), foreignTable || isNotAStore(rc)};
    close();
    return problem;
}

bool SettingsStore::openFor(Access access) const
{
    m_busy = false;
    if (!m_openError.isEmpty()) {
        // A store that is not one was reported at start: the program runs on defaults.
        if (access == Access::Read)
            return false;
        failWrite(m_openError);
    }
    const int waitMs = busyWaitMs();
    if (const auto problem = openExisting(waitMs))
        fail(access, problem->why);
    if (!m_db)
        return false;
    sqlite3_busy_timeout(m_db, waitMs);
    return true;
}

void SettingsStore::openForWriting()
{
    if (openFor(Access::Write))
        return;
    // Nothing of a creation that failed is kept: the next write tries again.
    create();
    if (!openFor(Access::Write))
        failWrite(QStringLiteral("the new file has gone"));
}

// Makes the store whole under a private name and then links it into place:
// the store's name never shows a half-made file, a creation that fails leaves
// nothing behind, and another copy of the program that creates the store at
// the same moment keeps the one it made.
void SettingsStore::create()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (const auto problem = makePrivateFolders(folder))
        failWrite(*problem);
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.settings.sqlite-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        failWrite(errnoText(errno));
    const TemporaryFile removed{temporary};
    const bool privateMode = ::fchmod(fd, 0600) == 0;
    const int modeError = errno;
    ::close(fd);
    if (!privateMode)
        failWrite(errnoText(modeError));

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temporary.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, Schema, nullptr, nullptr, nullptr);
    const QString why = errorOf(db);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        failWrite(why);

    const QByteArray name = QFile::encodeName(m_path);
    if (::link(temporary.constData(), name.constData()) == 0 || errno == EEXIST)
        return;
    // Some file systems have no hard links; a rename that replaces nothing does the same.
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(),
                    RENAME_NOREPLACE) != 0 &&
        errno != EEXIST)
        failWrite(errnoText(errno));
}

int SettingsStore::busyWaitMs() const
{
    if (m_sharedWaits > 0 && m_waitedInVain)
        return 0;
    return m_briefWaitMs.value_or(BusyWaitMs);
}

void SettingsStore::noteOutcome(int rc) const
{
    if (isBusy(rc)) {
        m_waitedInVain = true;
        m_busy = true;
    } else if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
        m_waitedInVain = false;
    }
}

void SettingsStore::fail(Access access, const QString& what) const
{
    const QString message = access == Access::Read
                                ? QStringLiteral("The settings cannot be read from %1: %2")
                                : QStringLiteral("The settings cannot be saved in %1: %2");
    throw Failure{Failure::PathFileAccessError, message.arg(m_path, what)};
}

void SettingsStore::failWrite(const QString& what) const
{
    fail(Access::Write, what);
}

QList<QStringList> SettingsStore::run(Access access, const char* sql,
                                      std::initializer_list<QString> parameters) const
{
    // The few statements the store runs are prepared once and kept.
    sqlite3_stmt*& statement = m_statements[sql];
    int rc = statement ? SQLITE_OK
                       : sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                            nullptr);
    QList<QStringList> rows;
    if (rc == SQLITE_OK) {
        StatementRun once(statement);
        int index = 0;
        for (const QString& parameter : parameters)
            once.bind(++index, parameter);
        while ((rc = once.step()) == SQLITE_ROW)
            rows.append(once.row());
    }
    noteOutcome(rc);
    if (rc != SQLITE_DONE)
        fail(access, errorOf(m_db));
    return rows;
}

std::optional<QString> SettingsStore::valueOf(Access access, const QString& app,
                                              const QString& section, const QString& key) const
{
    const QList<QStringList> rows =
        run(access, "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3",
            {app, section, key});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().first();
}

SettingsStore::Pairs SettingsStore::pairsOf(Access access, const QString& app,
                                            const QString& section) const
{
    Pairs pairs;
    const QList<QStringList> rows = run(access,
                                        "SELECT key, value FROM settings"
                                        " WHERE app = ?1 AND section = ?2 ORDER BY rowid",
                                        {app, section});
    for (const QStringList& row : rows)
        pairs.append({row.at(0), row.at(1)});
    return pairs;
}

void SettingsStore::put(const QString& app, const QString& section, const QString& key,
                        const QString& value)
{
    // An upsert keeps the row, and with it the key's place in the section.
    run(Access::Write,
        "INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value",
        {app, section, key, value});
}

bool SettingsStore::erase(const QString& app, const QString& section, const QString& key)
{
    run(Access::Write, "DELETE FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3",
        {app, section, key});
    return sqlite3_changes(m_db) > 0;
}

QString SettingsStore::getSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& fallback) const
{
    if (!openFor(Access::Read))
        return fallback;
    return valueOf(Access::Read, app, section, key).value_or(fallback);
}

void SettingsStore::saveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value)
{
    openForWriting();
    put(app, section, key, value);
}

void SettingsStore::deleteSetting(const QString& app, const QString& section, const QString& key)
{
    if (!openFor(Access::Write) || !erase(app, section, key))
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("The setting %1 does not exist").arg(key)};
}

SettingsStore::Pairs SettingsStore::getAllSettings(const QString& app, const QString& section) const
{
    if (!openFor(Access::Read))
        return {};
    return pairsOf(Access::Read, app, section);
}

std::optional<qint64> SettingsStore::changeCount() const
{
    if (!openFor(Access::Read))
        return std::nullopt;
    return run(Access::Read, "PRAGMA data_version", {}).first().first().toLongLong();
}

void SettingsStore::runTransaction(const std::function<void(Transaction&)>& work)
{
    if (!openFor(Access::Write)) {
        // No store: nothing to read, and nothing is made unless `work` writes.
        try {
            Transaction transaction(*this, false);
            work(transaction);
            return;
        } catch (const StoreMade&) {
            // Made now, and perhaps by another copy of the program that
            // wrote to it first: `work` starts again from what it holds.
        }
    }
    WriteTransaction writing(m_db);
    noteOutcome(writing.rc());
    if (writing.rc() != SQLITE_OK)
        failWrite(errorOf(m_db));
    Transaction transaction(*this, true);
    work(transaction);
    const int rc = writing.commit();
    noteOutcome(rc);
    if (rc != SQLITE_OK)
        failWrite(errorOf(m_db));
}

SettingsStore::SharedWait::SharedWait(const SettingsStore& store) : m_store(store)
{
    // What a step before this one waited for is not this step's.
    if (m_store.m_sharedWaits++ == 0)
        m_store.m_waitedInVain = false;
}

SettingsStore::SharedWait::~SharedWait()
{
    --m_store.m_sharedWaits;
}

SettingsStore::BriefWait::BriefWait(const SettingsStore& store, int ms)
    : m_store(store), m_outerMs(store.m_briefWaitMs.value_or(-1))
{
    m_store.m_briefWaitMs = std::min(ms, m_store.m_briefWaitMs.value_or(ms));
}

SettingsStore::BriefWait::~BriefWait()
{
    m_store.m_briefWaitMs = m_outerMs < 0 ? std::nullopt : std::optional<int>(m_outerMs);
}

// Inside a transaction a read is part of a write: it fails as writes do.
QString SettingsStore::Transaction::get(const QString& app, const QString& section,
                                        const QString& key, const QString& fallback) const
{
    if (!m_holding)
        return fallback;
    return m_store.valueOf(Access::Write, app, section, key).value_or(fallback);
}

SettingsStore::Pairs SettingsStore::Transaction::all(const QString& app,
                                                     const QString& section) const
{
    if (!m_holding)
        return {};
    return m_store.pairsOf(Access::Write, app, section);
}

void SettingsStore::Transaction::save(const QString& app, const QString& section,
                                      const QString& key, const QString& value)
{
    if (!m_holding) {
        m_store.openForWriting();
        throw StoreMade{};
    }
    m_store.put(app, section, key, value);
}

bool SettingsStore::Transaction::remove(const QString& app, const QString& section,
                                        const QString& key)
{
    return m_holding && m_store.erase(app, section, key);
}
