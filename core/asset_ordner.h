#pragma once

#include <filesystem>
#include <string_view>

namespace kwx {

// The folder of the delivered assets (translations, help and info texts, templates, fonts, logo).
// The start-up sets it from its StartOrte, the test programs to the build's copy; every asset is
// found through it, wherever the program was started from. Empty until set.
void setzeAssetOrdner(std::filesystem::path ordner);
const std::filesystem::path& assetOrdner();

// The file of an asset path ("vorlage.json" or "assets/vorlage.json", '/' separated, UTF-8) in
// `ordner`, the folder itself for "assets"; with no folder the path relative to the working folder.
std::filesystem::path assetDateiIn(const std::filesystem::path& ordner, std::string_view assetPfad);
// The same in the asset folder.
std::filesystem::path assetDatei(std::string_view assetPfad);

} // namespace kwx
