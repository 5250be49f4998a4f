#include "reports/export_seite.h"

#include "calc/kapitalbedarf.h"
#include "calc/rechenergebnis.h"
#include "core/diagnose.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/symbole.h"
#include "core/uebersetzung.h"
#include "input/plan_erlaeuterung.h"
#include "reports/pdf_vorschau.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/schalter_zeile.h"
#include "shell/bausteine/segment_auswahl.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/hilfe/hilfe.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>
#include <map>

namespace kwx {

namespace {

std::map<ExportKarte, ExportKartenBauer>& kartenBauer()
{
    static std::map<ExportKarte, ExportKartenBauer> bauer;
    return bauer;
}

QLabel* text(const std::string& inhalt, int groesse, QFont::Weight gewicht, const QColor& farbe)
{
    QLabel* l = themaLabel(inhalt, groesse, gewicht, farbe);
    l->setWordWrap(true);
    return l;
}

QWidget* abstand(int hoehe)
{
    auto* w = new QWidget;
    w->setFixedHeight(hoehe);
    return w;
}

// A stand-in card until the workbook's subsystem registers its own.
QWidget* platzhalterKarte(const Kontext& kontext, const std::string& titel, const std::string& hilfe)
{
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);
    spalte->addWidget(exportUeberschrift(kontext, titel, hilfe));
    QLabel* hinweis = exportHinweis(uebersetze("Noch nicht verfügbar"));
    hinweis->setObjectName(QStringLiteral("export_karte_nicht_verfuegbar"));
    spalte->addWidget(hinweis);
    return new Karte(inhalt);
}

bool hatErlaeuterung(const Plan& plan)
{
    return !planErlaeuterung(plan.dokument()).empty();
}

bool mitCent(const Plan& plan)
{
    const Json& d = plan.dokument();
    const auto it = d.find("excelOhneCent");
    return !(it != d.end() && it->is_boolean() && it->get<bool>());
}

} // namespace

bool istBerichtAbschnittGewaehlt(const ExportSeiteZustand& z, const Plan& plan)
{
    if (z.deckblatt || z.grafiken || z.guv || z.liquiditaet || z.darlehen || z.kennzahlen || z.szenarien ||
        z.eingabenImDetail || z.kapitalbedarf || z.persoenlicheKosten || z.tragfaehigkeit)
        return true;
    return z.erlaeuterungen && hatErlaeuterung(plan);
}

BerichtOptionen berichtOptionenAusAuswahl(const ExportSeiteZustand& z, const Plan& plan)
{
    BerichtOptionen o;
    o.deckblatt = z.deckblatt;
    o.grafiken = z.grafiken;
    o.guv = z.guv;
    o.liquiditaet = z.liquiditaet;
    o.darlehen = z.darlehen;
    o.eingabenImDetail = z.eingabenImDetail;
    o.monate = z.monate;
    o.szenarien = z.szenarien;
    o.kennzahlen = z.kennzahlen;
    o.kapitalbedarf = z.kapitalbedarf;
    o.tragfaehigkeit = z.tragfaehigkeit && beziehtPrivatesEin(plan);
    o.persoenlicheKosten = z.persoenlicheKosten && !plan.modell().kapitalgesellschaft;
    o.erlaeuterungen = z.erlaeuterungen;
    o.deckblattKompakt = z.deckblattKompakt;
    return o;
}

BerichtOptionen optionenFachkundigeStelle(bool deckblattKompakt, bool erlaeuterungen)
{
    BerichtOptionen o;
    o.deckblatt = true;
    o.guv = true;
    o.liquiditaet = true;
    o.kapitalbedarf = true;
    o.tragfaehigkeit = true;
    o.persoenlicheKosten = true;
    o.erlaeuterungen = erlaeuterungen;
    o.jahre = 3;
    o.titel = uebersetze("Finanzplan für die fachkundige Stelle");
    o.deckblattKompakt = deckblattKompakt;
    return o;
}

bool hatDarlehen(const Plan& plan)
{
    for (double wert : reihe(plan.ergebnis(), "kreditAuszahlung"))
        if (wert != 0) return true;
    return false;
}

void schalteBetraegeMitCent(const Kontext& kontext, const Plan& plan, bool an)
{
    bearbeitePlan(plan, kontext, [an](Json& dokument) {
        if (an)
            dokument.erase("excelOhneCent");
        else
            dokument["excelOhneCent"] = true;
    });
}

void setzeExportKarte(ExportKarte karte, ExportKartenBauer bauer)
{
    kartenBauer()[karte] = std::move(bauer);
}

QWidget* baueExportKarte(ExportKarte karte, const Kontext& kontext, const PlanPtr& plan)
{
    const auto it = kartenBauer().find(karte);
    if (it != kartenBauer().end() && it->second) return it->second(kontext, plan);
    switch (karte) {
    case ExportKarte::excel:
        return platzhalterKarte(kontext, uebersetze("Excel"), "info.105");
    case ExportKarte::ausfuellhilfe:
        return platzhalterKarte(kontext, uebersetze("Excel-Ausfüll-Hilfe"), "info.115");
    case ExportKarte::pruefmappe:
        break;
    }
    // The check card is German in every language.
    return platzhalterKarte(kontext, "Prüfung", "");
}

QWidget* exportUeberschrift(const Kontext& kontext, const std::string& inhalt,
                            const std::string& hilfeSchluessel)
{
    auto* zeile = new QWidget;
    auto* l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(text(inhalt, 16, QFont::DemiBold, farbe::dunkelblau), 1);
    if (!hilfeSchluessel.empty()) l->addWidget(new HilfeKnopf(kontext, inhalt, {hilfeSchluessel}));
    return zeile;
}

QLabel* exportHinweis(const std::string& inhalt)
{
    return text(inhalt, 12, QFont::Normal, farbe::grau);
}

ExportSeite::ExportSeite(const Kontext& kontext, PlanPtr plan, SeitenZustandPtr zustand, QWidget* eltern)
    : QWidget(eltern), kontext_(kontext), plan_(std::move(plan)),
      zustand_(zustand ? std::move(zustand) : std::make_shared<SeitenZustand>())
{
    setObjectName(QStringLiteral("export_seite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    baueExportSeite();
}

void ExportSeite::pdfErstellenAktion()
{
    oeffnePdfVorschau(kontext_, plan_, berichtOptionenAusAuswahl(zustand(), *plan_));
}

void ExportSeite::fachkundigeStelleAktion()
{
    const ExportSeiteZustand& z = zustand();
    oeffnePdfVorschau(kontext_, plan_, optionenFachkundigeStelle(z.deckblattKompakt, z.erlaeuterungen),
                      uebersetze("Fachkundige Stelle"));
}

void ExportSeite::baueExportSeite()
{
    const int scroll = inhalt_ ? inhalt_->verticalScrollBar()->value() : 0;
    const Plan& plan = *plan_;
    ExportSeiteZustand& z = zustand();
    const bool kapitalgesellschaft = plan.modell().kapitalgesellschaft;
    const bool privat = beziehtPrivatesEin(plan);
    const bool erlaeuterung = hatErlaeuterung(plan);
    std::vector<QWidget*> teile;

    // 1. the page's heading, grey
    auto* kopf = new QWidget;
    auto* kl = new QHBoxLayout(kopf);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(
        text(uebersetze("PDF für Bank oder Förderstelle im KWX-Design."), 14, QFont::Normal, farbe::grau), 1);
    kl->addWidget(
        new HilfeKnopf(kontext_, uebersetze("PDF für Bank oder Förderstelle im KWX-Design."), {"info.102"}));
    teile.push_back(kopf);

    // 2. the report switches
    auto* liste = new QWidget;
    auto* ll = new QVBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    auto schalter = [&](const char* schluessel, const std::string& titel, bool ExportSeiteZustand::*feld,
                        bool gesperrt, const std::string& untertitel) {
        auto* zeile = new SchalterZeile(titel, untertitel, (z.*feld) && !gesperrt, [this, feld](bool an) {
            zustand().*feld = an;
            baueExportSeite();
        });
        zeile->setObjectName(QString::fromLatin1(schluessel));
        zeile->setEnabled(!gesperrt);
        if (gesperrt) {
            // Dimmed, so a row that ignores taps looks so.
            auto* blass = new QGraphicsOpacityEffect(zeile);
            blass->setOpacity(0.5);
            zeile->setGraphicsEffect(blass);
        }
        ll->addWidget(zeile);
    };
    using Z = ExportSeiteZustand;
    schalter("abschnitt_deckblatt", uebersetze("Deckblatt mit Eckdaten"), &Z::deckblatt, false, "");
    schalter("abschnitt_deckblattKompakt", uebersetze("Deckblatt mit GuV und Liquidität kompakt"),
             &Z::deckblattKompakt, !z.deckblatt, "");
    schalter("abschnitt_erlaeuterungen", uebersetze("Erläuterungen zum Finanzplan"), &Z::erlaeuterungen,
             !erlaeuterung,
             erlaeuterung ? "" : uebersetze("Noch kein Text erfasst (unter Erlöse oder Wareneinsatz)"));
    schalter("abschnitt_grafiken", uebersetze("Grafiken (Break-even, Jahresvergleich, Kostenstruktur)"),
             &Z::grafiken, false, "");
    schalter("abschnitt_guv", uebersetze("Gewinn- und Verlustrechnung"), &Z::guv, false, "");
    schalter("abschnitt_liquiditaet", uebersetze("Liquiditätsplan"), &Z::liquiditaet, false, "");
    schalter("abschnitt_darlehen", uebersetze("Darlehen"), &Z::darlehen, false,
             hatDarlehen(plan) ? "" : uebersetze("Der Plan enthält keine Darlehen"));
    schalter("abschnitt_kennzahlen", uebersetze("Kennzahlen (EBIT, Umsatzrentabilität, Break-even, DSCR)"),
             &Z::kennzahlen, false, "");
    schalter("abschnitt_kapitalbedarf", uebersetze("Kapitalbedarf"), &Z::kapitalbedarf, false, "");
    if (!kapitalgesellschaft) {
        schalter("abschnitt_persoenlicheKosten", uebersetze("Persönliche Kosten"), &Z::persoenlicheKosten,
                 false, "");
        schalter("abschnitt_tragfaehigkeit", uebersetze("Tragfähigkeit (Lebensunterhalt)"),
                 &Z::tragfaehigkeit, !privat,
                 privat ? "" : uebersetze("Nur wenn die persönlichen Kosten übernommen werden"));
    }
    schalter("abschnitt_szenarien", uebersetze("Planungsszenarien (Worst Case, Base Case, Best Case)"),
             &Z::szenarien, false, "");
    schalter("abschnitt_eingabenImDetail", uebersetze("Alle Eingaben im Detail"), &Z::eingabenImDetail, false,
             "");
    auto* listenKarte = new Karte(liste, nullptr, QMargins(16, 4, 16, 4));
    listenKarte->setObjectName(QStringLiteral("export_abschnitte"));
    teile.push_back(listenKarte);

    // 3.-4. the display of the year tables
    teile.push_back(exportUeberschrift(kontext_, uebersetze("Darstellung"), "info.103"));
    auto* darstellung = new SegmentAuswahl({uebersetze("Jahre"), uebersetze("Monate")}, z.monate ? 1 : 0,
                                           [this](int gewaehlt) {
                                               zustand().monate = gewaehlt == 1;
                                               baueExportSeite();
                                           });
    darstellung->setObjectName(QStringLiteral("export_darstellung"));
    teile.push_back(darstellung);

    // 5. cents, stored in the plan
    const PlanPtr planZeiger = plan_;
    auto* cent =
        new SchalterZeile(uebersetze("Beträge mit Cent"), uebersetze("Gilt für PDF und Excel"), mitCent(plan),
                          [this, planZeiger](bool an) { schalteBetraegeMitCent(kontext_, *planZeiger, an); });
    cent->setObjectName(QStringLiteral("excel_cent"));
    teile.push_back(new Karte(cent, nullptr, QMargins(16, 4, 16, 4)));

    // 6. the full report
    QPushButton* erstellen = gefuellterKnopf(QString::fromStdString(uebersetze("PDF erstellen")));
    erstellen->setObjectName(QStringLiteral("pdf_erstellen"));
    setzeKnopfSymbol(erstellen, Symbol::pdf, Qt::white);
    erstellen->setEnabled(istBerichtAbschnittGewaehlt(z, plan));
    connect(erstellen, &QPushButton::clicked, this, [this] { pdfErstellenAktion(); });
    teile.push_back(erstellen);

    // 7. the compact report of the start-up grant, for sole traders and partnerships
    if (!kapitalgesellschaft) {
        teile.push_back(abstand(8));
        teile.push_back(exportUeberschrift(kontext_, uebersetze("Gründungszuschuss"), "info.104"));
        QPushButton* fachkundig =
            umrandeterKnopf(QString::fromStdString(uebersetze("PDF für die fachkundige Stelle")));
        fachkundig->setObjectName(QStringLiteral("pdf_fachkundige_stelle"));
        setzeKnopfSymbol(fachkundig, Symbol::pdf, farbe::blau);
        fachkundig->setEnabled(privat);
        connect(fachkundig, &QPushButton::clicked, this, [this] { fachkundigeStelleAktion(); });
        teile.push_back(fachkundig);
        QLabel* hinweis = exportHinweis(
            privat ? uebersetze("Kompakt: Deckblatt, 3 Jahre Rentabilität und Liquidität, Kapitalbedarf, "
                                "persönliche Kosten und Tragfähigkeit.")
                   : uebersetze("Dafür die persönlichen Kosten in die Liquiditätsplanung übernehmen (Seite "
                                "„Persönliche Kosten“)."));
        hinweis->setObjectName(QStringLiteral("fachkundige_stelle_hinweis"));
        teile.push_back(hinweis);
    }

    // 8.-9.
    teile.push_back(exportHinweis(uebersetze("Das PDF entsteht nur auf diesem Gerät. In der Vorschau lässt "
                                             "es sich teilen, drucken oder speichern.")));
    teile.push_back(abstand(8));

    // 10. the workbook cards
    std::vector<ExportKarte> karten = {ExportKarte::excel, ExportKarte::ausfuellhilfe};
    if (pruefmodusAn()) karten.push_back(ExportKarte::pruefmappe);
    for (ExportKarte karte : karten)
        teile.push_back(baueExportKarte(karte, kontext_, plan_));

    tauscheSeitenInhalt(layout(), inhalt_, new SeitenInhalt(teile));
    inhalt_->show(); // at once, not after the next event round, so the page never shows empty
    inhalt_->verticalScrollBar()->setValue(scroll);
}

} // namespace kwx
