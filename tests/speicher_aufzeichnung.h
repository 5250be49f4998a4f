// A save dialog and a message line that record what a save action asked of them.
#pragma once

#include "core/plan_export.h"

#include <string>
#include <vector>

namespace kwx::test {

struct SpeicherAufzeichnung
{
    std::vector<SpeicherDialogAnfrage> anfragen;
    std::vector<std::string> bytes; // the offered bytes, one entry per request
    std::vector<std::string> meldungen;

    // Every request is saved.
    TeilenUmgebung umgebung()
    {
        TeilenUmgebung u;
        u.speicherDialog = [this](const SpeicherDialogAnfrage& a) {
            anfragen.push_back(a);
            bytes.push_back(*a.bytes);
            return SpeicherDialogErgebnis::gespeichert;
        };
        u.zeigeMeldung = [this](const std::string& text) { meldungen.push_back(text); };
        return u;
    }
};

} // namespace kwx::test
