// SPDX-License-Identifier: MIT
#pragma once

#include "platform/volumes.h"

// A chosen set of volumes, so a test can offer one that cannot be read, or
// mount and unmount one.
class FixedVolumes final : public Volumes {
public:
    explicit FixedVolumes(QStringList roots) : m_roots(std::move(roots)) {}
    [[nodiscard]] QStringList roots() const override { return m_roots; }
    // As a mount or an unmount would change them.
    void setRoots(QStringList roots)
    {
        m_roots = std::move(roots);
        emit changed();
    }

private:
    QStringList m_roots;
};
