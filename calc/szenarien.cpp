/*
 * Builds the worst, best and what-if variants of a plan and lays their yearly figures side by
 * side. Deviations are fractions, 0.1 for 10 %, read from the document over built-in defaults and
 * written back under the same keys. PlanRechnung creates a variant on first request and keeps it
 * with the plan's derived data, so later calls reuse it. A what-if variant refers to its base
 * without owning it, which is why pointers to it are handed out through the base. The comparison
 * evaluates one list of positions against each variant and turns the values into table rows.
 */
#include "calc/szenarien.h"

#include "calc/kontostand.h"
#include "calc/kosten_kategorien.h"
#include "calc/plan_ergebnis.h"
#include "calc/szenario_rechner.h"
#include "core/formatierung.h"
#include "core/runden.h"
#include "core/uebersetzung.h"

#include <cmath>

namespace kwx {

namespace {

// Three numbers fill the whole set: `umsatz` for both income fields, `kosten` for each cost
// category, `aufwand` for goods, subcontracting and personnel. With (-0.1, 0.2, 0.1) income falls
// by 10 %, cost categories rise by 20 % and the other expenses by 10 %.
SzenarioAbweichungen vorgabe(double umsatz, double kosten, double aufwand)
{
    SzenarioAbweichungen a;
    a.erloese = umsatz;
    a.sonstigeErtraege = umsatz;
    a.wareneinkauf = aufwand;
    a.fremdleistungen = aufwand;
    std::vector<std::pair<std::string, double>> k;
    for (const char* kategorie : kostenKategorienReihenfolge)
        k.emplace_back(kategorie, kosten);
    a.kosten = std::move(k);
    a.personal = aufwand;
    return a;
}

// A missing key and a value of another type, such as a string or null, both give the default;
// nothing is converted.
double zahlOder(const Json& objekt, const char* schluessel, double vorgabe)
{
    const auto it = objekt.find(schluessel);
    return it != objekt.end() && it->is_number() ? it->get<double>() : vorgabe;
}

} // namespace

// The key names must match those read by abweichungenAusJson, otherwise a saved deviation silently
// turns back into its default.
Json abweichungenAlsJson(const SzenarioAbweichungen& a)
{
    Json kosten = Json::object();
    for (const auto& [kategorie, wert] : a.kosten)
        kosten[kategorie] = wert;
    Json j = Json::object();
    j["erloese"] = a.erloese;
    j["sonstigeErtraege"] = a.sonstigeErtraege;
    j["wareneinkauf"] = a.wareneinkauf;
    j["fremdleistungen"] = a.fremdleistungen;
    j["kosten"] = std::move(kosten);
    j["personal"] = a.personal;
    return j;
}

SzenarioAbweichungen abweichungenAusJson(const Json& wert, const SzenarioAbweichungen& vorgabe)
{
    if (!wert.is_object()) return vorgabe;
    SzenarioAbweichungen a;
    a.erloese = zahlOder(wert, "erloese", vorgabe.erloese);
    a.sonstigeErtraege = zahlOder(wert, "sonstigeErtraege", vorgabe.sonstigeErtraege);
    a.wareneinkauf = zahlOder(wert, "wareneinkauf", vorgabe.wareneinkauf);
    a.fremdleistungen = zahlOder(wert, "fremdleistungen", vorgabe.fremdleistungen);
    a.personal = zahlOder(wert, "personal", vorgabe.personal);

    const auto gespeichert = wert.find("kosten");
    const Json leer = Json::object();
    // A missing or mistyped cost map counts as empty, so the categories take their defaults.
    // `leer` is a named local because the reference may bind to it and is used until the end.
    const Json& kosten = gespeichert != wert.end() && gespeichert->is_object() ? *gespeichert : leer;
    std::vector<std::string> schluessel;
    // Adds a key only once and keeps the position of its first appearance, so the order of the
    // three loops below decides the order of the map.
    const auto nimm = [&](const std::string& s) {
        for (const std::string& vorhanden : schluessel)
            if (vorhanden == s) return;
        schluessel.push_back(s);
    };
    for (const char* kategorie : kostenKategorienReihenfolge)
        nimm(kategorie);
    for (const auto& [kategorie, w] : vorgabe.kosten)
        nimm(kategorie);
    // Stored keys outside the fixed list are kept too, so reading and saving does not drop them.
    for (const auto& [kategorie, w] : kosten.items())
        nimm(kategorie);
    std::vector<std::pair<std::string, double>> karte;
    // A stored number wins, otherwise the default for the same key applies: a stored 0.3 stays 0.3
    // even where the default is 0.2.
    for (const std::string& s : schluessel)
        karte.emplace_back(s, zahlOder(kosten, s.c_str(), kostenAbweichung(vorgabe, s)));
    a.kosten = std::move(karte);
    return a;
}

const SzenarioAbweichungen& worstCaseVorgabe()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SzenarioAbweichungen worst = vorgabe(-0.1, 0.2, 0.1);
    return worst;
}

const SzenarioAbweichungen& bestCaseVorgabe()
{
    static const SzenarioAbweichungen best = vorgabe(0.1, -0.2, -0.1);
    return best;
}

double abweichungFuer(const SzenarioAbweichungen& a, std::string_view schluessel)
{
    if (schluessel == "erloese") return a.erloese;
    if (schluessel == "sonstigeErtraege") return a.sonstigeErtraege;
    if (schluessel == "wareneinkauf") return a.wareneinkauf;
    if (schluessel == "fremdleistungen") return a.fremdleistungen;
    if (schluessel == "personal") return a.personal;
    // Cuts off the seven characters of "kosten.", so "kosten.raumkosten" looks up "raumkosten".
    // The minimum keeps the start inside a shorter key, for which substr would otherwise throw.
    return kostenAbweichung(a, schluessel.substr(std::min<std::size_t>(7, schluessel.size())));
}

std::string formatiereAbweichung(double anteil)
{
    // Percent times ten, rounded exactly as the value is, then back to one decimal.
    const double prozent = rundeGanzzahlig(anteil * 100 * 10) / 10;
    // Tested after rounding, so a tiny deviation such as 0.0004 gives "0 %" without a sign. NaN
    // and infinity end here as well.
    if (prozent == 0 || !std::isfinite(prozent)) return "0 %";
    const double betrag = std::abs(prozent);
    const std::string zahl =
        betrag == std::floor(betrag) ? formatiereGanzzahl(betrag) : formatiereDezimal(1, betrag);
    // The sign comes from the rounded value and the digits from its absolute value: -0.125 becomes
    // -12.5 and is shown as a minus sign followed by 12.5 with one decimal.
    return (prozent > 0 ? "+" : "\u2212") + zahl + " %";
}

std::string kostenKategorieBezeichnung(std::string_view k)
{
    return kostenKategorieLabel(k).value_or(std::string(k));
}

std::vector<SzenarioKategorie> szenarioKategorien(const Plan& plan)
{
    std::vector<SzenarioKategorie> kategorien{{"erloese", uebersetze("Umsatzerlöse")},
                                              {"sonstigeErtraege", uebersetze("Sonstige Erträge")},
                                              {"wareneinkauf", uebersetze("Wareneinkauf")},
                                              {"fremdleistungen", uebersetze("Fremdleistungen")}};
    const auto kosten = plan.dokument().find("kosten");
    // Only the presence of the key counts, not its value. The prefix "kosten." is the form
    // abweichungFuer expects, and the fixed list, not the document, sets the order.
    if (kosten != plan.dokument().end() && kosten->is_object())
        for (const char* k : kostenKategorienReihenfolge)
            if (kosten->contains(k))
                kategorien.push_back({std::string("kosten.") + k, kostenKategorieBezeichnung(k)});
    kategorien.push_back({"personal", uebersetze("Personalkosten")});
    return kategorien;
}

Szenarien szenarienAusJson(const Json& wert)
{
    const Json leer = Json::object();
    const Json& objekt = wert.is_object() ? wert : leer;
    const auto fall = [&](const char* schluessel) -> const Json& {
        const auto it = objekt.find(schluessel);
        // Static because the lambda returns a reference that must outlive the call. Being null, it
        // is no object, so abweichungenAusJson answers with the complete default for that case.
        static const Json nichts;
        return it == objekt.end() ? nichts : *it;
    };
    return {abweichungenAusJson(fall("worst"), worstCaseVorgabe()),
            abweichungenAusJson(fall("best"), bestCaseVorgabe())};
}

Json szenarienAlsJson(const Szenarien& s)
{
    Json j = Json::object();
    j["worst"] = abweichungenAlsJson(s.worst);
    j["best"] = abweichungenAlsJson(s.best);
    return j;
}

PlanPtr planVariante(const Plan& plan, std::shared_ptr<const SzenarioAbweichungen> abweichungen,
                     int zahlungsverzugMonate)
{
    // The document is shared, not copied; the variant differs from the plan only by its deviations
    // and its payment delay.
    auto variante = std::make_shared<const Plan>(plan.planId(), plan.geteiltesDokument(),
                                                 std::move(abweichungen), zahlungsverzugMonate);
    // Every slider step makes a variant; it need not read the shared document again.
    variante->merkeVorgaenger(plan);
    return variante;
}

PlanPtr planVariante(const Plan& plan, const SzenarioAbweichungen& abweichungen, int zahlungsverzugMonate)
{
    // Copies the deviations into an object of their own, so the variant does not depend on how
    // long the caller's reference lives.
    return planVariante(plan, std::make_shared<const SzenarioAbweichungen>(abweichungen),
                        zahlungsverzugMonate);
}

namespace {

// A pointer to `plan` that keeps it alive when something already owns it, else a plain reference
// (a plan on the stack outlives what it hands out).
PlanPtr zeigerAuf(const Plan& plan)
{
    if (PlanPtr eigen = plan.weak_from_this().lock()) return eigen;
    // Aliasing constructor with an empty owner: the pointer yields the plan's address but counts
    // no reference and deletes nothing.
    return PlanPtr(PlanPtr(), &plan);
}

// The what-if variant, or none when the plan itself stands for it.
std::shared_ptr<Plan> baueWasWaereWennPlan(const Plan& plan)
{
    // A plan that already carries deviations is itself a variant; the what-if setting is not
    // stacked on top of it.
    if (plan.abweichungen()) return nullptr;
    const SzenarioRechnerEinstellung& e = plan.wasWaereWennEinstellung();
    if (!e.aktiv) return nullptr;
    // An active setting with all values at zero would only repeat the plan, so no variant is built
    // for it.
    if (e.umsatz == 0 && e.material == 0 && e.personal == 0 && e.kosten == 0 && e.verzug == 0) return nullptr;
    // The base is not owned: the base plan owns its variant, and every pointer to the variant that the
    // base hands out owns the base, so the base outlives any use of this pointer without a cycle.
    return std::make_shared<Plan>(
        plan.planId(), plan.geteiltesDokument(),
        std::make_shared<const SzenarioAbweichungen>(abweichungenAusSzenarioRechner(e)),
        zahlungsverzugFuerRechnung(e.verzug), PlanPtr(PlanPtr(), &plan));
}

} // namespace

const Szenarien& PlanRechnung::szenarioEinstellungen(const Plan& plan)
{
    auto& a = ableitungen(plan);
    // The document is parsed on the first request only. Without the key a null value is passed on,
    // which yields the defaults for both cases.
    if (!a.szenarien) {
        const Json& dokument = plan.dokument();
        const auto it = dokument.find("szenarien");
        a.szenarien =
            std::make_shared<const Szenarien>(szenarienAusJson(it == dokument.end() ? Json() : *it));
    }
    return *a.szenarien;
}

PlanPtr PlanRechnung::worstCase(const Plan& plan)
{
    auto& a = ableitungen(plan);
    // Built once and then reused. The delay is 0, so this case changes amounts but not when
    // customers pay.
    if (!a.worstCase) a.worstCase = planVariante(plan, szenarioEinstellungen(plan).worst, 0);
    return a.worstCase;
}

PlanPtr PlanRechnung::bestCase(const Plan& plan)
{
    auto& a = ableitungen(plan);
    if (!a.bestCase) a.bestCase = planVariante(plan, szenarioEinstellungen(plan).best, 0);
    return a.bestCase;
}

PlanPtr PlanRechnung::planMitWasWaereWenn(const Plan& plan)
{
    // The what-if variant stands for itself; through its base so the pointer keeps the base alive.
    if (plan.istWasWaereWenn && plan.basisPlan && plan.abweichungen()) {
        PlanPtr ich = planMitWasWaereWenn(*plan.basisPlan);
        // The base may hold a different what-if variant than this one, or none; then the plan
        // itself is returned instead of the base's answer.
        return ich.get() == &plan ? ich : zeigerAuf(plan);
    }
    auto& a = ableitungen(plan);
    // The flag records that no variant is needed. A null pointer alone could not tell this from
    // "not built yet", and the setting would be evaluated again on each call.
    if (!a.wasWaereWenn && !a.wasWaereWennIstSelbst) {
        if (std::shared_ptr<Plan> variante = baueWasWaereWennPlan(plan))
            a.wasWaereWenn = std::move(variante);
        else
            a.wasWaereWennIstSelbst = true;
    }
    if (a.wasWaereWennIstSelbst) return zeigerAuf(plan);
    // Shares ownership with the base but points to the variant. Whoever holds the result keeps the
    // base alive, and with it the variant and its unowned link back.
    if (PlanPtr eigen = plan.weak_from_this().lock()) return PlanPtr(eigen, a.wasWaereWenn.get());
    return a.wasWaereWenn;
}

PlanPtr wasWaereWennPlan(const Plan& plan)
{
    const Plan& basis = plan.basisPlan ? *plan.basisPlan : plan;
    PlanPtr p = basis.planMitWasWaereWenn();
    // planMitWasWaereWenn returns the plan itself when there is no variant, so the flag decides
    // whether the result really is one.
    return p->istWasWaereWenn ? p : nullptr;
}

std::vector<SzenarioVariante> szenarioVarianten(const Plan& plan)
{
    // Called with a what-if variant, the comparison still starts from its base, so the middle
    // entry shows the plan without the what-if changes.
    const Plan& basis = plan.basisPlan ? *plan.basisPlan : plan;
    std::vector<SzenarioVariante> varianten{{uebersetze("Worst Case"), basis.worstCase()},
                                            {uebersetze("Base Case"), zeigerAuf(basis)},
                                            {uebersetze("Best Case"), basis.bestCase()}};
    if (PlanPtr wasWaereWenn = wasWaereWennPlan(basis))
        varianten.push_back({uebersetze("Was wäre wenn?"), std::move(wasWaereWenn)});
    return varianten;
}

namespace {

// The returned function stores the pointer `schluessel`, not a copy of the text, so the key must
// outlive it; the callers here pass the constants of `reihen`. A `vorzeichen` of -1 turns an
// expense of 12000 into -12000.
std::function<double(const Plan&, int)> summe(const char* schluessel, double vorzeichen = 1)
{
    return [schluessel, vorzeichen](const Plan& plan, int k) {
        return vorzeichen * summeImPlanjahr(plan, schluessel, k);
    };
}

} // namespace

std::vector<SzenarioVergleichsPosition> szenarioVergleichsPositionen()
{
    // Expense lines are negated, income and result lines keep their sign. The balance line is a
    // closing value, not a sum: it reads month 12 * k + 11, the last of plan year k counted from
    // 0, so 23 for k = 1.
    return {
        {uebersetze("Umsatzerlöse"), summe(reihen::erloese), ZeilenArt::normal},
        {uebersetze("Sonstige Erträge"), summe(reihen::sonstErtraege), ZeilenArt::normal},
        {uebersetze("Wareneinsatz und Fremdleistungen"), summe(reihen::summeWareneinsatz, -1),
         ZeilenArt::normal},
        {uebersetze("Rohertrag"), summe(reihen::rohertrag), ZeilenArt::summe},
        {uebersetze("Betriebliche Kosten"), summe(reihen::betrieblicheKosten, -1), ZeilenArt::normal},
        {uebersetze("Personalkosten"), summe(reihen::personalkosten, -1), ZeilenArt::normal},
        {uebersetze("Abschreibungen"), summe(reihen::abschreibungen, -1), ZeilenArt::normal},
        {uebersetze("Zinsen"), summe(reihen::zinsen, -1), ZeilenArt::normal},
        {uebersetze("Gewinn vor Steuern"), summe(reihen::gewinnVorSteuern), ZeilenArt::summe},
        {uebersetze("Steuern"),
         [](const Plan& plan, int k) {
             // Three tax series form one line, negated together like the other expenses; the
             // income tax series is not part of it.
             return -(summeImPlanjahr(plan, reihen::gewerbesteuer, k) +
                      summeImPlanjahr(plan, reihen::koerperschaftsteuer, k) +
                      summeImPlanjahr(plan, reihen::solidaritaetszuschlag, k));
         },
         ZeilenArt::normal},
        {uebersetze("Gewinn nach Steuern"), summe(reihen::gewinnNachSteuern), ZeilenArt::ergebnis},
        {uebersetze("Kontostand Jahresende"),
         [](const Plan& plan, int k) { return kontostandMonatsende(plan, 12 * k + 11); },
         ZeilenArt::ergebnis},
    };
}

std::vector<TabellenZeile> szenarioVergleichsZeilen(const Plan& plan)
{
    const std::vector<SzenarioVariante> varianten = szenarioVarianten(plan);
    const Plan& basis = plan.basisPlan ? *plan.basisPlan : plan;
    const int jahre = plan.modellDesPlans().years;
    std::vector<TabellenZeile> zeilen;
    for (const SzenarioVergleichsPosition& position : szenarioVergleichsPositionen()) {
        std::vector<std::vector<double>> werte;
        bool leer = true;
        for (const SzenarioVariante& v : varianten) {
            std::vector<double> jahreswerte;
            for (int k = 0; k < jahre; ++k) {
                jahreswerte.push_back(position.wert(*v.plan, k));
                // Stays true only while each value of each variant is below half a cent. A tax
                // that is 0 in the base case but 500 in the best case therefore keeps its line for
                // all variants.
                leer = leer && std::abs(jahreswerte.back()) < 0.005;
            }
            werte.push_back(std::move(jahreswerte));
        }
        // Must come before the heading is added, or an empty line would leave a heading without
        // rows.
        if (leer) continue;
        TabellenZeile kopf;
        kopf.bezeichnung = position.bezeichnung;
        kopf.art = ZeilenArt::gruppe;
        zeilen.push_back(std::move(kopf));
        for (std::size_t i = 0; i < varianten.size(); ++i) {
            TabellenZeile z;
            z.bezeichnung = varianten[i].bezeichnung;
            z.werte = std::move(werte[i]);
            // The base row is recognised by address, which works because zeigerAuf points to the
            // plan itself. It is emphasised in sum and result lines; the other rows stay normal.
            z.art = varianten[i].plan.get() == &basis && position.art != ZeilenArt::normal
                        ? ZeilenArt::summe
                        : ZeilenArt::normal;
            zeilen.push_back(std::move(z));
        }
    }
    return zeilen;
}

} // namespace kwx
