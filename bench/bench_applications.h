// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// What the benchmarks with many custom applications share: their pictures
// and their records.
namespace BenchApplications {
inline constexpr int Count = 1000;

// `count` distinct 32 x 32 pictures in `dir`, every other one a .png and
// the rest .ico; their paths in order.
[[nodiscard]] QStringList makePictures(const QString& dir, int count = Count);
// One custom application per picture, "Application <n>" numbered from 1,
// whose target and icon are that picture, stored as the program stores them.
void seed(SettingsStore& store, const QStringList& pictures);
} // namespace BenchApplications
