#include "shell/neuer_plan_dialog.h"

#include "core/formatierung.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "core/utf8.h"
#include "shell/abschnitts_titel.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/karte.h"
#include "shell/rad_nur_mit_fokus.h"
#include "shell/seiten_inhalt.h"
#include "shell/symbole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

QLabel* beschriftung(const std::string& text, int groesse, const QColor& farbe, QWidget* eltern = nullptr)
{
    auto* label = new QLabel(q(text), eltern);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(themaSchrift(groesse));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, farbe);
    label->setPalette(p);
    return label;
}

// A drop-down with its label above it.
QWidget* mitBeschriftung(const std::string& text, QWidget* feld)
{
    auto* block = new QWidget;
    auto* spalte = new QVBoxLayout(block);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(beschriftung(text, 12, farbe::grau));
    spalte->addWidget(feld);
    return block;
}

QComboBox* auswahl(const char* schluessel)
{
    auto* box = mitRadNurMitFokus(new QComboBox);
    box->setObjectName(QString::fromLatin1(schluessel));
    box->setMinimumHeight(40);
    box->setMaxVisibleItems(12); // all months and durations without scrolling
    return box;
}

void waehleWert(QComboBox* box, int wert)
{
    const int i = box->findData(wert);
    if (i >= 0) box->setCurrentIndex(i);
}

int gewaehlterWert(const QComboBox* box, int sonst)
{
    const QVariant wert = box->currentData();
    return wert.isValid() ? wert.toInt() : sonst;
}

} // namespace

std::vector<int> startJahrAuswahl(int aktuellesJahr)
{
    std::vector<int> jahre;
    for (int j = aktuellesJahr - 1; j <= aktuellesJahr + 4; ++j)
        jahre.push_back(j);
    return jahre;
}

std::vector<int> laufzeitAuswahl()
{
    std::vector<int> jahre;
    for (int j = 3; j <= 14; ++j)
        jahre.push_back(j);
    return jahre;
}

Waehrung waehrungsVorschlag(Sprache sprache)
{
    Waehrung vorschlag = Waehrung::eur;
    switch (sprache) {
    case Sprache::tr:
        vorschlag = Waehrung::try_;
        break;
    case Sprache::pl:
        vorschlag = Waehrung::pln;
        break;
    case Sprache::id:
        vorschlag = Waehrung::idr;
        break;
    case Sprache::ptBR:
        vorschlag = Waehrung::brl;
        break;
    default:
        break;
    }
    const bool frei = std::find(freigegebeneWaehrungen.begin(), freigegebeneWaehrungen.end(), vorschlag) !=
                      freigegebeneWaehrungen.end();
    return frei ? vorschlag : Waehrung::eur;
}

std::string waehrungsAuswahlText(Waehrung waehrung)
{
    return std::string(isoCode(waehrung)) + " (" + std::string(waehrungsSymbol(waehrung)) + ")";
}

EinrichtungsWerte anfangsWerte(int aktuellesJahr)
{
    EinrichtungsWerte werte;
    werte.startJahr = aktuellesJahr + 1;
    werte.waehrung = waehrungsVorschlag(aktuelleSprache());
    return werte;
}

Json einrichtungsDokument(const Json& vorlage, const EinrichtungsWerte& werte)
{
    NeuerPlanAngaben angaben;
    const std::string name = trimmeLeerraum(werte.name);
    angaben.name = name.empty() ? uebersetze("Mein Unternehmen") : name;
    angaben.start = Datum{werte.startJahr, werte.startMonat, 1};
    angaben.jahre = werte.laufzeitJahre;
    angaben.kapitalgesellschaft = werte.kapitalgesellschaft;
    angaben.ustPflicht = werte.ustPflicht;
    angaben.istVersteuerung = werte.ustPflicht && werte.istVersteuerung;
    Json dokument = neuerPlanAusVorlage(vorlage, angaben);
    dokument["waehrung"] = std::string(isoCode(werte.waehrung));
    return dokument;
}

PlanPtr legePlanAusEinrichtungAn(PlanSpeicher& speicher, const EinrichtungsWerte& werte)
{
    Json vorlage = ladeAssetJson("assets/vorlage.json");
    lokalisiereVorlagenNamen(vorlage);
    return speicher.fuegePlanHinzu(einrichtungsDokument(vorlage, werte));
}

EinrichtungsDialog::EinrichtungsDialog(const Kontext& kontext, Fertig fertig, QWidget* eltern)
    : EinrichtungsDialog(kontext, std::move(fertig), QDate::currentDate().year(), eltern)
{
}

EinrichtungsDialog::EinrichtungsDialog(const Kontext& kontext, Fertig fertig, int aktuellesJahr,
                                       QWidget* eltern)
    : QWidget(eltern), kontext_(kontext.fuer(this)), fertig_(std::move(fertig)),
      werte_(anfangsWerte(aktuellesJahr))
{
    setObjectName(QStringLiteral("einrichtungs_dialog"));
    setAutoFillBackground(true);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    auto* leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("titelleiste"));
    leiste->setProperty("kwxRolle", QStringLiteral("titelleiste"));
    leiste->setAttribute(Qt::WA_StyledBackground);
    leiste->setFixedHeight(56);
    auto* kopf = new QHBoxLayout(leiste);
    kopf->setContentsMargins(8, 0, 8, 0);
    kopf->setSpacing(8);
    auto* zurueck = new QToolButton;
    zurueck->setObjectName(QStringLiteral("einrichtung_zurueck"));
    zurueck->setIcon(symbolIcon(Symbol::zurueck, Qt::white, 22));
    zurueck->setIconSize(QSize(22, 22));
    zurueck->setFixedSize(40, 40);
    zurueck->setAutoRaise(true);
    zurueck->setToolTip(q(uebersetze("Zurück")));
    zurueck->setCursor(Qt::PointingHandCursor);
    zurueck->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255,255,255,36); }"));
    connect(zurueck, &QToolButton::clicked, this, [this] { close(); });
    kopf->addWidget(zurueck);
    auto* titel = new QLabel(q(uebersetze("Plan einrichten")));
    titel->setObjectName(QStringLiteral("einrichtung_titel"));
    titel->setFont(themaSchrift(18, QFont::DemiBold));
    kopf->addWidget(titel, 1);
    spalte->addWidget(leiste);

    std::vector<QWidget*> kinder;
    kinder.push_back(new AbschnittsTitel(kontext_, uebersetze("Grunddaten"), {"3B8", "3B9", "3B10"}));

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("einrichtung_name"));
    name_->setPlaceholderText(q(uebersetze("Unternehmen")));
    name_->setMinimumHeight(40);
    connect(name_, &QLineEdit::returnPressed, name_, [this] { name_->clearFocus(); });
    kinder.push_back(new FeldMitHilfe(kontext_, mitBeschriftung(uebersetze("Unternehmen"), name_),
                                      uebersetze("Unternehmen"), {"info.1"}));

    monat_ = auswahl("einrichtung_startmonat");
    const auto& namen = monatsnamen();
    for (int m = 1; m <= 12; ++m)
        monat_->addItem(
            QString::fromUtf8(namen[static_cast<std::size_t>(m - 1)].data(),
                              static_cast<qsizetype>(namen[static_cast<std::size_t>(m - 1)].size())),
            m);
    waehleWert(monat_, werte_.startMonat);
    jahr_ = auswahl("einrichtung_startjahr");
    for (int j : startJahrAuswahl(aktuellesJahr))
        jahr_->addItem(QString::number(j), j);
    waehleWert(jahr_, werte_.startJahr);
    auto* start = new QWidget;
    auto* startZeile = new QHBoxLayout(start);
    startZeile->setContentsMargins(0, 0, 0, 0);
    startZeile->setSpacing(12);
    startZeile->addWidget(mitBeschriftung(uebersetze("Startmonat"), monat_), 1);
    startZeile->addWidget(mitBeschriftung(uebersetze("Startjahr"), jahr_), 1);
    kinder.push_back(new FeldMitHilfe(kontext_, start, uebersetze("Startmonat"), {"info.2"}));

    laufzeit_ = auswahl("einrichtung_laufzeit");
    for (int j : laufzeitAuswahl())
        laufzeit_->addItem(q(uebersetze("{0} Jahre", {j})), j);
    waehleWert(laufzeit_, werte_.laufzeitJahre);
    kinder.push_back(new FeldMitHilfe(kontext_, mitBeschriftung(uebersetze("Laufzeit"), laufzeit_),
                                      uebersetze("Laufzeit"), {"info.3"}));

    kinder.push_back(new AbschnittsTitel(kontext_, uebersetze("Rechtsform"), {"info.4"}));
    auto* rechtsform = new QWidget;
    auto* rechtsformSpalte = new QVBoxLayout(rechtsform);
    rechtsformSpalte->setContentsMargins(0, 0, 0, 0);
    rechtsformSpalte->setSpacing(10);
    const auto radioEintrag = [&](QRadioButton*& knopf, const char* schluessel, const std::string& text,
                                  const std::string& untertitel) {
        knopf = new QRadioButton(q(text));
        knopf->setObjectName(QString::fromLatin1(schluessel));
        knopf->setFont(themaSchrift(15, QFont::DemiBold));
        rechtsformSpalte->addWidget(knopf);
        QLabel* unter = beschriftung(untertitel, 13, farbe::grau);
        unter->setContentsMargins(26, 0, 0, 0);
        rechtsformSpalte->addWidget(unter);
    };
    // The subtitle of the corporation names German legal forms and is not translated.
    radioEintrag(kapital_, "einrichtung_kapitalgesellschaft", uebersetze("Kapitalgesellschaft"), "GmbH, UG");
    radioEintrag(einzel_, "einrichtung_einzelunternehmen",
                 uebersetze("Einzelunternehmen oder Personengesellschaft"),
                 uebersetze("mit Gewerbesteuer-Freibetrag 24.500 €"));
    kapital_->setChecked(werte_.kapitalgesellschaft);
    einzel_->setChecked(!werte_.kapitalgesellschaft);
    kinder.push_back(new Karte(rechtsform));

    kinder.push_back(new AbschnittsTitel(kontext_, uebersetze("Umsatzsteuer"), {"3B11", "3B12"}));
    auto* ust = new QWidget;
    auto* ustSpalte = new QVBoxLayout(ust);
    ustSpalte->setContentsMargins(0, 0, 0, 0);
    ustSpalte->setSpacing(10);
    ust_ = new QCheckBox(q(uebersetze("Umsatzsteuerpflichtig")));
    ust_->setObjectName(QStringLiteral("einrichtung_ust"));
    ust_->setChecked(werte_.ustPflicht);
    ustSpalte->addWidget(new FeldMitHilfe(kontext_, ust_, uebersetze("Umsatzsteuerpflichtig"), {"info.5"}));
    auto* ist = new QWidget;
    auto* istSpalte = new QVBoxLayout(ist);
    istSpalte->setContentsMargins(0, 0, 0, 0);
    istSpalte->setSpacing(2);
    ist_ = new QCheckBox(q(uebersetze("Ist-Versteuerung")));
    ist_->setObjectName(QStringLiteral("einrichtung_ist"));
    ist_->setChecked(werte_.istVersteuerung);
    istSpalte->addWidget(ist_);
    QLabel* istUnter = beschriftung(uebersetze("Umsatzsteuer erst bei Zahlungseingang"), 13, farbe::grau);
    istUnter->setContentsMargins(26, 0, 0, 0);
    istSpalte->addWidget(istUnter);
    ustSpalte->addWidget(new FeldMitHilfe(kontext_, ist, uebersetze("Ist-Versteuerung"), {"info.6"}));
    kinder.push_back(new Karte(ust));

    waehrung_ = auswahl("einrichtung_waehrung");
    for (Waehrung w : freigegebeneWaehrungen)
        waehrung_->addItem(q(waehrungsAuswahlText(w)), static_cast<int>(w));
    waehleWert(waehrung_, static_cast<int>(werte_.waehrung));
    // Only the euro is released: the choice shows, but cannot be changed.
    waehrung_->setEnabled(false);
    kinder.push_back(new FeldMitHilfe(kontext_, mitBeschriftung(uebersetze("Währung"), waehrung_),
                                      uebersetze("Währung"), {"info.7"}));

    anlegen_ = gefuellterKnopf(q(uebersetze("Plan anlegen")));
    anlegen_->setObjectName(QStringLiteral("einrichtung_anlegen"));
    connect(anlegen_, &QPushButton::clicked, this, [this] { legeAn(); });
    kinder.push_back(anlegen_);

    auto* inhalt = new SeitenInhalt(kinder);
    inhalt->setObjectName(QStringLiteral("einrichtung_inhalt"));
    spalte->addWidget(inhalt, 1);

    for (QComboBox* box : {monat_, jahr_, laufzeit_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { uebernehmeAuswahl(); });
    for (QAbstractButton* knopf : std::initializer_list<QAbstractButton*>{kapital_, einzel_, ust_, ist_})
        connect(knopf, &QAbstractButton::toggled, this, [this] { uebernehmeAuswahl(); });
    uebernehmeAuswahl();
}

void EinrichtungsDialog::uebernehmeAuswahl()
{
    werte_.startMonat = gewaehlterWert(monat_, werte_.startMonat);
    werte_.startJahr = gewaehlterWert(jahr_, werte_.startJahr);
    werte_.laufzeitJahre = gewaehlterWert(laufzeit_, werte_.laufzeitJahre);
    werte_.kapitalgesellschaft = kapital_->isChecked();
    werte_.ustPflicht = ust_->isChecked();
    // Switched off it keeps its last value; the plan gets no cash-basis VAT without VAT liability.
    werte_.istVersteuerung = ist_->isChecked();
    ist_->setEnabled(werte_.ustPflicht);
}

void EinrichtungsDialog::legeAn()
{
    // A second press while the plan is being made would create a second plan.
    if (legtAn_) return;
    legtAn_ = true;
    werte_.name = name_->text().toStdString();
    const QPointer<EinrichtungsDialog> selbst(this);
    PlanPtr plan;
    try {
        plan = legePlanAusEinrichtungAn(planSpeicherVon(kontext_), werte_);
    } catch (const PlanDateiFehler&) {
        if (selbst)
            zeigeMeldung(
                kontext_,
                uebersetze(
                    "Der Plan konnte auf diesem Computer nicht gespeichert werden, zum Beispiel weil der "
                    "Speicherplatz voll ist. Ungesicherte Änderungen gehen beim Schließen des Programms "
                    "verloren. Bitte sichere den Plan jetzt als Datei."));
    } catch (...) {
        // An unreadable template: no plan and no message; the page stays open.
    }
    if (!selbst) return;
    legtAn_ = false;
    if (!plan) return;
    const Fertig fertig = fertig_;
    close();
    if (fertig) fertig(plan);
}

EinrichtungsDialog* oeffneEinrichtungsDialog(const Kontext& kontext, EinrichtungsDialog::Fertig fertig)
{
    auto* seite = new EinrichtungsDialog(kontext, std::move(fertig));
    seite->setAttribute(Qt::WA_DeleteOnClose);
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(seite);
    } else {
        seite->setParent(kontext.fenster, Qt::Window);
        seite->resize(kontext.fenster ? kontext.fenster->size() : QSize(1000, 720));
        seite->setWindowTitle(q(uebersetze("Plan einrichten")));
        seite->show();
    }
    return seite;
}

} // namespace kwx
