// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

// Another connection holding the store's file with `BEGIN EXCLUSIVE`: nobody
// else reads or writes it until release().
class StoreLock {
public:
    explicit StoreLock(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock()
    {
        release();
        sqlite3_close(m_db);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    [[nodiscard]] bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};
