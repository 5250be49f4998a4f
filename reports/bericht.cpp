/*
 * Puts the PDF report together and supplies the amount format and asset loading it needs. Currency
 * and cents are set first, then come the cover, the explanations and one landscape flow with all
 * other sections. A single context object carries the plan, options, columns and collected
 * sections, and it is filled step by step, so each builder must run after the fields it reads are
 * set. The cents setting is shared state that outlasts a report and applies until it is set again.
 */
#include "reports/bericht.h"

#include "calc/ergebnis_tabellen.h"
#include "calc/steuer_zeilen.h"
#include "core/asset_ordner.h"
#include "core/atomare_datei.h"
#include "core/formatierung.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "input/plan_erlaeuterung.h"
#include "reports/bericht_abschnitte.h"
#include "reports/bericht_deckblatt.h"
#include "reports/bericht_rahmen.h"
#include "reports/diagramm_seite.h"
#include "reports/pdf_dokument.h"
#include "shell/bausteine/app_thema.h"

#include <QFile>

#include <algorithm>

namespace kwx {

namespace {

// Read by each berichtBetrag call and set anew by erstelleBericht from the plan's document. A call
// outside a report uses whatever was set last, or cents if nothing was.
bool mitCent = true;

QString schriftFamilie()
{
    const QString familie = ladeSchriften(QString::fromStdString(utf8AusPfad(assetDatei("assets"))));
    if (familie.isEmpty()) throw std::runtime_error("Die Schriften des Berichts fehlen");
    return familie;
}

} // namespace

// Thrown when no part of the report was written. Its own type lets a caller tell this case from
// the other runtime errors raised here.
LeererBericht::LeererBericht()
    : std::runtime_error(uebersetze("Die gewählten Abschnitte enthalten für diesen Plan nichts."))
{
}

Datum erstellungsTag(const BerichtKontext& kontext)
{
    const QDate tag = kontext.erstelltAm.date();
    return Datum{tag.year(), tag.month(), tag.day()};
}

bool berichtMitCent()
{
    return mitCent;
}

void setzeBerichtMitCent(bool wert)
{
    mitCent = wert;
}

std::string berichtBetrag(double betrag, bool mitSymbol)
{
    return formatiereBetrag(betrag, {.mitSymbol = mitSymbol, .mitCent = mitCent});
}

// Throws if the file cannot be opened. An empty file still returns empty bytes, which is why
// erstelleBericht checks the fonts again.
QByteArray ladeAssetBytes(std::string_view pfad)
{
    QFile datei(QString::fromStdString(utf8AusPfad(assetDatei(pfad))));
    if (!datei.open(QIODevice::ReadOnly))
        throw std::runtime_error("Asset nicht lesbar: " + std::string(pfad));
    return datei.readAll();
}

BerichtRessourcen ladeBerichtRessourcen()
{
    BerichtRessourcen r;
    r.schriftNormal = ladeAssetBytes("assets/fonts/LiberationSans-Regular.ttf");
    r.schriftFett = ladeAssetBytes("assets/fonts/LiberationSans-Bold.ttf");
    r.logo = ladeAssetBytes("assets/logo.png");
    return r;
}

QByteArray erstelleBericht(const PlanPtr& plan, const BerichtOptionen& optionen,
                           const BerichtRessourcen& ressourcen)
{
    // Currency and cents have to be set before any section is built, because the builders turn
    // amounts into text straight away.
    setzeAktuelleWaehrung(waehrungDesPlans(*plan));
    const Json& dokument = plan->dokument();
    const auto ohneCent = dokument.find("excelOhneCent");
    // Only a real boolean true switches cents off; a missing entry or one of another type keeps
    // them on.
    setzeBerichtMitCent(!(ohneCent != dokument.end() && ohneCent->is_boolean() && ohneCent->get<bool>()));

    BerichtKontext k;
    k.plan = plan;
    k.optionen = optionen;
    k.modell = &plan->modell();
    k.erstelltAm = QDateTime::currentDateTime();
    // Image data that cannot be decoded gives a null image and no exception, so the logo does not
    // stop the report, unlike the fonts.
    k.logo = QImage::fromData(ressourcen.logo, "PNG");

    // The fonts embedded are the ones the program registered from the same asset files.
    if (ressourcen.schriftNormal.isEmpty() || ressourcen.schriftFett.isEmpty())
        throw std::runtime_error("Die Schriften des Berichts fehlen");
    const std::string name = plan->planName();
    pdf::PdfDokument pdfDokument({uebersetze("Finanzplan {0}", {name}), name, "KWX Zentavo"},
                                 schriftFamilie());

    const int planJahre = k.modell->years;
    // For a plan of five years, a request of 0 becomes 1 and a request of 8 becomes 5. The upper
    // bound is raised to at least 1, since std::clamp requires it not to be below the lower one.
    k.jahre = optionen.jahre ? std::clamp(*optionen.jahre, 1, std::max(1, planJahre)) : planJahre;
    k.spalten = jahresSpalten(*plan);
    // The minimum makes this a pure shortening. A negative year count is lifted to 0 before the
    // cast, which would otherwise turn it into a huge size.
    k.spalten.resize(std::min(k.spalten.size(), static_cast<std::size_t>(std::max(0, k.jahre))));
    const Datum start = k.modell->startDate;
    // The period ends in December of the last year shown: a plan start year of 2025 and three
    // years give December 2027.
    k.zeitraumText = uebersetze("{0} bis {1}", {monatMitJahr(start.jahr, start.monat),
                                                monatMitJahr(plan->planStartJahr() + k.jahre - 1, 12)});

    bool seiten = false;
    if (optionen.deckblatt) {
        // The cover reads these fields from the context, so they are set before deckblattSeite is
        // called.
        k.kompakt = optionen.deckblattKompakt;
        k.kompaktSchriftgroesse = k.jahre <= 7 ? 7.5 : 6.5;
        k.kontostandUrteil = kontostandUrteil(*plan);
        pdf::SeitenFormat hochkant{false, 56, 56, 56, 48};
        pdfDokument.einzelSeite(hochkant, deckblattSeite(k));
        seiten = true;
    }

    // Both builders hold the context by reference and therefore see values set later, such as the
    // explanation text. The context must outlive the flows that use them.
    const pdf::KopfBauer kopf = [&k] { return berichtKopfzeile(k); };
    const pdf::FussBauer fuss = [&k](const pdf::SeitenKontext& s) { return berichtFusszeile(k, s); };

    k.erlaeuterung = planErlaeuterung(dokument);
    if (optionen.erlaeuterungen && !k.erlaeuterung.empty()) {
        pdf::SeitenFormat format{false, 56, 36, 56, 36, 14, 8};
        pdfDokument.fluss(format, kopf, fuss, seiteErlaeuterungen(k));
        seiten = true;
    }

    std::optional<std::size_t> nachGrafiken;
    if (optionen.grafiken) {
        for (auto& e : seiteGrafiken(*plan))
            k.abschnitte.push_back(std::move(e));
        // Remembers where the first part after the charts will land, so a page break can be put
        // there once it is known what follows.
        nachGrafiken = k.abschnitte.size();
    }
    if (optionen.guv)
        fuegeJahresTabellenHinzu(
            k, uebersetze("Gewinn- und Verlustrechnung"),
            [](const Plan& p, const std::vector<Zeitraum>& s) { return guvTabelle(p, s); });
    if (optionen.liquiditaet)
        fuegeJahresTabellenHinzu(
            k, uebersetze("Liquiditätsplan"),
            [](const Plan& p, const std::vector<Zeitraum>& s) { return liquiditaetsTabelle(p, s); });
    if (optionen.darlehen)
        fuegeJahresTabellenHinzu(
            k, uebersetze("Darlehen"),
            [](const Plan& p, const std::vector<Zeitraum>& s) { return darlehensZeilen(p, s); });
    fuegeAbschnitteHinzu(k);

    // The charts end their page, without a second break before a part that starts with its own.
    auto istSeitenumbruch = [&pdfDokument](const pdf::Element& e) {
        // Splits the element on trial and checks whether its first piece is a page break. The
        // pieces are then discarded, so nothing is drawn.
        std::vector<pdf::FlussStueck> stuecke;
        e.zerlege(pdfDokument.messung(), 100, stuecke);
        return !stuecke.empty() && stuecke.front().seitenumbruch;
    };
    // The size test must come before the access by index. It also means that charts with nothing
    // after them get no break.
    if (nachGrafiken && *nachGrafiken < k.abschnitte.size() &&
        !istSeitenumbruch(*k.abschnitte[*nachGrafiken]))
        k.abschnitte.insert(k.abschnitte.begin() + static_cast<std::ptrdiff_t>(*nachGrafiken),
                            pdf::seitenumbruch());
    if (!k.abschnitte.empty()) {
        pdf::SeitenFormat quer{true, 36, 28, 36, 28, 14, 8};
        pdfDokument.fluss(quer, kopf, fuss, k.abschnitte);
        seiten = true;
    }
    // The flag is set only by parts that were written, so selected options alone do not count as
    // content.
    if (!seiten) throw LeererBericht();
    return pdfDokument.alsBytes();
}

BerichtErzeuger erzeugeBerichtPdf(PlanPtr plan, BerichtOptionen optionen)
{
    // The callable owns the plan pointer and the options. Assets are read and the creation time is
    // taken on each call, not when it is made. The page layout passed in is ignored, as
    // erstelleBericht sets its own page formats.
    return [plan = std::move(plan), optionen = std::move(optionen)](const QPageLayout&) {
        return erstelleBericht(plan, optionen, ladeBerichtRessourcen());
    };
}

} // namespace kwx
