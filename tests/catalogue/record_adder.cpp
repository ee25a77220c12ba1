// SPDX-License-Identifier: MIT
// The concurrency test's adder: record_adder <store> <count> <tag> adds
// <count> applications named <tag>1, <tag>2, ... through the program's own
// records, as the add command does, and exits 0 once all are stored.
#include "catalogue/application_records.h"
#include "platform/failure.h"
#include "shell/settings_store.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: record_adder <store> <count> <tag>\n");
        return 64;
    }
    const int count = std::atoi(argv[2]);
    const QString tag = QString::fromLocal8Bit(argv[3]);
    SettingsStore store(QString::fromLocal8Bit(argv[1]));
    ApplicationRecords records(store);
    for (int i = 1; i <= count; ++i) {
        ApplicationEntry entry;
        entry.Name = tag + QString::number(i);
        entry.Target = QStringLiteral("/opt/") + entry.Name;
        entry.Icon = entry.Target;
        try {
            if (!records.add(entry)) {
                std::fprintf(stderr, "add %d found no free number\n", i);
                return 2;
            }
        } catch (const Failure& failure) {
            std::fprintf(stderr, "add %d failed: %s\n", i, qPrintable(failure.description));
            return 1;
        }
    }
    return 0;
}
