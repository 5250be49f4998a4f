#include "shell/hilfe/pruefmodus_schalter.h"

#include "core/diagnose.h"
#include "core/einstellungen.h"

namespace kwx {

namespace {

struct TippZaehler
{
    int tippZahl = 0;
    std::chrono::system_clock::time_point letzterTipp; // long before any real tap
    bool hatLetztenTipp = false;
    Uhr uhr;
};

TippZaehler& zaehler()
{
    static TippZaehler z;
    return z;
}

} // namespace

bool zaehleVersionsTipp(std::chrono::system_clock::time_point jetzt)
{
    auto& z = zaehler();
    const auto abstand = jetzt - z.letzterTipp;
    if (z.hatLetztenTipp && abstand >= std::chrono::microseconds(0) &&
        abstand <= std::chrono::microseconds(1999999))
        ++z.tippZahl;
    else
        z.tippZahl = 1;
    z.letzterTipp = jetzt;
    z.hatLetztenTipp = true;
    if (z.tippZahl < 7) return false;
    z.tippZahl = 0;
    return true;
}

bool zaehleVersionsTipp()
{
    const auto& uhr = zaehler().uhr;
    return zaehleVersionsTipp(uhr ? uhr() : std::chrono::system_clock::now());
}

void setzeTippUhr(Uhr uhr)
{
    zaehler().uhr = std::move(uhr);
}

void setzeVersionsTippsZurueck()
{
    Uhr uhr = std::move(zaehler().uhr);
    zaehler() = TippZaehler{};
    zaehler().uhr = std::move(uhr);
}

bool schaltePruefmodus()
{
    const bool an = !pruefmodusAn();
    setzePruefmodusAn(an);
    if (DateiAblage* ablage = pruefmodusAblage()) {
        // A failed store is not shown: the mode holds for this run, the next start reads the old state.
        if (an)
            (void)setzeEinstellung(*ablage, einstellung::pruefmodus, "1");
        else
            (void)entferneEinstellung(*ablage, einstellung::pruefmodus);
    }
    return an;
}

std::string pruefmodusMeldung(bool an)
{
    return an ? "Prüfmodus an: Im Export gibt es jetzt „Prüfmappe (Excel)“." : "Prüfmodus aus.";
}

} // namespace kwx
