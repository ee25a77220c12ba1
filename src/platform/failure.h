// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a platform operation reports when it fails. Procedures catch it in the
// one place their behaviour asks for: around the whole procedure, around each
// step, or not at all so that their caller decides.
struct Failure {
    int number = 0;
    QString description;

    // Numbers the program tells apart; any other number is shown as it is.
    static constexpr int Overflow = 6;
    static constexpr int SubscriptOutOfRange = 9;
    static constexpr int TypeMismatch = 13;
    static constexpr int FileNotFound = 53; // the program file was not found
    static constexpr int DeviceUnavailable = 68;
    static constexpr int PermissionDenied = 70;
    static constexpr int PathFileAccessError = 75;
    static constexpr int PathNotFound = 76;
    static constexpr int InvalidProcedureCall = 5;
    static constexpr int LibraryNotLoaded = 48; // a module of the program's could not be loaded
    static constexpr int CancelError = 32755;   // the user cancelled a dialog

    // Maps an errno value to the failure a caller expects for it.
    [[nodiscard]] static Failure fromErrno(int error);
};
