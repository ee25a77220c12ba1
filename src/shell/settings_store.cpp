// SPDX-License-Identifier: MIT
#include "shell/settings_store.h"

#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another instance may hold the write lock for a moment; wait for it.
constexpr int BusyTimeoutMs = 10000;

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
    void bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }
    [[nodiscard]] QString column(int index) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index)),
                                 sqlite3_column_bytes(m_stmt, index));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

QString errorOf(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    openExisting();
}

SettingsStore::~SettingsStore()
{
    sqlite3_close(m_db);
}

QString SettingsStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/durovoz/settings.sqlite");
}

// Opens the file if it exists. Returns whether the store is open now.
bool SettingsStore::openExisting() const
{
    if (m_db)
        return true;
    if (!m_openError.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    const QByteArray name = QFile::encodeName(m_path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        m_openError = errorOf(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    m_db = db;
    // Reading the schema is the first access to the file's contents: a file
    // that is not a database fails here, before anything is written to it.
    {
        Statement probe(m_db, "SELECT count(*) FROM sqlite_master");
        if (!probe.ok() || probe.step() != SQLITE_ROW)
            m_openError = errorOf(m_db);
    }
    if (m_openError.isEmpty())
        prepareSchema();
    if (!m_openError.isEmpty()) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

void SettingsStore::prepareSchema() const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, Schema, nullptr, nullptr, &message) != SQLITE_OK) {
        m_openError = QString::fromUtf8(message ? message : "cannot create the settings table");
        sqlite3_free(message);
        return;
    }
    // A table of the same name but another shape is not ours to change.
    Statement shape(m_db, "SELECT app, section, key, value FROM settings LIMIT 0");
    if (!shape.ok())
        m_openError = errorOf(m_db);
}

void SettingsStore::openForWriting()
{
    if (openExisting())
        return;
    if (!m_openError.isEmpty())
        failWrite(m_openError);
    const QFileInfo file(m_path);
    if (!QDir().mkpath(file.absolutePath()))
        failWrite(QStringLiteral("cannot create the folder %1").arg(file.absolutePath()));
    // Create the file ourselves so that it is private from the first byte.
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
        failWrite(Failure::fromErrno(errno).description);
    if (fd >= 0)
        ::close(fd);
    if (!openExisting())
        failWrite(m_openError);
}

void SettingsStore::failWrite(const QString& what) const
{
    throw Failure{Failure::PathFileAccessError,
                  QStringLiteral("The settings cannot be saved in %1: %2").arg(m_path, what)};
}

QString SettingsStore::getSetting(const QString& app, const QString& section, const QString& key,
                                  const QString& fallback) const
{
    if (!openExisting())
        return fallback;
    Statement query(m_db,
                    "SELECT value FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
    if (!query.ok())
        return fallback;
    query.bind(1, app);
    query.bind(2, section);
    query.bind(3, key);
    return query.step() == SQLITE_ROW ? query.column(0) : fallback;
}

void SettingsStore::saveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value)
{
    openForWriting();
    // An upsert keeps the row, and with it the key's place in the section.
    Statement upsert(m_db, "INSERT INTO settings (app, section, key, value) VALUES (?1, ?2, ?3, ?4)"
                           " ON CONFLICT (app, section, key) DO UPDATE SET value = excluded.value");
    if (!upsert.ok())
        failWrite(errorOf(m_db));
    upsert.bind(1, app);
    upsert.bind(2, section);
    upsert.bind(3, key);
    upsert.bind(4, value);
    if (upsert.step() != SQLITE_DONE)
        failWrite(errorOf(m_db));
}

void SettingsStore::deleteSetting(const QString& app, const QString& section, const QString& key)
{
    if (!openExisting()) {
        if (!m_openError.isEmpty())
            failWrite(m_openError);
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("The setting %1 does not exist").arg(key)};
    }
    Statement remove(m_db, "DELETE FROM settings WHERE app = ?1 AND section = ?2 AND key = ?3");
    if (!remove.ok())
        failWrite(errorOf(m_db));
    remove.bind(1, app);
    remove.bind(2, section);
    remove.bind(3, key);
    if (remove.step() != SQLITE_DONE)
        failWrite(errorOf(m_db));
    if (sqlite3_changes(m_db) == 0)
        throw Failure{Failure::InvalidProcedureCall,
                      QStringLiteral("The setting %1 does not exist").arg(key)};
}

SettingsStore::Pairs SettingsStore::getAllSettings(const QString& app, const QString& section) const
{
    Pairs pairs;
    if (!openExisting())
        return pairs;
    Statement query(m_db, "SELECT key, value FROM settings WHERE app = ?1 AND section = ?2"
                          " ORDER BY rowid");
    if (!query.ok())
        return pairs;
    query.bind(1, app);
    query.bind(2, section);
    while (query.step() == SQLITE_ROW)
        pairs.append({query.column(0), query.column(1)});
    return pairs;
}
