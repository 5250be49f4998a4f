/*
 * Unpacks a ZIP archive held in a string into a list of entries, so that tests can check names,
 * contents, compression method and attributes. lesePaket does all the libzip work and closes the
 * archive before returning; paketTeil then searches the resulting list. Both report failure by
 * throwing std::runtime_error.
 */
#pragma once
// Reads the entries of a ZIP package in memory, for looking at the parts a writer produced.

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kwx::test {

struct PaketEintrag
{
    std::string name;
    std::string inhalt;
    zip_uint16_t kompression = 0;
    zip_uint32_t attribute = 0; // external attributes (Unix mode in the upper 16 bits)
};

inline std::vector<PaketEintrag> lesePaket(const std::string& bytes)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must
    // outlive the archive handle.
    zip_source_t* quelle = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &fehler);
    zip_t* archiv = quelle ? zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler) : nullptr;
    if (archiv == nullptr) {
        // Only a successful open hands the source over to the archive, so after a failed one it
        // must be freed here.
        if (quelle) zip_source_free(quelle);
        throw std::runtime_error("kein ZIP-Archiv");
    }
    std::vector<PaketEintrag> eintraege;
    const zip_int64_t n = zip_get_num_entries(archiv, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_index(archiv, index, 0, &st);
        PaketEintrag e;
        e.name = st.name;
        e.kompression = st.comp_method;
        zip_uint8_t opsys = 0;
        zip_file_get_external_attributes(archiv, index, 0, &opsys, &e.attribute);
        // st.size is the uncompressed size; the string needs that length before zip_fread writes
        // into it.
        e.inhalt.resize(st.size);
        zip_file_t* datei = zip_fopen_index(archiv, index, 0);
        if (datei == nullptr ||
            zip_fread(datei, e.inhalt.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
            if (datei) zip_fclose(datei);
            zip_close(archiv);
            throw std::runtime_error("Eintrag nicht lesbar: " + e.name);
        }
        zip_fclose(datei);
        eintraege.push_back(std::move(e));
    }
    zip_close(archiv);
    return eintraege;
}

// Returns a copy of the first entry with exactly this name.
inline std::string paketTeil(const std::vector<PaketEintrag>& eintraege, const std::string& name)
{
    for (const auto& e : eintraege)
        if (e.name == name) return e.inhalt;
    throw std::runtime_error("Teil fehlt: " + name);
}

} // namespace kwx::test
