// SPDX-License-Identifier: MIT
#pragma once

// Where the program fails silently by design, it says so here. Every
// category is off by default; QT_LOGGING_RULES="durovoz.*=true" turns them on
// (see the README).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcIcons)     // durovoz.icons: a picture that cannot be read
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue) // durovoz.catalogue: a stored record skipped
Q_DECLARE_LOGGING_CATEGORY(lcHelp)      // durovoz.help: help that cannot be opened
Q_DECLARE_LOGGING_CATEGORY(lcLanguage)  // durovoz.language: Qt's catalogue for a language
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // durovoz.settings: a convenience value not kept
Q_DECLARE_LOGGING_CATEGORY(lcPanel)     // durovoz.panel: a volume or directory given up
