// SPDX-License-Identifier: MIT
#include "platform/logging.h"

// Debug messages only, from a category whose threshold is info: nothing is
// printed unless a logging rule enables the category's debug messages.
Q_LOGGING_CATEGORY(lcIcons, "durovoz.icons", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "durovoz.catalogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHelp, "durovoz.help", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLanguage, "durovoz.language", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "durovoz.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPanel, "durovoz.panel", QtInfoMsg)
