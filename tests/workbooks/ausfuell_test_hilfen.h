/*
 * Provides the reading tests with workbooks, either built from text or changed by another program.
 * For the first kind, markeZeile supplies the opening row, mappenTeile wraps rows into the XML
 * parts, and zipAus packs the parts into bytes in memory; mappeAus joins the last two steps. Tests
 * that need a damaged package change the list from mappenTeile before they pack it. For the second
 * kind, the bytes go to a temporary folder, an external program runs on them, and the result is
 * read back.
 */
#pragma once
// Small workbook packages for the fill-in reader, and LibreOffice and openpyxl as the spreadsheet
// programs that re-save or edit a fill-in workbook.

#include "../neuberechnung.h"

#include <zip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kwx::test {

// A ZIP archive of the parts, deflated at `stufe` unless `gespeichert`.
inline std::string zipAus(const std::vector<std::pair<std::string, std::string>>& teile,
                          bool gespeichert = false, int stufe = 9)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* ziel = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    // Closing the archive gives up its reference to the buffer. This extra one keeps the buffer
    // alive so it can be read afterwards, and zip_source_free at the end releases it.
    zip_source_keep(ziel);
    zip_t* archiv = zip_open_from_source(ziel, ZIP_TRUNCATE, &fehler);
    if (archiv == nullptr) throw std::runtime_error("zip_open_from_source");
    for (const auto& [name, inhalt] : teile) {
        // The 0 tells libzip neither to copy nor to free the data. It is read only when the
        // archive is closed, so the strings in `teile` must stay unchanged until then.
        zip_source_t* q = zip_source_buffer_create(inhalt.data(), inhalt.size(), 0, &fehler);
        // With the overwrite flag a later part of the same name replaces the earlier one, so
        // duplicates in the list do not give two entries.
        const zip_int64_t i = zip_file_add(archiv, name.c_str(), q, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (i < 0) throw std::runtime_error("zip_file_add " + name);
        zip_set_file_compression(archiv, static_cast<zip_uint64_t>(i),
                                 gespeichert ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(stufe));
    }
    // Compression and writing happen here; before this call the buffer holds no archive.
    if (zip_close(archiv) != 0) throw std::runtime_error("zip_close");
    zip_source_open(ziel);
    // The length is found by seeking to the end. Without the way back to the start, the read below
    // would get nothing.
    zip_source_seek(ziel, 0, SEEK_END);
    const zip_int64_t groesse = zip_source_tell(ziel);
    zip_source_seek(ziel, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(groesse), '\0');
    zip_source_read(ziel, bytes.data(), static_cast<zip_uint64_t>(groesse));
    zip_source_close(ziel);
    zip_source_free(ziel);
    return bytes;
}

// A workbook with one sheet "Unternehmen" of the given <sheetData> content, optional shared strings.
inline std::vector<std::pair<std::string, std::string>> mappenTeile(const std::string& sheetData,
                                                                    const std::string& sharedStrings = {})
{
    // Tests address these entries by position: 0 is the workbook, 1 the relationships, 2 the
    // sheet. New parts therefore belong at the end, as with the shared strings.
    std::vector<std::pair<std::string, std::string>> t = {
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Unternehmen\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"x\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
             sheetData + "</sheetData></worksheet>"},
    };
    // This part gets no entry in the relationships, so a reader has to find it by its path.
    if (!sharedStrings.empty())
        t.emplace_back("xl/sharedStrings.xml",
                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                           sharedStrings + "</sst>");
    return t;
}

inline std::string mappeAus(const std::string& sheetData, const std::string& sharedStrings = {})
{
    return zipAus(mappenTeile(sheetData, sharedStrings));
}

// The marker row followed by the given rows (inline strings).
inline std::string markeZeile(const std::string& marke = "KWX-AUSFUELLHILFE|1|p1")
{
    // The row carries its number, so a following row without one counts as row 2. The marker is
    // inserted unescaped.
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + marke + "</t></is></c></row>";
}

// The workbook saved again by LibreOffice (shared strings, its own package); none when that fails.
inline std::optional<std::string> vonLibreOfficeGespeichert(const std::string& xlsx)
{
    namespace d = neuberechnung_detail;
    const auto soffice = d::findeProgramm("soffice");
    d::TempOrdner temp;
    if (!soffice || temp.pfad.empty()) return std::nullopt;
    // A profile of its own keeps the run apart from the user's settings and from an instance that
    // is already open. LibreOffice looks for the settings file in "user" below the profile folder.
    std::filesystem::create_directories(temp.pfad / "profil" / "user");
    std::filesystem::create_directories(temp.pfad / "aus");
    d::schreibeDatei(temp.pfad / "profil" / "user" / "registrymodifications.xcu", d::profilEinstellungen);
    d::schreibeDatei(temp.pfad / "mappe.xlsx", xlsx);
    // The converted file keeps its name, so the output folder must differ from the input's;
    // otherwise source and result would be the same file.
    const auto lauf =
        d::fuehreAus({soffice->string(), "-env:UserInstallation=file://" + (temp.pfad / "profil").string(),
                      "--headless", "--norestore", "--convert-to", "xlsx", "--outdir",
                      (temp.pfad / "aus").string(), (temp.pfad / "mappe.xlsx").string()},
                     std::chrono::seconds(120), temp.pfad / "soffice.log");
    // A start that fails, a run past 120 seconds and an exit code other than zero all give no
    // result, so the caller must check before using the bytes.
    if (!lauf.gestartet || lauf.abgelaufen || lauf.rueckgabe != 0) return std::nullopt;
    return d::leseDatei(temp.pfad / "aus" / "mappe.xlsx");
}

// Runs the Python statements on the openpyxl workbook `mappe` and returns the saved bytes.
inline std::optional<std::string> mitOpenpyxlGeaendert(const std::string& xlsx,
                                                       const std::string& anweisungen)
{
    namespace d = neuberechnung_detail;
    d::TempOrdner temp;
    if (temp.pfad.empty()) return std::nullopt;
    d::schreibeDatei(temp.pfad / "mappe.xlsx", xlsx);
    // The statements are placed at the top level of the script, so they must start without
    // indentation. With "-c" the first argument after the script is sys.argv[1], the path, and the
    // workbook is saved over its input. openpyxl keeps formulas but not their calculated results,
    // so formula cells come back without a value.
    const std::string skript = "import sys, openpyxl\nmappe = openpyxl.load_workbook(sys.argv[1])\n" +
                               anweisungen + "\nmappe.save(sys.argv[1])\n";
    const auto lauf = d::fuehreAus({"/usr/bin/python3", "-c", skript, (temp.pfad / "mappe.xlsx").string()},
                                   std::chrono::seconds(60), temp.pfad / "python.log");
    // An exception in the statements ends Python with a non-zero code and so arrives here as no
    // result; its text goes to the log file.
    if (!lauf.gestartet || lauf.abgelaufen || lauf.rueckgabe != 0) return std::nullopt;
    return d::leseDatei(temp.pfad / "mappe.xlsx");
}

} // namespace kwx::test
