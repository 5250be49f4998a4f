/*
 * Checks a plan and shows the findings as a card, with the ones already ticked kept apart from the
 * open ones. HinweisListe::baue() runs the check, splits the findings by their keys and builds the
 * count chips, the open rows and, behind a switch, the ticked rows. A tick goes from the row's
 * button through a callback to setzePlausibilitaetGeprueft(); that handler does not call baue()
 * itself. The switch does rebuild the card, and its setting lives in a state object that can be
 * shared with the caller. The page puts an explanation above the card.
 */
#include "results/plausibilitaets_liste.h"

#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/plausibilitaet_markierung.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <set>
#include <vector>

namespace kwx {

namespace {

const QColor neutralHintergrund{0xF4, 0xF8, 0xFB};

QPushButton* textKnopf(const std::string& beschriftung, const QString& schluessel)
{
    auto* k = new QPushButton(QString::fromStdString(beschriftung));
    k->setObjectName(schluessel);
    k->setFlat(true);
    k->setCursor(Qt::PointingHandCursor);
    k->setFont(themaSchrift(13, QFont::DemiBold));
    // The colour goes in as the text of its name. HinweisZeile later searches for that same text
    // to turn the button grey, so the colour has to stay spelled as name() gives it.
    k->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 2px; background: "
                                    "transparent; text-align: left; }")
                         .arg(farbe::blau.name()));
    return k;
}

} // namespace

StufenDarstellung stufenDarstellung(Stufe stufe)
{
    switch (stufe) {
    case Stufe::kritisch:
        return {QColor(0xFD, 0xE7, 0xE5), QColor(0xB3, 0x26, 0x1E), Symbol::fehler, uebersetze("Kritisch")};
    case Stufe::pruefen:
        return {QColor(0xFF, 0xF1, 0xDB), QColor(0x7A, 0x4A, 0x00), Symbol::warnung, uebersetze("Prüfen")};
    // Leaves the switch for the final return, so a value outside the enum is shown as a plain note
    // too.
    case Stufe::hinweis:
        break;
    }
    return {QColor(0xDB, 0xEF, 0xF9), QColor(0x17, 0x40, 0x6D), Symbol::info, uebersetze("Hinweis")};
}

StufenChip::StufenChip(Stufe stufe, int hinweisAnzahl, QWidget* eltern) : QWidget(eltern)
{
    const StufenDarstellung d = stufenDarstellung(stufe);
    // The name contains the numeric value of the enum, so reordering Stufe changes the object
    // names.
    setObjectName(QStringLiteral("stufe_%1").arg(static_cast<int>(stufe)));
    setToolTip(QString::fromStdString(d.bezeichnung));
    auto* flaeche = new Flaeche(d.hintergrund, Qt::transparent, 10, this);
    auto* aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(flaeche);
    auto* l = new QHBoxLayout(flaeche);
    l->setContentsMargins(8, 3, 8, 3);
    l->setSpacing(4);
    l->addWidget(new SymbolAnzeige(d.symbol, d.vordergrund, 14));
    l->addWidget(seitenZeile(std::to_string(hinweisAnzahl), 12, QFont::DemiBold, d.vordergrund, "anzahl"));
}

// The row shows the state it was built with and does not change itself. `beiAenderung` must hold a
// function, because calling an empty std::function throws.
HinweisZeile::HinweisZeile(const Hinweis& befund, bool geprueft, std::function<void(bool)> beiAenderung,
                           QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QString::fromStdString("befund_" + befund.schluessel));
    const StufenDarstellung d = stufenDarstellung(befund.stufe);
    // A ticked finding loses its severity colour in text, background and icon, so that only open
    // ones stand out.
    const QColor vorne = geprueft ? farbe::grau : d.vordergrund;
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 8);
    auto* box = new Flaeche(geprueft ? neutralHintergrund : d.hintergrund, Qt::transparent, 10);
    aussen->addWidget(box);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(12, 10, 8, 10);
    l->setSpacing(10);
    l->addWidget(new SymbolAnzeige(geprueft ? Symbol::hakenKreis : d.symbol, vorne, 20), 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(seitenText(befund.titel, 14, QFont::DemiBold, vorne));
    texte->addWidget(seitenText(befund.text, 13, QFont::Normal, vorne));
    l->addLayout(texte, 1);
    auto* knopf = textKnopf(geprueft ? uebersetze("Häkchen entfernen") : uebersetze("Als geprüft markieren"),
                            QStringLiteral("haken_knopf"));
    knopf->setIcon(symbolIcon(geprueft ? Symbol::rueckgaengig : Symbol::haken, farbe::grau, 20));
    // Swaps the blue that textKnopf() wrote into the style sheet for grey and leaves the rest of
    // the style as it is.
    knopf->setStyleSheet(knopf->styleSheet().replace(farbe::blau.name(), farbe::grau.name()));
    l->addWidget(knopf, 0, Qt::AlignVCenter);
    // The button sends the opposite of the state at build time and keeps no state of its own.
    // Clicking an open row twice before it is replaced sends true both times, not true and then
    // false.
    QObject::connect(knopf, &QPushButton::clicked, this,
                     [beiAenderung = std::move(beiAenderung), geprueft] { beiAenderung(!geprueft); });
}

// The plan must not be null, since baue() dereferences it right away. A null state is replaced by
// a private one, and the switch setting is then lost with this widget.
HinweisListe::HinweisListe(const Kontext& kontext, PlanPtr plan, std::shared_ptr<HinweisListeZustand> zustand,
                           QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(16, 16, 16, 16), eltern), kontext_(kontext), plan_(std::move(plan)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<HinweisListeZustand>())
{
    setObjectName(QStringLiteral("plausibilitaet"));
    baue();
}

void HinweisListe::baue()
{
    // The old content may still be in use by pending events, so it is deleted from the event loop
    // and not here.
    if (inhalt_) inhalt_->deleteLater();
    inhalt_ = new QWidget;
    layout()->addWidget(inhalt_);
    auto* l = new QVBoxLayout(inhalt_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);

    // The check and the ticks are read afresh on each build. `offen` and `abgehakt` hold pointers
    // into this vector, so it must not change until the end of the method.
    const std::vector<Hinweis> befunde = pruefePlan(*plan_);
    const std::set<std::string> gepruefte = gepruefteHinweise(*plan_);
    std::vector<const Hinweis*> offen;
    std::vector<const Hinweis*> abgehakt;
    for (const Hinweis& h : befunde)
        (gepruefte.count(h.schluessel) ? abgehakt : offen).push_back(&h);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(0);
    kopf->addWidget(new SymbolAnzeige(Symbol::checkliste, farbe::dunkelblau, 20));
    kopf->addSpacing(8);
    auto* titel = seitenText(uebersetze("Plausibilitätsprüfung"), 15, QFont::DemiBold, farbe::dunkelblau);
    kopf->addWidget(titel, 1);
    kopf->addWidget(new HilfeKnopf(kontext_, uebersetze("Plausibilitätsprüfung"), {"info.94"}));
    // Chips count open findings only, and a severity without any gets no chip. One open critical
    // finding and two open notes give two chips, 1 and then 2.
    for (Stufe s : {Stufe::kritisch, Stufe::pruefen, Stufe::hinweis}) {
        int n = 0;
        for (const Hinweis* h : offen)
            n += h->stufe == s ? 1 : 0;
        if (n > 0) {
            kopf->addSpacing(6);
            kopf->addWidget(new StufenChip(s, n));
        }
    }
    l->addLayout(kopf);

    // An empty open list has two causes with different texts: the check found nothing, or
    // everything it found is ticked.
    if (offen.empty())
        l->addWidget(new HinweisBox(befunde.empty() ? uebersetze("Keine Auffälligkeiten gefunden.")
                                                    : uebersetze("Alle Hinweise sind als geprüft markiert."),
                                    false));

    QPointer<HinweisListe> selbst(this);
    auto setze = [this](const Hinweis& h) {
        // The handler outlives this method and its local findings, so it takes copies of the
        // context, the plan pointer and the finding. Holding `h` by reference would leave it
        // dangling.
        return [kontext = kontext_, plan = plan_, h](bool neu) {
            setzePlausibilitaetGeprueft(kontext, *plan, h, neu);
        };
    };
    for (const Hinweis* h : offen)
        l->addWidget(new HinweisZeile(*h, false, setze(*h)));

    // The switch appears only when something is ticked. Its label says what a click will do: hide
    // the rows while they are shown, otherwise show them, with a separate text for exactly one
    // since the plural form would be wrong.
    if (!abgehakt.empty()) {
        auto* schalter = textKnopf(
            zustand_->zeigeGepruefte ? uebersetze("Geprüfte Hinweise ausblenden")
            : abgehakt.size() == 1   ? uebersetze("1 geprüften Hinweis anzeigen")
                                     : uebersetze("{0} geprüfte Hinweise anzeigen",
                                                  std::vector<std::string>{std::to_string(abgehakt.size())}),
            QStringLiteral("gepruefte_umschalten"));
        l->addWidget(schalter, 0, Qt::AlignLeft);
        QObject::connect(schalter, &QPushButton::clicked, this, [selbst] {
            if (!selbst) return;
            // The setting changes at once and the rebuild follows from the event loop. The list
            // may be gone by then, which is why the pointer is checked again inside the timer.
            selbst->zustand_->zeigeGepruefte = !selbst->zustand_->zeigeGepruefte;
            // The button itself is rebuilt: leave its click handler first.
            QTimer::singleShot(0, selbst, [selbst] {
                if (selbst) selbst->baue();
            });
        });
        // Ticked rows are built only while they are shown, and they go below the switch, so it
        // keeps its place when they appear.
        if (zustand_->zeigeGepruefte)
            for (const Hinweis* h : abgehakt)
                l->addWidget(new HinweisZeile(*h, true, setze(*h)));
    }
    l->addWidget(seitenText(
        uebersetze("Die Hinweise sind keine Fehlermeldungen und ändern keine Werte. Ein Häkchen gilt, "
                   "solange die geprüften Zahlen gleich bleiben."),
        12, QFont::Normal, farbe::grau));
}

PlausibilitaetsSeite::PlausibilitaetsSeite(const Kontext& kontext, PlanPtr plan,
                                           std::shared_ptr<HinweisListeZustand> zustand, QWidget* eltern)
    : QWidget(eltern)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // A widget has only one object name and the card already uses its own, so this wrapper carries
    // the name of the place on the page.
    auto* liste = new QWidget;
    liste->setObjectName(QStringLiteral("plausibilitaet_seite"));
    auto* ll = new QVBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new HinweisListe(kontext, std::move(plan), std::move(zustand)));
    l->addWidget(new SeitenInhalt(
        {seitenText(
             uebersetze(
                 "Die App prüft deinen Plan automatisch auf auffällige Stellen: Lücken in der Liquidität, "
                 "ungewöhnliche Sprünge, fehlende Angaben und Kennzahlen außerhalb üblicher Bereiche. Hake "
                 "geprüfte Hinweise ab; sie erscheinen wieder, sobald sich die betroffenen Zahlen ändern."),
             13, QFont::Normal, farbe::grau),
         liste}));
}

} // namespace kwx
