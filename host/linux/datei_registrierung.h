#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kwx {

// The Linux stand-in for the values the host keeps in the current user's registry: one JSON file in the
// application-data folder, "registrierung.json", holding key -> value name -> {"typ", "daten"} with
// binary data as hex digits. A missing or broken file reads as no values; writes replace the file whole.
class DateiRegistrierung
{
  public:
    explicit DateiRegistrierung(std::filesystem::path datenOrdner);

    // None when the value is missing or not REG_BINARY.
    std::optional<std::vector<std::uint8_t>> leseBinaer(std::string_view schluessel,
                                                        std::string_view name) const;
    // Creates the key when missing; false when the file cannot be written.
    bool schreibeBinaer(std::string_view schluessel, std::string_view name,
                        std::span<const std::uint8_t> daten);

    const std::filesystem::path& datei() const { return datei_; }

  private:
    std::filesystem::path datei_;
};

} // namespace kwx
