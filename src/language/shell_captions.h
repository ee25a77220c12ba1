// SPDX-License-Identifier: MIT
#pragma once

#include <array>

// The captions that follow the interface language: the element's object
// name and the string offset of its text, in the order they are set.
struct CaptionStep {
    const char* element;
    int offset;
};

inline constexpr std::array<CaptionStep, 18> ShellCaptions{{
    {"MnuFile", 1},
    {"MnuFileExit", 2},
    {"mnuSetAppl", 38},
    {"MnuOption", 30},
    {"MnuOptLang", 31},
    {"MnuLang_0", 32},
    {"MnuLang_1", 33},
    {"MnuLang_2", 34},
    {"MnuLang_3", 35},
    {"mnuProp_0", 50},
    {"mnuProp_1", 51},
    {"mnuProp_2", 52},
    {"mnuProp_3", 53},
    {"mnuH", 40},
    {"MnuHelp_0", 41},
    {"MnuHelp_1", 42},
    {"mnuLaunchExplorer", 151},
    {"Label1", 121},
}};
