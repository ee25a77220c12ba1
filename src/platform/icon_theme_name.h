// SPDX-License-Identifier: MIT
#pragma once

// Where the session names no icon theme (a bare X session, a test run),
// themed icons still come from an installed theme: names one for Qt's
// theme loader, and hicolor as its fallback.
void ensureIconTheme();
