// SPDX-License-Identifier: MIT
#include "platform/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

QString installedFamily(const QString& family, bool italic)
{
    // The question Qt's own font lookup puts to fontconfig for a family it
    // does not know, asked once and without making a font of it.
    const auto destroy = [](FcPattern* pattern) {
        FcPatternDestroy(pattern);
    };
    const std::unique_ptr<FcPattern, decltype(destroy)> pattern(FcPatternCreate(), destroy);
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(destroy)> match(
        FcFontMatch(nullptr, pattern.get(), &result), destroy);
    FcChar8* found = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(found));
}
