// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// The per-user settings: application -> section -> key -> text value, kept in
// one SQLite database. Names compare without regard to ASCII case; a section
// enumerates its keys in insertion order, and a replaced value keeps its
// place. The file is created on the first write, never before, and a file
// that cannot be read as a store is left alone. It keeps SQLite's rollback
// journal, never a write-ahead log, which a home shared over NFS cannot use.
//
// A read answers a value, no value, or a failure: a store that another
// program keeps busy past the wait, or that fails on input or output, throws
// Failure rather than passing for empty. Only a file found at construction
// that cannot be opened or is not a store makes the store unusable for the
// whole run (openError()); anything else is tried again at the next access.
//
// Every access waits for another program's lock on its own, however the one
// before it ended, except inside a SharedWait or a BriefWait (below).
class SettingsStore {
public:
    using Pairs = QList<std::pair<QString, QString>>;

    // How long an access waits for another program's lock, in milliseconds.
    static constexpr int BusyWaitMs = 10000;

    // Opens the store at `path` if the file exists; creates nothing yet.
    // Whether the file is a store is found out without waiting: a store
    // that is busy now is only out of reach, and the first access waits.
    explicit SettingsStore(QString path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/durovoz/settings.sqlite, or ~/.config/... when unset.
    [[nodiscard]] static QString defaultPath();

    [[nodiscard]] QString path() const { return m_path; }
    // Why the file found at construction cannot be used; empty when the
    // store is usable. A store in that state reads defaults and refuses
    // every write for the rest of the run.
    [[nodiscard]] QString openError() const { return m_openError; }

    // The stored text, or `fallback` when the value is absent. Throws Failure
    // when the store cannot be read now.
    [[nodiscard]] QString getSetting(const QString& app, const QString& section, const QString& key,
                                     const QString& fallback = {}) const;
    // Creates or replaces the value. Throws Failure.
    void saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value);
    // Removes the key. Throws Failure, also when the key does not exist.
    void deleteSetting(const QString& app, const QString& section, const QString& key);
    // Every key/value pair of the section in enumeration order; empty when
    // the section holds no keys. Throws Failure when the store cannot be read now.
    [[nodiscard]] Pairs getAllSettings(const QString& app, const QString& section) const;
    // A number that changes whenever another program (or another store
    // object) has committed a change since; this store's own writes leave it
    // as it is. None while there is no store file. Throws Failure as reads do.
    [[nodiscard]] std::optional<qint64> changeCount() const;

    // What a transaction's work reads and writes through (below).
    class Transaction;
    // Runs `work(Transaction&)` holding the store for writing (`BEGIN
    // IMMEDIATE`), so that nobody writes between what it reads and what it
    // writes, and returns what `work` returns. Its writes are kept only when
    // it returns; when it throws, none is. Throws Failure when the store is
    // busy past the wait, fails, or was found unusable at start.
    //
    // Without a store file, `work` reads an empty store; its first write makes
    // the file and runs `work` again from the start, in the store as it then
    // is. So `work` acts only through its Transaction, and a transaction that
    // writes nothing makes no file.
    template <typename Work> auto transact(Work&& work);

    // While one lives, the store's accesses are one step and share one wait:
    // once one has found the store locked for the whole wait, the others try
    // once without waiting, so that a step that reads many values (the
    // start's) keeps the user no longer than one access would. The next
    // step waits again. They nest.
    class SharedWait {
    public:
        explicit SharedWait(const SettingsStore& store);
        ~SharedWait();
        SharedWait(const SharedWait&) = delete;
        SharedWait& operator=(const SharedWait&) = delete;

    private:
        const SettingsStore& m_store;
    };

    // While one lives, an access waits at most `ms` for another program's
    // lock (0: tries once), so that what must not keep the window waiting
    // (a launch's record, the start's reads) finds a busy store busy at
    // once and tries again later. The shortest of those alive counts; a
    // SharedWait that has waited in vain still makes it none.
    class BriefWait {
    public:
        explicit BriefWait(const SettingsStore& store, int ms = 0);
        ~BriefWait();
        BriefWait(const BriefWait&) = delete;
        BriefWait& operator=(const BriefWait&) = delete;

    private:
        const SettingsStore& m_store;
        int m_outerMs;
    };

    // Whether the last access failed because another program held the store
    // past its wait, rather than for a lasting reason (a folder that cannot
    // be written, a full disk, a broken link).
    [[nodiscard]] bool busy() const { return m_busy; }

private:
    enum class Access { Read, Write };
    // Why the file could not be opened; `lasting` when it is not a store at
    // all rather than out of reach for now.
    struct OpenProblem {
        QString why;
        bool lasting = false;
    };

    // Opens the file if it exists and is not open yet, waiting `busyWaitMs`
    // for a lock. Returns why it could not be opened; none when it is open
    // now or there is no file.
    [[nodiscard]] std::optional<OpenProblem> openExisting(int busyWaitMs) const;
    void close() const;
    // Opens the store for `access` if its file exists; whether it is open.
    // Throws Failure when it cannot be opened, and for a write to a store
    // found unusable at start.
    [[nodiscard]] bool openFor(Access access) const;
    // Opens the store for writing, made first if there is none. Throws Failure.
    void openForWriting();
    // Runs `work` in one write transaction on the open store.
    void runTransaction(const std::function<void(Transaction&)>& work);
    // Runs one statement with `parameters` as ?1, ?2 ...; its result rows,
    // each as its columns. Throws Failure, a read's or a write's as `access`
    // says. `sql` is a literal: it is prepared once and kept by its address.
    QList<QStringList> run(Access access, const char* sql,
                           std::initializer_list<QString> parameters) const;
    // The statements that read and write values, on the open store; each
    // throws Failure as run() does.
    [[nodiscard]] std::optional<QString> valueOf(Access access, const QString& app,
                                                 const QString& section, const QString& key) const;
    [[nodiscard]] Pairs pairsOf(Access access, const QString& app, const QString& section) const;
    void put(const QString& app, const QString& section, const QString& key, const QString& value);
    // Whether there was a value to remove.
    [[nodiscard]] bool erase(const QString& app, const QString& section, const QString& key);
    void create();
    // How long the next access waits for a lock.
    [[nodiscard]] int busyWaitMs() const;
    void noteOutcome(int rc) const;
    // Throws the Failure of a read or a write that failed for `what`.
    [[noreturn]] void fail(Access access, const QString& what) const;
    [[noreturn]] void failWrite(const QString& what) const;

    // Thrown through `work` when its first write has made the store.
    struct StoreMade {};

    QString m_path;
    mutable sqlite3* m_db = nullptr;
    // The statements prepared on m_db, by their text.
    mutable QHash<const char*, sqlite3_stmt*> m_statements;
    QString m_openError;
    // How many SharedWaits live.
    mutable int m_sharedWaits = 0;
    // Within them, an access has found the store locked for the whole wait
    // and none has got through since.
    mutable bool m_waitedInVain = false;
    // The wait the innermost BriefWait allows; none without one.
    mutable std::optional<int> m_briefWaitMs;
    mutable bool m_busy = false;
};

// What a transaction's work reads and writes (SettingsStore::transact). Each
// throws Failure when the store fails.
class SettingsStore::Transaction {
public:
    // The stored text, or `fallback` when the value is absent.
    [[nodiscard]] QString get(const QString& app, const QString& section, const QString& key,
                              const QString& fallback = {}) const;
    // Every key/value pair of the section in enumeration order.
    [[nodiscard]] Pairs all(const QString& app, const QString& section) const;
    // Creates or replaces the value; a replaced value keeps its place.
    void save(const QString& app, const QString& section, const QString& key, const QString& value);
    // Removes the key; whether there was one.
    bool remove(const QString& app, const QString& section, const QString& key);

private:
    friend class SettingsStore;
    // `holding`: the store is held for writing; otherwise there is no store file yet.
    Transaction(SettingsStore& store, bool holding) : m_store(store), m_holding(holding) {}

    SettingsStore& m_store;
    bool m_holding;
};

template <typename Work> auto SettingsStore::transact(Work&& work)
{
    using Result = std::invoke_result_t<Work&, Transaction&>;
    if constexpr (std::is_void_v<Result>) {
        runTransaction([&](Transaction& transaction) { work(transaction); });
    } else {
        std::optional<Result> result;
        runTransaction([&](Transaction& transaction) { result.emplace(work(transaction)); });
        return Result(std::move(*result));
    }
}
