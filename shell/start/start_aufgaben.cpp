/*
 * Holds back start-up work until the home page has been painted, then restores the last opened
 * plan, reports an unexpected end and asks for consent to the terms. planeStartAufgaben collects
 * the tasks that apply, and nachErstemBild starts them from the event loop after the first paint.
 * The restore reads its mark from the settings and hands it to a helper object, which continues
 * when the plan store has loaded or a deadline has passed, whichever comes first. One process-wide
 * flag keeps the restore from being scheduled twice in a run.
 */
#include "shell/start/start_aufgaben.h"

#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/plan_speicher.h"
#include "core/qt/bereiche.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/bildschirm_element.h"
#include "core/qt/diagnose_seite.h"
#include "core/sprach_zustand.h"
#include "shell/hilfe/info_texte.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/start/zustimmung.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace kwx {

namespace {

bool& gelaufen()
{
    static bool wert = false;
    return wert;
}

// Waits for the first paint of its element; the task runs once control is back in the event loop,
// so the frame is on screen by then.
class ErstesBild : public QObject
{
  public:
    ErstesBild(QWidget* element, std::function<void()> aufgabe)
        : QObject(element), aufgabe_(std::move(aufgabe))
    {
        element->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        // deleteLater leaves this object alive for a while, and the task has already been moved
        // out, so the flag rules out a second start.
        if (ereignis->type() == QEvent::Paint && !ausgeloest_) {
            ausgeloest_ = true;
            objekt->removeEventFilter(this);
            // The receiver is the painted element, not this filter: the filter is about to be
            // deleted, and the task is dropped if the element goes first.
            QTimer::singleShot(0, objekt, std::move(aufgabe_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> aufgabe_;
    bool ausgeloest_ = false;
};

// The restore of one run: lives on the home page, so it goes with it.
class Wiederherstellung : public QObject
{
  public:
    Wiederherstellung(BildschirmElement* startSeite, std::optional<ZuletztGeoeffnet> marke)
        : QObject(startSeite), startSeite_(startSeite), kontext_(startSeite->kontext()),
          marke_(std::move(marke))
    {
    }

    void beginne(std::chrono::milliseconds wartezeit)
    {
        // Without a mark, or with a loaded store, there is nothing to wait for. Otherwise the
        // listener and the timer below both lead to fahreFort.
        PlanSpeicher& speicher = planSpeicherVon(kontext_);
        if (!marke_ || speicher.geladen()) return fahreFort();
        bereich_ = kontext_.planSpeicherBereich;
        nummer_ = bereich_->hoere(this, [this] {
            // Go on after the notification is done, not inside the store's operation.
            if (kontext_.planSpeicherBereich && kontext_.planSpeicherBereich->speicher().geladen())
                QTimer::singleShot(0, this, [this] { fahreFort(); });
        });
        QTimer::singleShot(wartezeit, this, [this] { fahreFort(); });
    }

  private:
    void fahreFort()
    {
        // Several queued calls and the deadline can arrive before the deferred deletion; only the
        // first one counts.
        if (fertig_) return;
        fertig_ = true;
        if (bereich_) bereich_->hoereAuf(nummer_);
        deleteLater();
        if (!startSeite_ || !kontext_.planSpeicherBereich) return;
        PlanSpeicher& speicher = kontext_.planSpeicherBereich->speicher();
        if (!marke_) {
            protokolliere("Wiederherstellung: keine Marke „zuletzt geöffnet“ gefunden");
            return;
        }
        const bool vorhanden = speicher.planMitId(marke_->planId) != nullptr;
        const std::string seite = marke_->seite ? std::string(planSeitenName(*marke_->seite)) : "-";
        protokolliere("Wiederherstellung: Marke gefunden (Seite " + seite + "), Plan " +
                      (vorhanden ? "wird geöffnet" : "nicht gefunden"));
        if (!vorhanden) return;
        // Called directly because the marked page has to be passed on, which oeffnePlan cannot do.
        // An opener set with setzePlanOeffner is therefore not used here.
        oeffnePlanAnsicht(kontext_, marke_->planId, marke_->seite);
    }

    QPointer<BildschirmElement> startSeite_;
    Kontext kontext_;
    std::optional<ZuletztGeoeffnet> marke_;
    QPointer<PlanSpeicherBereich> bereich_;
    int nummer_ = -1;
    bool fertig_ = false;
};

} // namespace

std::optional<ZuletztGeoeffnet> leseZuletztGeoeffnet(DateiAblage& ablage)
{
    try {
        const std::optional<std::string> wert = leseEinstellung(ablage, einstellung::zuletztGeoeffnet);
        if (!wert || wert->empty()) return std::nullopt;
        ZuletztGeoeffnet marke;
        const std::size_t trenner = wert->find('|');
        marke.planId = wert->substr(0, trenner);
        if (trenner != std::string::npos) {
            // For "abc|x|y" the separators are at 3 and 5, so the id is "abc" and the page name is
            // substr(4, 1) = "x". Text after a second separator is ignored, and "abc" alone gives
            // a mark without a page.
            const std::size_t ende = wert->find('|', trenner + 1);
            marke.seite = planSeiteAusName(
                wert->substr(trenner + 1, ende == std::string::npos ? ende : ende - trenner - 1));
        }
        return marke;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void nachErstemBild(QWidget* element, std::function<void()> aufgabe)
{
    if (!element || !aufgabe) return;
    new ErstesBild(element, std::move(aufgabe));
}

bool startAufgabenGelaufen()
{
    return gelaufen();
}

void setzeStartAufgabenZurueck()
{
    gelaufen() = false;
}

void planeStartAufgaben(BildschirmElement* startSeite)
{
    if (!startSeite) return;
    std::vector<std::function<void(BildschirmElement*)>> aufgaben;
    if (!gelaufen()) {
        // Set when the restore is scheduled, not when it runs, so home pages created later in the
        // run skip it.
        gelaufen() = true;
        aufgaben.emplace_back([](BildschirmElement* seite) { stelleLetztenPlanWiederHer(seite); });
    }
    if (pruefmodusAn() && unerwartetBeendet())
        aufgaben.emplace_back([](BildschirmElement* seite) { zeigeAbsturzHinweis(seite->kontext()); });
    if (!bedingungenAkzeptiert())
        aufgaben.emplace_back(
            [](BildschirmElement* seite) { pruefeNutzungsbedingungen(seite->kontext(), seite); });
    if (aufgaben.empty()) return;
    QPointer<BildschirmElement> seite(startSeite);
    // Each task runs up to its first wait (the restore for the store, the consent for the dialog),
    // then the next one starts.
    nachErstemBild(startSeite, [seite, aufgaben = std::move(aufgaben)] {
        // A task can bring the page down, so the page is checked again before each one.
        for (const auto& aufgabe : aufgaben)
            if (seite) aufgabe(seite);
    });
}

void stelleLetztenPlanWiederHer(BildschirmElement* startSeite, std::chrono::milliseconds wartezeit)
{
    if (!startSeite || !startSeite->kontext().sprachBereich) return;
    DateiAblage& ablage = startSeite->kontext().sprachBereich->zustand().ablage();
    auto* ablauf = new Wiederherstellung(startSeite, leseZuletztGeoeffnet(ablage));
    ablauf->beginne(wartezeit);
}

} // namespace kwx
