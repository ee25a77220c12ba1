// SPDX-License-Identifier: MIT
#include "shell/settings_store.h"

#include "platform/failure.h"
#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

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

// One prepared statement, finalised however the scope is left.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool ok() const { return m_rc == SQLITE_OK; }
    // The result of preparing it.
    [[nodiscard]] int rc() const { return m_rc; }
    // Text goes in and comes out as FileNames carries it, so that a path
    // whose name is not UTF-8 keeps its bytes; any other text is plain UTF-8.
    void bind(int index, const QString& text)
    {
        const QByteArray bytes = FileNames::toBytes(text);
        sqlite3_bind_text(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }
    // Makes it ready to run again with new bindings.
    void reset() { sqlite3_reset(m_stmt); }
    [[nodiscard]] QString column(int index) const
    {
        return FileNames::fromBytes(
            QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                           sqlite3_column_bytes(m_stmt, index)));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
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
        if (!sqlite3_get_autocommit(m_db))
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
    if (const auto problem = openExisting(Access::Read); problem && problem->lasting)
        m_openError = problem->why;
}

SettingsStore::~SettingsStore()
{
    if (m_db)
        sqlite3_close(m_db);
}

QString SettingsStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/durovoz/settings.sqlite");
}

// Opens the file if it exists and is not open yet. Returns why it could not
// be opened; none when it is open now or there is no file.
std::optional<SettingsStore::OpenProblem> SettingsStore::openExisting(Access access) const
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
    waitFor(access);
    // Reading the schema is the first access to the file's contents: a file
    // that is not a database fails here, before anything is written to it.
    bool foreignTable = false;
    int rc = SQLITE_OK;
    {
        Statement probe(m_db, "SELECT count(*) FROM sqlite_master");
        rc = probe.ok() ? probe.step() : probe.rc();
    }
    if (rc == SQLITE_ROW)
        rc = sqlite3_exec(m_db, Schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // A table of the same name but another shape is not ours to change.
        Statement shape(m_db, "SELECT app, section, key, value FROM settings LIMIT 0");
        rc = shape.rc();
        foreignTable = rc == SQLITE_ERROR;
    }
    noteOutcome(rc);
    if (rc == SQLITE_OK)
        return std::nullopt;
    OpenProblem problem{errorOf(m_db), foreignTable || isNotAStore(rc)};
    sqlite3_close(m_db);
    m_db = nullptr;
    return problem;
}

bool SettingsStore::openForReading() const
{
    // A store that is not one was reported at start: the program runs on defaults.
    if (!m_openError.isEmpty())
        return false;
    if (const auto problem = openExisting(Access::Read))
        failRead(problem->why);
    if (!m_db)
        return false;
    waitFor(Access::Read);
    return true;
}

void SettingsStore::openForWriting()
{
    if (!m_openError.isEmpty())
        failWrite(m_openError);
    if (const auto problem = openExisting(Access::Write))
        failWrite(problem->why);
    if (!m_db) {
        // Nothing of a creation that failed is kept: the next write tries again.
        create();
        if (const auto problem = openExisting(Access::Write))
            failWrite(problem->why);
        if (!m_db)
            failWrite(QStringLiteral("the new file has gone"));
    }
    waitFor(Access::Write);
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

void SettingsStore::waitFor(Access access) const
{
    sqlite3_busy_timeout(m_db, access == Access::Read && m_waitedInVain ? 0 : BusyWaitMs);
}

void SettingsStore::noteOutcome(int rc) const
{
    if (isBusy(rc))
        m_waitedInVain = true;
    else if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        m_waitedInVain = false;
}

void SettingsStore::failRead(const QString& what) const
{
    throw Failure{Failure::PathFileAccessError,
                  QStringLiteral("The settings cannot be read from %1: %2").arg(m_path, what)};
}

void SettingsStore::failWrite(const QString& what) const
{
    throw Failure{Failure::PathFileAccessError,
                  QStringLiteral("The settings cannot be saved in %1: %2").arg(m_path, what)};
}

QString SettingsStore::getSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& fallback) const
{
    if (!openForReading())
        return fallback;
    Statement query(m_db,
                    "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
    if (!query.ok()) {
        noteOutcome(query.rc());
        failRead(errorOf(m_db));
    }
    query.bind(1, app);
    query.bind(2, section);
    query.bind(3, key);
    const int rc = query.step();
    noteOutcome(rc);
    if (rc == SQLITE_ROW)
        return query.column(0);
    if (rc != SQLITE_DONE)
        failRead(errorOf(m_db));
    return fallback;
}

void SettingsStore::saveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value)
{
    openForWriting();
    // An upsert keeps the row, and with it the key's place in the section.
    execute("INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value",
            {app, section, key, value});
}

void SettingsStore::execute(const char* sql, std::initializer_list<QString> parameters)
{
    Statement statement(m_db, sql);
    if (!statement.ok()) {
        noteOutcome(statement.rc());
        failWrite(errorOf(m_db));
    }
    int index = 0;
    for (const QString& parameter : parameters)
        statement.bind(++index, parameter);
    const int rc = statement.step();
    noteOutcome(rc);
    if (rc != SQLITE_DONE)
        failWrite(errorOf(m_db));
}

void SettingsStore::deleteSetting(const QString& app, const QString& section, const QString& key)
{
    if (!m_openError.isEmpty())
        failWrite(m_openError);
    if (const auto problem = openExisting(Access::Write))
        failWrite(problem->why);
    if (!m_db)
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("The setting %1 does not exist").arg(key)};
    waitFor(Access::Write);
    execute("DELETE FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3",
            {app, section, key});
    if (sqlite3_changes(m_db) == 0)
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("The setting %1 does not exist").arg(key)};
}

SettingsStore::Pairs SettingsStore::getAllSettings(const QString& app, const QString& section) const
{
    Pairs pairs;
    if (!openForReading())
        return pairs;
    Statement query(m_db, "SELECT key, value FROM settings WHERE app = ?1 AND section = ?2"
                          " ORDER BY rowid");
    if (!query.ok()) {
        noteOutcome(query.rc());
        failRead(errorOf(m_db));
    }
    query.bind(1, app);
    query.bind(2, section);
    int rc = SQLITE_ROW;
    while ((rc = query.step()) == SQLITE_ROW)
        pairs.append({query.column(0), query.column(1)});
    noteOutcome(rc);
    if (rc != SQLITE_DONE)
        failRead(errorOf(m_db));
    return pairs;
}

std::optional<qint64> SettingsStore::changeCount() const
{
    if (!openForReading())
        return std::nullopt;
    Statement query(m_db, "PRAGMA data_version");
    if (!query.ok()) {
        noteOutcome(query.rc());
        failRead(errorOf(m_db));
    }
    const int rc = query.step();
    noteOutcome(rc);
    if (rc != SQLITE_ROW)
        failRead(errorOf(m_db));
    return query.column(0).toLongLong();
}

bool SettingsStore::openExistingForWriting()
{
    if (!m_openError.isEmpty())
        failWrite(m_openError);
    if (const auto problem = openExisting(Access::Write))
        failWrite(problem->why);
    if (!m_db)
        return false;
    waitFor(Access::Write);
    return true;
}

bool SettingsStore::replaceIf(const QString& app, const QString& section, const QString& key,
                              const QString& expected, const QString& value)
{
    // The value compares byte for byte: any change made meanwhile counts.
    return writeIf("UPDATE settings SET value = ?5"
                   " WHERE app = ?1 AND section = ?2 AND key = ?3 AND value = ?4",
                   {app, section, key, expected, value});
}

bool SettingsStore::removeIf(const QString& app, const QString& section, const QString& key,
                             const QString& expected)
{
    return writeIf("DELETE FROM settings"
                   " WHERE app = ?1 AND section = ?2 AND key = ?3 AND value = ?4",
                   {app, section, key, expected});
}

bool SettingsStore::writeIf(const char* sql, std::initializer_list<QString> parameters)
{
    // No store, no value to change: nothing is created for it.
    if (!openExistingForWriting())
        return false;
    WriteTransaction transaction(m_db);
    noteOutcome(transaction.rc());
    if (transaction.rc() != SQLITE_OK)
        failWrite(errorOf(m_db));
    execute(sql, parameters);
    const bool changed = sqlite3_changes(m_db) > 0;
    const int rc = transaction.commit();
    noteOutcome(rc);
    if (rc != SQLITE_OK)
        failWrite(errorOf(m_db));
    return changed;
}

std::optional<int> SettingsStore::claimFirstFree(const QString& app, const QString& section,
                                                 int first, int last,
                                                 const std::function<QString(int)>& keyOf,
                                                 const std::function<QString(int)>& valueOf)
{
    openForWriting();
    // Taken before the first look-up: another copy of the program cannot
    // claim the same key between the look-up and the write.
    WriteTransaction transaction(m_db);
    noteOutcome(transaction.rc());
    if (transaction.rc() != SQLITE_OK)
        failWrite(errorOf(m_db));
    Statement query(m_db,
                    "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
    if (!query.ok()) {
        noteOutcome(query.rc());
        failWrite(errorOf(m_db));
    }
    query.bind(1, app);
    query.bind(2, section);
    std::optional<int> claimed;
    for (int n = first; n <= last && !claimed; ++n) {
        query.reset();
        query.bind(3, keyOf(n));
        const int rc = query.step();
        noteOutcome(rc);
        if (rc == SQLITE_DONE || (rc == SQLITE_ROW && query.column(0).isEmpty()))
            claimed = n;
        else if (rc != SQLITE_ROW)
            failWrite(errorOf(m_db));
    }
    query.reset();
    if (claimed) {
        Statement upsert(m_db,
                         "INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
                         " ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value");
        if (!upsert.ok()) {
            noteOutcome(upsert.rc());
            failWrite(errorOf(m_db));
        }
        upsert.bind(1, app);
        upsert.bind(2, section);
        upsert.bind(3, keyOf(*claimed));
        upsert.bind(4, valueOf(*claimed));
        const int rc = upsert.step();
        noteOutcome(rc);
        if (rc != SQLITE_DONE)
            failWrite(errorOf(m_db));
    }
    const int rc = transaction.commit();
    noteOutcome(rc);
    if (rc != SQLITE_OK)
        failWrite(errorOf(m_db));
    return claimed;
}
