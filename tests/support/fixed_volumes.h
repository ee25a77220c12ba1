// SPDX-License-Identifier: MIT
#pragma once

#include "platform/volumes.h"

// A chosen set of volumes, so a test can offer one that cannot be read.
class FixedVolumes final : public Volumes {
public:
    explicit FixedVolumes(QStringList roots) : m_roots(std::move(roots)) {}
    [[nodiscard]] QStringList roots() const override { return m_roots; }

private:
    QStringList m_roots;
};
