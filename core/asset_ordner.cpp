/*
 * Keeps one process-wide asset folder in a function-local static and joins asset paths onto it, so
 * a path asked for before the folder is set resolves against the working folder.
 */
#include "core/asset_ordner.h"

#include "core/atomare_datei.h"

namespace kwx {

namespace {

std::filesystem::path& ordnerSpeicher()
{
    static std::filesystem::path ordner;
    return ordner;
}

} // namespace

void setzeAssetOrdner(std::filesystem::path ordner)
{
    ordnerSpeicher() = std::move(ordner);
}

const std::filesystem::path& assetOrdner()
{
    return ordnerSpeicher();
}

std::filesystem::path assetDateiIn(const std::filesystem::path& ordner, std::string_view assetPfad)
{
    constexpr std::string_view vorsilbe = "assets/";
    if (ordner.empty()) return pfadAusUtf8(assetPfad);
    if (assetPfad == "assets" || assetPfad.empty()) return ordner;
    // Strips the prefix once, so "assets/vorlage.json" and "vorlage.json" both end up as
    // "vorlage.json" inside the folder.
    if (assetPfad.starts_with(vorsilbe)) assetPfad.remove_prefix(vorsilbe.size());
    return ordner / pfadAusUtf8(assetPfad);
}

std::filesystem::path assetDatei(std::string_view assetPfad)
{
    return assetDateiIn(assetOrdner(), assetPfad);
}

} // namespace kwx
