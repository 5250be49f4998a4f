#include "core/plan_speicher.h"

#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/parallel.h"
#include "core/plan_migration.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"

#include <algorithm>
#include <system_error>

namespace kwx {

PlanSpeicher::PlanSpeicher(PlanDateiZugriff zugriff) : zugriff_(std::move(zugriff)) {}

namespace {

std::optional<std::string> alsFehler(const DateiErgebnis& ergebnis)
{
    if (ergebnis.ok()) return std::nullopt;
    return ergebnis.fehler;
}

PlanDateiZugriff zugriffUeber(DateiAblage& ablage)
{
    PlanDateiZugriff z;
    z.speichere = [&ablage](const std::string& planId, const Json& dokument) {
        return alsFehler(ablage.speicherePlanDatei(planId, dokument));
    };
    z.loesche = [&ablage](const std::string& planId) { return alsFehler(ablage.loeschePlanDatei(planId)); };
    z.neuePlanId = [&ablage] { return ablage.neuePlanId(); };
    z.protokolliere = [](std::string_view meldung, std::string_view detail) {
        kwx::protokolliere(meldung, detail);
    };
    return z;
}

} // namespace

PlanSpeicher::PlanSpeicher(DateiAblage& ablage) : PlanSpeicher(zugriffUeber(ablage)) {}

PlanSpeicher::~PlanSpeicher()
{
    if (!schreiber_) return;
    schreiber_->warte();
    nimmErgebnisseAuf(); // nobody is left to tell, but a failure still goes into the log
    schreiber_.reset();
}

void PlanSpeicher::speichereImHintergrund(std::function<void()> fertig)
{
    if (schreiber_) return;
    try {
        schreiber_ = std::make_unique<PlanSchreiber>(zugriff_.speichere, std::move(fertig));
    } catch (const std::system_error&) {
        // No thread to spare: every save stays on the change's own path.
    }
}

void PlanSpeicher::nimmSpeicherErgebnisse()
{
    if (!schreiber_) return;
    schreiber_->gibDokumenteFrei();
    if (nimmErgebnisseAuf()) benachrichtige();
}

bool PlanSpeicher::nimmErgebnisseAuf()
{
    bool melden = false;
    for (auto& ergebnis : schreiber_->nimmErgebnisse()) {
        for (const auto& [meldung, detail] : ergebnis.protokoll)
            kwx::protokolliere(meldung, detail);
        // A plan deleted since has no failure left to show; its delete waited for this save.
        if (!aktuellerPlan(ergebnis.planId)) continue;
        melden = merkeSpeicherErgebnis(ergebnis.planId, ergebnis.fehler) || melden;
    }
    return melden;
}

void PlanSpeicher::warteAufSpeichern()
{
    warteAufSchreiber();
    nimmSpeicherErgebnisse();
}

void PlanSpeicher::warteAufSchreiber()
{
    if (!schreiber_) return;
    schreiber_->warte();
    schreiber_->gibDokumenteFrei();
}

void PlanSpeicher::vorAenderungInPlatz()
{
    vorbereitung_.verwirf();
    warteAufSchreiber();
}

int PlanSpeicher::fuegeZuhoererHinzu(Zuhoerer zuhoerer)
{
    return zuhoerer_.fuegeHinzu(std::move(zuhoerer));
}

void PlanSpeicher::entferneZuhoerer(int nummer)
{
    zuhoerer_.entferne(nummer);
}

void PlanSpeicher::benachrichtige()
{
    zuhoerer_.benachrichtige();
}

void PlanSpeicher::protokolliere(std::string_view meldung, std::string_view detail) const
{
    if (zugriff_.protokolliere) zugriff_.protokolliere(meldung, detail);
}

PlanPtr PlanSpeicher::aktuellerPlan(const std::string& planId) const
{
    for (const auto& [id, plan] : plaeneNachId_)
        if (id == planId) return plan;
    return nullptr;
}

void PlanSpeicher::legeAb(const std::string& planId, PlanPtr plan)
{
    for (auto& [id, vorhanden] : plaeneNachId_) {
        if (id == planId) {
            vorhanden = std::move(plan);
            return;
        }
    }
    plaeneNachId_.emplace_back(planId, std::move(plan));
}

PlanPtr PlanSpeicher::unlesbarerPlan(const std::string& planId, std::shared_ptr<Json> dokument)
{
    // Its language is recorded too, so the list does not retry the migration at every rebuild.
    planSprachen_[planId] = aktuelleSprache();
    unlesbar_.insert(planId);
    return std::make_shared<const Plan>(planId, std::move(dokument));
}

PlanPtr PlanSpeicher::oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument)
{
    return oeffnePlanEintrag(planId, std::move(dokument), nullptr);
}

PlanPtr PlanSpeicher::oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument,
                                        const Json* vorher, JsonAenderung* aenderung)
{
    PlanPtr plan = kwx::oeffnePlanEintrag(planId, std::move(dokument), vorlagen_, vorher, aenderung);
    planSprachen_[planId] = aktuelleSprache();
    unlesbar_.erase(planId);
    return plan;
}

// Puts a built plan in place, tells the screens and then writes the file, so a change shows before
// its file is written.
PlanPtr PlanSpeicher::uebernehme(const std::string& planId, PlanPtr plan)
{
    legeAb(planId, plan);
    benachrichtige();
    // A listener may have changed or deleted the plan meanwhile; that newer state is already on disk
    // (or the file is gone), and writing this older document would undo it there.
    if (aktuellerPlan(planId) != plan) return plan;
    if (schreiber_)
        schreiber_->reiheEin(planId, plan->geteiltesDokument());
    else
        speicherePlan(planId, plan->dokument());
    return plan;
}

PlanPtr PlanSpeicher::aktualisierePlan(const std::string& planId, const Bearbeitung& bearbeite)
{
    const PlanPtr aktuell = aktuellerPlan(planId);
    if (!aktuell) throw std::out_of_range("Unbekannter Plan: " + planId);
    // Documents the writer is done with go first, so the one kept to copy into counts as free.
    if (schreiber_) schreiber_->gibDokumenteFrei();
    bool vorbereitet = false;
    std::shared_ptr<Json> kopie = vorbereitung_.nimm(aktuell->dokument(), vorbereitet);
    if (!kopie && reserve_ && reserve_.use_count() == 1) kopie = std::move(reserve_);
    if (kopie && !vorbereitet) kopiereInPlatz(*kopie, aktuell->dokument());
    if (!kopie) kopie = std::make_shared<Json>(kopieJson(aktuell->dokument()));
    bearbeite(*kopie);
    // The texts decide: key order counts and 1 differs from 1.0 (Json's operator== sees neither).
    // Compared without encoding both documents, which would cost most of the change's time; the same
    // pass tells which members and entries the edit touched.
    auto aenderung = std::make_shared<JsonAenderung>(*kopie, aktuell->dokument());
    const bool geaendert = !aenderung->gleicherText();

    // Built before the history moves, so a migration that throws leaves the history as it was.
    // The current document went through the migrations, so lines the edit left alone need no new fill;
    // under the language it was opened in, their names need no new localising either.
    const bool lesbar = !unlesbar_.count(planId);
    const auto sprache = planSprachen_.find(planId);
    const bool gleicheSprache = sprache != planSprachen_.end() && sprache->second == aktuelleSprache();
    PlanPtr neu = lesbar ? oeffnePlanEintrag(planId, std::move(kopie), &aktuell->dokument(),
                                             gleicheSprache ? aenderung.get() : nullptr)
                         : oeffnePlanEintrag(planId, std::move(kopie), nullptr);
    if (lesbar) neu->merkeVorgaenger(*aktuell, gleicheSprache ? std::move(aenderung) : nullptr);
    if (geaendert) {
        Stapel& rueckgaengig = rueckgaengigStapel_[planId];
        rueckgaengig.push_back(aktuell->geteiltesDokument());
        while (rueckgaengig.size() > maxRueckgaengig) {
            std::shared_ptr<Json> alt = std::move(rueckgaengig.front());
            rueckgaengig.pop_front();
            if (!reserve_ && alt.use_count() == 1)
                reserve_ = std::move(alt);
            else
                entsorgung_.gibFrei(std::move(alt));
        }
        if (const auto redo = wiederherstellenStapel_.find(planId); redo != wiederherstellenStapel_.end()) {
            for (auto& dokument : redo->second)
                entsorgung_.gibFrei(std::move(dokument));
            wiederherstellenStapel_.erase(redo);
        }
    }
    PlanPtr uebernommen = uebernehme(planId, std::move(neu));
    // The next edit of this plan most likely starts from what it is now.
    if (reserve_ && reserve_.use_count() == 1)
        if (const PlanPtr jetzt = aktuellerPlan(planId))
            vorbereitung_.bereiteVor(reserve_, jetzt->geteiltesDokument());
    return uebernommen;
}

PlanPtr PlanSpeicher::setzePlan(const std::string& planId, Json dokument)
{
    return uebernehme(planId, oeffnePlanEintrag(planId, std::make_shared<Json>(std::move(dokument))));
}

void PlanSpeicher::speicherePlan(const std::string& planId, const Json& dokument)
{
    // Earlier background saves first, so none of their results lands after this one's.
    warteAufSpeichern();
    std::optional<std::string> fehler;
    try {
        fehler = zugriff_.speichere(planId, dokument);
    } catch (const std::exception& e) {
        fehler = e.what();
    }
    if (merkeSpeicherErgebnis(planId, fehler)) benachrichtige();
}

bool PlanSpeicher::merkeSpeicherErgebnis(const std::string& planId, const std::optional<std::string>& fehler)
{
    const auto alt = std::find_if(speicherFehler_.begin(), speicherFehler_.end(),
                                  [&](const auto& f) { return f.first == planId; });
    if (!fehler) {
        if (alt == speicherFehler_.end()) return false;
        speicherFehler_.erase(alt);
        return true;
    }
    if (alt != speicherFehler_.end()) speicherFehler_.erase(alt);
    speicherFehler_.emplace_back(planId, *fehler);
    protokolliere("Plan konnte nicht gespeichert werden", *fehler);
    return true;
}

PlanPtr PlanSpeicher::fuegePlanHinzu(Json dokument)
{
    const std::string planId = zugriff_.neuePlanId();
    auto geteilt = std::make_shared<Json>(std::move(dokument));
    PlanPtr plan = oeffnePlanEintrag(planId, geteilt);

    warteAufSchreiber();
    std::optional<std::string> fehler;
    try {
        fehler = zugriff_.speichere(planId, *geteilt);
    } catch (const std::exception& e) {
        fehler = e.what();
    }
    if (fehler) {
        // Nothing unsaved stays behind (the plan is not added), so no failure is kept for the band;
        // the caller shows its own message.
        planSprachen_.erase(planId);
        protokolliere("Neuer Plan konnte nicht gespeichert werden", *fehler);
        benachrichtige();
        throw PlanDateiFehler(*fehler);
    }
    legeAb(planId, plan);
    benachrichtige();
    return plan;
}

PlanPtr PlanSpeicher::dupliziere(const std::string& planId, const std::optional<std::string>& zusatz)
{
    const PlanPtr quelle = aktuellerPlan(planId);
    if (!quelle) throw std::out_of_range("Unbekannter Plan: " + planId);
    Json kopie = kopieJson(quelle->dokument());
    kopie["name"] = quelle->planName() + " (" + (zusatz ? *zusatz : uebersetze("Kopie")) + ")";
    return fuegePlanHinzu(std::move(kopie));
}

void PlanSpeicher::loeschePlan(const std::string& planId)
{
    warteAufSchreiber();
    std::optional<std::string> fehler;
    try {
        fehler = zugriff_.loesche(planId);
    } catch (const std::exception& e) {
        fehler = e.what();
    }
    if (fehler) throw PlanDateiFehler(*fehler);
    vergissVerlauf(planId);
    std::erase_if(plaeneNachId_, [&](const auto& eintrag) { return eintrag.first == planId; });
    planSprachen_.erase(planId);
    unlesbar_.erase(planId);
    std::erase_if(speicherFehler_, [&](const auto& f) { return f.first == planId; });
    benachrichtige();
}

void PlanSpeicher::rueckgaengig(const std::string& planId)
{
    const auto stapel = rueckgaengigStapel_.find(planId);
    const PlanPtr aktuell = aktuellerPlan(planId);
    if (stapel == rueckgaengigStapel_.end() || stapel->second.empty() || !aktuell) return;
    vorAenderungInPlatz(); // the entry's migrations run on it in place
    PlanPtr frueher = oeffnePlanEintrag(planId, stapel->second.back());
    stapel->second.pop_back();
    wiederherstellenStapel_[planId].push_back(aktuell->geteiltesDokument());
    uebernehme(planId, std::move(frueher));
}

void PlanSpeicher::wiederherstellen(const std::string& planId)
{
    // No limit here: the two stacks together only grow through aktualisierePlan, which applies it.
    const auto stapel = wiederherstellenStapel_.find(planId);
    const PlanPtr aktuell = aktuellerPlan(planId);
    if (stapel == wiederherstellenStapel_.end() || stapel->second.empty() || !aktuell) return;
    vorAenderungInPlatz(); // the entry's migrations run on it in place
    PlanPtr spaeter = oeffnePlanEintrag(planId, stapel->second.back());
    stapel->second.pop_back();
    rueckgaengigStapel_[planId].push_back(aktuell->geteiltesDokument());
    uebernehme(planId, std::move(spaeter));
}

bool PlanSpeicher::kannRueckgaengig(const std::string& planId) const
{
    const auto it = rueckgaengigStapel_.find(planId);
    return it != rueckgaengigStapel_.end() && !it->second.empty();
}

bool PlanSpeicher::kannWiederherstellen(const std::string& planId) const
{
    const auto it = wiederherstellenStapel_.find(planId);
    return it != wiederherstellenStapel_.end() && !it->second.empty();
}

void PlanSpeicher::vergissVerlauf(const std::string& planId)
{
    rueckgaengigStapel_.erase(planId);
    wiederherstellenStapel_.erase(planId);
}

void PlanSpeicher::aktualisiereSprache()
{
    const Sprache sprache = aktuelleSprache();
    const auto eintraege = plaeneNachId_;
    for (const auto& [planId, plan] : eintraege) {
        const auto it = planSprachen_.find(planId);
        if (it == planSprachen_.end() || it->second != sprache) {
            vorAenderungInPlatz(); // the document is localised again in place
            try {
                legeAb(planId, oeffnePlanEintrag(planId, plan->geteiltesDokument()));
            } catch (const std::exception&) {
                legeAb(planId, unlesbarerPlan(planId, plan->geteiltesDokument()));
            }
        }
    }
}

std::vector<PlanPtr> PlanSpeicher::sichtbarePlaene()
{
    aktualisiereSprache();
    std::vector<std::pair<std::string, PlanPtr>> sortiert;
    sortiert.reserve(plaeneNachId_.size());
    for (const auto& [planId, plan] : plaeneNachId_) {
        // A hand-edited `name` that is no text must not take the whole list down: it sorts as the
        // plan's default name, and its card reports the broken document.
        const Json& dokument = plan->dokument();
        const auto name = dokument.find("name");
        const bool istText = name == dokument.end() || name->is_null() || name->is_string();
        sortiert.emplace_back(inKleinbuchstaben(istText ? plan->planName() : std::string("Plan")), plan);
    }
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PlanPtr> plaene;
    plaene.reserve(sortiert.size());
    for (auto& [schluessel, plan] : sortiert)
        plaene.push_back(std::move(plan));
    return plaene;
}

PlanPtr PlanSpeicher::planMitId(const std::string& planId)
{
    aktualisiereSprache();
    return aktuellerPlan(planId);
}

std::vector<std::pair<std::string, std::string>>
PlanSpeicher::ersetzePlaene(std::vector<std::pair<std::string, Json>> dokumente)
{
    warteAufSchreiber();
    plaeneNachId_.clear();
    planSprachen_.clear();
    unlesbar_.clear();
    // The migrations of one plan touch only its own document and read the templates and translations,
    // so the plans of a start are opened on several threads and put in place in their order.
    struct Geoeffnet
    {
        PlanPtr plan;
        std::shared_ptr<Json> dokument;
        std::string fehler;
    };
    std::vector<Geoeffnet> geoeffnet(dokumente.size());
    fuerJedenParallel(dokumente.size(), [&](std::size_t i) {
        auto& [planId, dokument] = dokumente[i];
        auto geteilt = std::make_shared<Json>(std::move(dokument));
        try {
            geoeffnet[i].plan = kwx::oeffnePlanEintrag(planId, geteilt, vorlagen_, nullptr);
        } catch (const std::exception& fehler) {
            geoeffnet[i] = {nullptr, geteilt, fehler.what()};
        }
    });
    std::vector<std::pair<std::string, std::string>> unlesbar;
    for (std::size_t i = 0; i < dokumente.size(); ++i) {
        const std::string& planId = dokumente[i].first;
        if (geoeffnet[i].plan) {
            planSprachen_[planId] = aktuelleSprache();
            unlesbar_.erase(planId);
            legeAb(planId, std::move(geoeffnet[i].plan));
        } else {
            legeAb(planId, unlesbarerPlan(planId, std::move(geoeffnet[i].dokument)));
            unlesbar.emplace_back(planId, geoeffnet[i].fehler);
        }
    }
    return unlesbar;
}

void PlanSpeicher::meldeGeladen()
{
    geladen_ = true;
    benachrichtige();
}

std::optional<std::string> PlanSpeicher::speicherFehler() const
{
    if (speicherFehler_.empty()) return std::nullopt;
    return speicherFehler_.back().second;
}

std::optional<std::string> PlanSpeicher::speicherFehlerVon(const std::string& planId) const
{
    for (const auto& [id, fehler] : speicherFehler_)
        if (id == planId) return fehler;
    return std::nullopt;
}

} // namespace kwx
