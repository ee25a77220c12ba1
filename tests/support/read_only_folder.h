// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder this process cannot write in while one lives. The mode is
// enough for a user; root writes whatever the mode, so for root an empty
// read-only file system is mounted over the folder, hiding what it holds.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_RDONLY, "size=16k") == 0;
        else
            m_moded = ::chmod(m_folder.constData(), 0555) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount(m_folder.constData());
        if (m_moded)
            ::chmod(m_folder.constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    [[nodiscard]] bool made() const { return m_mounted || m_moded; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_moded = false;
};
