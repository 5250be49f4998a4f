#pragma once

#include "core/dokument_entsorgung.h"
#include "core/json.h"
#include "core/kopie_vorbereitung.h"
#include "core/plan.h"
#include "core/plan_schreiber.h"
#include "core/sprache.h"
#include "core/zuhoerer_liste.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwx {

class DateiAblage;

// A plan file that could not be written or deleted where the caller must know (a new plan, a
// delete); the message is the file system's failure.
class PlanDateiFehler : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// How the store reaches the plan files and the diagnosis log. The application wires it to the
// file storage; tests hand in their own functions to inject failures.
struct PlanDateiZugriff
{
    // Writes the plan file; the failure as text, none on success.
    std::function<std::optional<std::string>(const std::string& planId, const Json& dokument)> speichere;
    // Deletes the plan file (a missing file counts as deleted); the failure as text, none on success.
    std::function<std::optional<std::string>(const std::string& planId)> loesche;
    std::function<std::string()> neuePlanId;
    // Diagnosis log line (message, detail); may be empty.
    std::function<void(std::string_view meldung, std::string_view detail)> protokolliere;
};

// The one owner of all plans while the program runs: one `Plan` per plan id, an undo and a redo
// history per plan, and the template documents. Every change replaces the plan's `Plan` object,
// notifies the listeners and saves the plan file. UI thread only; listeners are called
// synchronously from the operation that changed something.
class PlanSpeicher
{
  public:
    using Zuhoerer = ZuhoererListe::Zuhoerer;
    using Bearbeitung = std::function<void(Json& dokument)>;

    // Most undo entries kept per plan.
    static constexpr std::size_t maxRueckgaengig = 30;

    explicit PlanSpeicher(PlanDateiZugriff zugriff);
    // All file access through `ablage`, which must outlive the store.
    explicit PlanSpeicher(DateiAblage& ablage);

    // Writes the saves still waiting in the background first.
    ~PlanSpeicher();
    PlanSpeicher(const PlanSpeicher&) = delete;
    PlanSpeicher& operator=(const PlanSpeicher&) = delete;

    // From now on the file of a change, undo or redo is written on a thread of its own (PlanSchreiber),
    // so the change returns with its new plan before encoding and syncing the file; its failure shows
    // in speicherFehler once nimmSpeicherErgebnisse has taken it. `fertig` is called on that thread
    // after every save and must make the UI thread call nimmSpeicherErgebnisse. Only for a store whose
    // file access tolerates that thread beside the UI thread's own calls (the file storage does);
    // without a thread to spare, saves stay where they were.
    void speichereImHintergrund(std::function<void()> fertig);
    // Takes the finished background saves: a failure is kept and logged as any failed save, a success
    // clears the plan's failure, and the listeners are told when that changed anything.
    void nimmSpeicherErgebnisse();
    // Returns once every background save is written, and takes their results.
    void warteAufSpeichern();

    // The number identifies the listener for entferneZuhoerer.
    int fuegeZuhoererHinzu(Zuhoerer zuhoerer);
    void entferneZuhoerer(int nummer);

    // The only way to change a stored plan: `bearbeite` edits a deep copy of the document. A copy
    // whose compact JSON text differs from the current one pushes the current document onto the undo
    // stack (the oldest of more than 30 entries goes) and drops the redo stack. Either way the plan
    // gets a new `Plan` object, the listeners are told and the file is saved. Throws std::out_of_range
    // for an unknown id; an edit or migration that throws passes through and changes nothing. A
    // failed save does not throw: it shows in speicherFehler.
    PlanPtr aktualisierePlan(const std::string& planId, const Bearbeitung& bearbeite);
    // Replaces the plan's document (adding the plan when new) without touching the history,
    // notifies and saves. The document's migrations run on it in place.
    PlanPtr setzePlan(const std::string& planId, Json dokument);
    // Saves the plan file. Never throws: a failure is kept for that plan and logged, and the
    // listeners are told; a success clears that plan's failure.
    void speicherePlan(const std::string& planId, const Json& dokument);
    // Adds a new plan under a new id once its file is written; throws PlanDateiFehler (and adds
    // nothing) when the file cannot be written. The document passes into the store.
    PlanPtr fuegePlanHinzu(Json dokument);
    // Adds a copy under a new id, named "<name> (<zusatz>)", by default with the translation of
    // "Kopie". Throws std::out_of_range for an unknown id, PlanDateiFehler as fuegePlanHinzu.
    PlanPtr dupliziere(const std::string& planId, const std::optional<std::string>& zusatz = std::nullopt);
    // Deletes the plan's file, history and entry, then notifies. A failed delete throws
    // PlanDateiFehler and keeps the plan.
    void loeschePlan(const std::string& planId);

    // Undo and redo one change; each writes the plan file. Nothing happens (and nobody is told)
    // without an entry to move.
    void rueckgaengig(const std::string& planId);
    void wiederherstellen(const std::string& planId);
    bool kannRueckgaengig(const std::string& planId) const;
    bool kannWiederherstellen(const std::string& planId) const;
    // Drops both stacks of the plan; no notification.
    void vergissVerlauf(const std::string& planId);

    // The plans of the home page's list, sorted by lower-cased name in character-code order.
    std::vector<PlanPtr> sichtbarePlaene();
    // The plan of that id (rebuilt first when built under another UI language), or null.
    PlanPtr planMitId(const std::string& planId);
    // Rebuilds every plan whose `Plan` was built under another UI language than the current one;
    // histories stay and nothing is saved.
    void aktualisiereSprache();
    // Brings the document up to date in place and builds its `Plan`, recording the current UI
    // language for the plan. Does not store or save the plan.
    PlanPtr oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument);
    // The same for a document edited from `vorher`, a plan of this store that opened without fault;
    // `aenderung`, when given, is where the two differ (see kwx::oeffnePlanEintrag).
    PlanPtr oeffnePlanEintrag(const std::string& planId, std::shared_ptr<Json> dokument, const Json* vorher,
                              JsonAenderung* aenderung = nullptr);

    // Start-up load: replaces every stored plan by the given documents, in their order. A document
    // whose migration fails is kept as it is, as a plan that cannot be read (its card says so and
    // offers saving it as a file and deleting it); their ids and failures are returned.
    std::vector<std::pair<std::string, std::string>>
    ersetzePlaene(std::vector<std::pair<std::string, Json>> dokumente);
    // Marks the start-up load as done and notifies.
    void meldeGeladen();
    bool geladen() const { return geladen_; }

    // The template documents: the template, then the sample plan.
    std::vector<Json>& vorlagen() { return vorlagen_; }
    const std::vector<Json>& vorlagen() const { return vorlagen_; }

    // The newest save failure among the plans whose latest change is not on disk; none when every
    // plan is saved. Kept per plan, so one plan's successful save never hides another's failure.
    std::optional<std::string> speicherFehler() const;
    // The save failure of that plan, none when its latest document was written.
    std::optional<std::string> speicherFehlerVon(const std::string& planId) const;

  private:
    using Stapel = std::deque<std::shared_ptr<Json>>;

    PlanDateiZugriff zugriff_;
    std::vector<std::pair<std::string, PlanPtr>> plaeneNachId_;
    bool geladen_ = false;
    std::vector<Json> vorlagen_;
    std::map<std::string, Sprache> planSprachen_;
    // Plans kept as they are because their migration failed.
    std::set<std::string> unlesbar_;
    // Plan id and failure of each plan whose latest save failed, oldest failure first.
    std::vector<std::pair<std::string, std::string>> speicherFehler_;
    std::map<std::string, Stapel> rueckgaengigStapel_;
    std::map<std::string, Stapel> wiederherstellenStapel_;
    ZuhoererListe zuhoerer_;
    // A document that left an undo history, kept to copy the next edit into: the copy then reuses
    // its storage, and neither the copy nor the dropped document costs the edit allocating or freeing.
    std::shared_ptr<Json> reserve_;
    // Copies the plan edited last into that document while the screen waits for the next input.
    KopieVorbereitung vorbereitung_;
    // Writes the plan files of changes when speichereImHintergrund turned it on.
    std::unique_ptr<PlanSchreiber> schreiber_;
    // Last member: frees dropped histories off the edit path and is destroyed first.
    DokumentEntsorgung entsorgung_;

    PlanPtr aktuellerPlan(const std::string& planId) const;
    // A plan whose migration failed, kept with its document as it is so that it shows as unreadable.
    PlanPtr unlesbarerPlan(const std::string& planId, std::shared_ptr<Json> dokument);
    void legeAb(const std::string& planId, PlanPtr plan);
    PlanPtr uebernehme(const std::string& planId, PlanPtr plan);
    void benachrichtige();
    // Keeps or clears the plan's save failure (logging a failure); true when the listeners must hear.
    bool merkeSpeicherErgebnis(const std::string& planId, const std::optional<std::string>& fehler);
    // Logs and keeps the writer's finished results; true when the listeners must hear.
    bool nimmErgebnisseAuf();
    // Before the UI thread touches the plan files itself: returns once the writer is idle.
    void warteAufSchreiber();
    // Before a document of the store changes in place: it may be queued for writing or the source of
    // the prepared copy, which no longer counts as one.
    void vorAenderungInPlatz();
    void protokolliere(std::string_view meldung, std::string_view detail) const;
};

} // namespace kwx
