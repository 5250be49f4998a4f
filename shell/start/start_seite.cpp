/*
 * Builds the home page and carries out what its buttons and plan cards ask for. baue() puts the
 * title bar above the body from baueKoerper(), which is either a busy bar while the plan store
 * loads or the column of cards, notices and buttons. Click handlers run their action through
 * ohneAbbruch, and actions that yield a plan end in oeffnePlan. Dialogs run their own event loop,
 * in which the page can disappear, so actions hold a QPointer to it and test that before using the
 * page again. The open state of the fill-in help card is kept in the page object, outside the
 * widgets.
 */
#include "shell/start/start_seite.h"

#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/plan_export.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "core/programm_version.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/qt/qt_text.h"
#include "core/qt/teilen_dialog.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/link_text.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/text_bausteine.h"
#include "shell/bausteine/zeilen_text.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "shell/hilfe/hilfe.h"
#include "shell/hilfe/hilfe_menue.h"
#include "shell/plan/speicher_fehler_band.h"
#include "shell/start/ausfuellhilfe_aktionen.h"
#include "shell/start/neuer_plan_dialog.h"
#include "shell/start/plan_datei_laden.h"
#include "shell/start/plan_karte.h"
#include "shell/start/plan_karten_liste.h"
#include "shell/start/plan_oeffnen.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kwx {

namespace {

// The corner radius of 20 is half the fixed side of 40, which makes the hover background a circle;
// change the two together. The button has no parent until a layout takes it in.
QToolButton* titelKnopf(const QIcon& icon, const std::string& hinweis, const char* schluessel)
{
    auto* knopf = new QToolButton;
    knopf->setObjectName(QString::fromLatin1(schluessel));
    knopf->setIcon(icon);
    knopf->setIconSize(QSize(22, 22));
    knopf->setFixedSize(40, 40);
    knopf->setAutoRaise(true);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setToolTip(q(hinweis));
    knopf->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255,255,255,36); }"));
    return knopf;
}

// The title bar and, when narrow, the claim strip below it. It follows its own width.
class StartTitel : public QWidget
{
  public:
    StartTitel(QWidget* aktionen)
    {
        setObjectName(QStringLiteral("start_titel"));
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);

        leiste_ = new QWidget;
        leiste_->setObjectName(QStringLiteral("titelleiste"));
        leiste_->setProperty("kwxRolle", QStringLiteral("titelleiste"));
        // Lets this plain widget paint the background that a style sheet assigns to it.
        leiste_->setAttribute(Qt::WA_StyledBackground);
        auto* zeile = new QHBoxLayout(leiste_);
        zeile->setContentsMargins(20, 8, 12, 8);
        zeile->setSpacing(12);
        auto* texte = new QVBoxLayout;
        texte->setSpacing(2);
        texte->addWidget(themaLabel(std::string(programmName) + " " + std::string(programmVersion), 12,
                                    QFont::Normal, farbe::hellblau, "produkt_zeile"));
        // The two claim lines exist twice, here for the wide bar and again in streifen_ for the
        // narrow one. Both sets are built once and stelleEin only switches their visibility, so a
        // change of wording has to be made in both places.
        breit_ = new QWidget;
        breit_->setObjectName(QStringLiteral("claim_zeilen"));
        auto* breitSpalte = new QVBoxLayout(breit_);
        breitSpalte->setContentsMargins(0, 0, 0, 0);
        breitSpalte->setSpacing(2);
        breitSpalte->addWidget(new ZeilenText(uebersetze("Finanzplanung – so einfach wie nie."),
                                              themaSchrift(24, QFont::Black), Qt::white,
                                              ZeilenText::Art::abschneiden));
        breitSpalte->addWidget(
            new ZeilenText(uebersetze("Direkt verwendbar für Investoren, Förderinstitute und Banken."),
                           themaSchrift(14), farbe::hellblau, ZeilenText::Art::einpassen));
        texte->addWidget(breit_);
        titel_ = themaLabel(uebersetze("Meine Pläne"), 20, QFont::Bold, Qt::white, "titel_meine_plaene");
        texte->addWidget(titel_);
        zeile->addLayout(texte, 1);
        zeile->addWidget(aktionen, 0, Qt::AlignVCenter);
        spalte->addWidget(leiste_);

        streifen_ = new QWidget;
        streifen_->setObjectName(QStringLiteral("claim_streifen"));
        streifen_->setFixedHeight(52);
        // A child widget does not fill itself with its palette's window colour unless told to;
        // without this the colour set below would not show.
        streifen_->setAutoFillBackground(true);
        QPalette p = streifen_->palette();
        p.setColor(QPalette::Window, farbe::dunkelblau.lighter(125));
        streifen_->setPalette(p);
        auto* streifenSpalte = new QVBoxLayout(streifen_);
        streifenSpalte->setContentsMargins(20, 6, 20, 6);
        streifenSpalte->setSpacing(2);
        streifenSpalte->addWidget(new ZeilenText(uebersetze("Finanzplanung – so einfach wie nie."),
                                                 themaSchrift(17, QFont::Black), Qt::white,
                                                 ZeilenText::Art::abschneiden));
        streifenSpalte->addWidget(
            new ZeilenText(uebersetze("Direkt verwendbar für Investoren, Förderinstitute und Banken."),
                           themaSchrift(13), farbe::hellblau, ZeilenText::Art::einpassen));
        spalte->addWidget(streifen_);
        // Picks a variant before the first layout, using whatever width the widget has now.
        // resizeEvent corrects the choice once the real width is known.
        stelleEin(breiteSchwelleErreicht(width()));
    }

  protected:
    void resizeEvent(QResizeEvent* ereignis) override
    {
        QWidget::resizeEvent(ereignis);
        stelleEin(breiteSchwelleErreicht(width()));
    }

  private:
    static bool breiteSchwelleErreicht(int breite) { return breite >= StartSeite::breiteSchwelle; }

    // Switches between the two forms. Wide shows the claim lines inside the bar and hides the page
    // title; narrow shows the title in the bar and the claim strip below it.
    void stelleEin(bool breit)
    {
        // isVisibleTo ignores whether the page itself is on screen, whereas isVisible would be
        // false for a hidden page and defeat the comparison. Returning early spares a new layout
        // on each resize that stays on the same side of the threshold. The first call must go
        // through regardless, because title, strip and bar height have not been set yet.
        if (eingestellt_ && breit == breit_->isVisibleTo(this)) return;
        eingestellt_ = true;
        breit_->setVisible(breit);
        titel_->setVisible(!breit);
        streifen_->setVisible(!breit);
        // The strip adds its fixed 52 below the narrow bar, so the whole title is 68 + 52 = 120
        // high when narrow and 92 when wide.
        leiste_->setFixedHeight(breit ? 92 : 68);
    }

    QWidget* leiste_ = nullptr;
    QWidget* breit_ = nullptr;
    QLabel* titel_ = nullptr;
    QWidget* streifen_ = nullptr;
    bool eingestellt_ = false;
};

QPushButton* aktionsKnopf(bool gefuellt, const std::string& text, std::optional<Symbol> symbol,
                          const char* schluessel)
{
    QPushButton* knopf = gefuellt ? gefuellterKnopf(q(text)) : umrandeterKnopf(q(text));
    knopf->setObjectName(QString::fromLatin1(schluessel));
    // The symbol's colour follows the button's style: white on a filled button, dark blue on an
    // outlined one. Without a symbol the button carries text only.
    if (symbol) setzeKnopfSymbol(knopf, *symbol, gefuellt ? QColor(Qt::white) : farbe::dunkelblau, 22);
    return knopf;
}

// A modal choice over the window; `aufbauen` fills its column and closes it with done(n).
int zeigeWahlDialog(const Kontext& kontext, const char* schluessel, const std::string& titel,
                    const std::function<void(QDialog&, QVBoxLayout&)>& aufbauen)
{
    // The dialog lives on the stack and takes its child widgets with it when this function
    // returns, so `aufbauen` must not leave pointers to them behind.
    QDialog dialog(kontext.fenster);
    dialog.setObjectName(QString::fromLatin1(schluessel));
    dialog.setWindowTitle(q(titel));
    dialog.setModal(true);
    auto* spalte = new QVBoxLayout(&dialog);
    spalte->setContentsMargins(24, 20, 24, 20);
    spalte->setSpacing(12);
    aufbauen(dialog, *spalte);
    // Escape or the window's close button gives 0 (QDialog::Rejected). Callers therefore number
    // their own choices from 1.
    return dialog.exec();
}

} // namespace

// The order is that of alleSprachen with two entries left out. sprachDialog builds its buttons
// from this list and turns the result back into a language by position.
std::vector<Sprache> waehlbareSprachen()
{
    std::vector<Sprache> sprachen;
    for (Sprache s : alleSprachen)
        if (s != Sprache::id && s != Sprache::ptBR) sprachen.push_back(s);
    return sprachen;
}

// Returns none when the dialog is dismissed. Clicking the language already in use counts as a
// choice and returns that language.
std::optional<Sprache> sprachDialog(const Kontext& kontext)
{
    const std::vector<Sprache> sprachen = waehlbareSprachen();
    const int ergebnis = zeigeWahlDialog(
        kontext, "sprach_dialog", uebersetze("Sprache"), [&](QDialog& dialog, QVBoxLayout& spalte) {
            auto* kopf = new QHBoxLayout;
            kopf->addWidget(themaLabel(uebersetze("Sprache"), 18, QFont::Bold, farbe::dunkelblau), 1);
            kopf->addWidget(new HilfeKnopf(kontext, uebersetze("Sprache"), {"info.73"}));
            spalte.addLayout(kopf);
            for (std::size_t i = 0; i < sprachen.size(); ++i) {
                const Sprache s = sprachen[i];
                const std::string_view name = sprachName(s);
                // The name is a string_view and need not end in a null character, so its length is
                // passed along. The language code below is handled the same way.
                auto* eintrag =
                    new QPushButton(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
                eintrag->setObjectName(
                    QStringLiteral("sprache_%1")
                        .arg(QString::fromLatin1(sprachCode(s).data(),
                                                 static_cast<qsizetype>(sprachCode(s).size()))));
                eintrag->setFlat(true);
                eintrag->setCheckable(true);
                eintrag->setChecked(s == aktuelleSprache());
                // Push buttons in a dialog are auto-default, so Enter could choose a language by
                // itself. With this off, an entry has to be clicked or pressed with the space bar.
                eintrag->setAutoDefault(false);
                // Every entry keeps the check mark's place, so the chosen one does not shift.
                if (s == aktuelleSprache()) {
                    setzeKnopfSymbol(eintrag, Symbol::haken, farbe::blau, 20);
                } else {
                    QPixmap leer(20 + knopfSymbolAbstand, 20);
                    leer.fill(Qt::transparent);
                    eintrag->setIcon(QIcon(leer));
                    // The icon size has to match the pixmap; otherwise the icon would be scaled
                    // down to the style's default size and the text would start further left.
                    eintrag->setIconSize(leer.size());
                }
                eintrag->setStyleSheet(
                    QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; font-size: 16px;"
                                   " border: none; } QPushButton:hover { background: %1; }")
                        .arg(farbe::hellblau.name()));
                // The index is captured by value because the loop variable is gone when the click
                // arrives. The third entry has i = 2 and closes with 3, which the code after the
                // dialog turns back into index 2.
                QObject::connect(eintrag, &QPushButton::clicked, &dialog,
                                 [&dialog, i] { dialog.done(static_cast<int>(i) + 1); });
                spalte.addWidget(eintrag);
            }
        });
    // Covers dismissal, which gives 0, and keeps the index below within the list.
    if (ergebnis < 1 || ergebnis > static_cast<int>(sprachen.size())) return std::nullopt;
    return sprachen[static_cast<std::size_t>(ergebnis - 1)];
}

// Keeps three outcomes apart: true for delete, false for the cancel button, none when the dialog
// is closed without pressing either. Nothing is deleted here; that is up to the caller.
std::optional<bool> bestaetigeLoeschen(const Kontext& kontext, const std::string& planName)
{
    // The value 0 has to stay with dismissal, since that is what a rejected dialog returns. Note
    // that `abbrechen` has the same number as QDialog::Accepted, so the result must be compared
    // with these names and not with Qt's codes.
    enum : int { dismissed = 0, abbrechen = 1, loeschen = 2 };
    const int ergebnis = zeigeWahlDialog(
        kontext, "loeschen_dialog", uebersetze("Plan löschen?"), [&](QDialog& dialog, QVBoxLayout& spalte) {
            spalte.addWidget(themaLabel(uebersetze("Plan löschen?"), 18, QFont::Bold, farbe::dunkelblau));
            QLabel* text = themaLabel(uebersetze("„{0}“ wird von diesem Gerät gelöscht.", {planName}), 14,
                                      QFont::Normal, farbe::grau, "loeschen_text");
            text->setWordWrap(true);
            spalte.addWidget(text);
            auto* knoepfe = new QHBoxLayout;
            QPushButton* nein = umrandeterKnopf(q(uebersetze("Abbrechen")), &dialog);
            nein->setObjectName(QStringLiteral("loeschen_abbrechen"));
            QPushButton* ja = gefuellterKnopf(q(uebersetze("Löschen")), &dialog);
            ja->setObjectName(QStringLiteral("loeschen_bestaetigen"));
            // Neither button reacts to Enter, so a stray key press cannot confirm the deletion.
            for (QPushButton* k : {nein, ja})
                k->setAutoDefault(false);
            QObject::connect(nein, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(abbrechen); });
            QObject::connect(ja, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(loeschen); });
            knoepfe->addWidget(nein);
            knoepfe->addWidget(ja);
            spalte.addLayout(knoepfe);
        });
    if (ergebnis == loeschen) return true;
    if (ergebnis == abbrechen) return false;
    return std::nullopt;
}

StartSeite::StartSeite(const Kontext& kontext, QWidget* eltern) : BildschirmElement(kontext, eltern)
{
    setObjectName(QStringLiteral("start_seite"));
}

// Returns a widget without a parent. The title keeps its own height, and the body gets the
// remaining space through its stretch factor of 1.
QWidget* StartSeite::baue()
{
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);

    // Built first because StartTitel takes the finished row into its bar, and thereby also its
    // ownership.
    auto* aktionen = new QWidget;
    auto* aktionsZeile = new QHBoxLayout(aktionen);
    aktionsZeile->setContentsMargins(0, 0, 0, 0);
    aktionsZeile->setSpacing(4);
    QToolButton* info = titelKnopf(symbolIcon(Symbol::info, Qt::white, 22), uebersetze("Info"), "info_knopf");
    connect(info, &QToolButton::clicked, this, [this] {
        ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { oeffneHilfeMenue(kontext(), this); });
    });
    aktionsZeile->addWidget(info);
    QToolButton* sprache =
        titelKnopf(symbolIcon(Symbol::sprache, Qt::white, 22), uebersetze("Sprache"), "sprache_knopf");
    connect(sprache, &QToolButton::clicked, this,
            [this] { ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { waehleSprache(); }); });
    aktionsZeile->addWidget(sprache);
    auto* platte = new Flaeche(Qt::white, Qt::white, 10);
    auto* platteLayout = new QHBoxLayout(platte);
    platteLayout->setContentsMargins(8, 4, 8, 4);
    platteLayout->addWidget(new LogoLink(logoBild(), QStringLiteral("Orvanta"), 36));
    aktionsZeile->addSpacing(6);
    aktionsZeile->addWidget(platte);
    spalte->addWidget(new StartTitel(aktionen));

    spalte->addWidget(baueKoerper(), 1);
    return seite;
}

QWidget* StartSeite::baueKoerper()
{
    PlanSpeicher& speicher = planSpeicherVon(kontext());
    // The store's state is read once per call. While it is loading, the page offers no list and no
    // buttons for adding plans, only the bar.
    if (!speicher.geladen()) {
        auto* laden = new QWidget;
        auto* layout = new QVBoxLayout(laden);
        auto* balken = new QProgressBar;
        balken->setObjectName(QStringLiteral("start_laedt"));
        // A range from 0 to 0 turns the bar into a busy indicator without a percentage.
        balken->setRange(0, 0);
        balken->setFixedSize(220, 6);
        balken->setTextVisible(false);
        layout->addStretch(1);
        layout->addWidget(balken, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return laden;
    }

    // Collects the parts in the order in which they are handed to SeitenInhalt at the end. Most of
    // them have no parent until then.
    std::vector<QWidget*> kinder;
    kinder.push_back(new SpeicherFehlerBand(kontext()));
    kinder.push_back(baueAusfuellHilfeKarte());

    std::vector<PlanPtr> plaene;
    bool listeGelesen = true;
    // If the call throws, the assignment does not happen and `plaene` stays empty. `listeGelesen`
    // is what tells this case from a store that really holds no plans.
    try {
        plaene = speicher.sichtbarePlaene();
    } catch (...) {
        // A plan whose name cannot be read breaks the store's sorting; the page must stay usable.
        listeGelesen = false;
    }
    if (!plaene.empty()) {
        // The card builder is stored in the list and called later, whenever a card comes near the
        // view. Its captures must outlive this function, hence values: a guarded pointer to the
        // page and, in each card's callbacks, a separate PlanPtr.
        const QPointer<StartSeite> selbst(this);
        // The vector is passed as a copy, not moved. It is tested again further down, and a
        // moved-from vector would bring up the "no plans yet" text below a full list.
        kinder.push_back(new PlanKartenListe(
            plaene,
            [selbst](const PlanPtr& plan, QWidget* eltern) -> QWidget* {
                return new PlanKarte(
                    plan,
                    [selbst, plan] {
                        if (selbst)
                            ohneAbbruch("Plan konnte nicht geöffnet werden",
                                        [&] { oeffnePlan(selbst->kontext(), plan); });
                    },
                    [selbst, plan](const std::string& wert) {
                        if (selbst)
                            ohneAbbruch("Planaktion fehlgeschlagen",
                                        [&] { selbst->fuehrePlanAktionAus(plan, wert); });
                    },
                    eltern);
            },
            SeitenInhalt::abstand));
    }
    // At most one of the two notices appears. A failed read gets the error box and must not be
    // presented as an empty list.
    if (!listeGelesen) {
        kinder.push_back(new HinweisBox(uebersetze("Die Pläne konnten nicht gelesen werden."), true,
                                        QStringLiteral("plaene_unlesbar")));
    } else if (plaene.empty()) {
        QLabel* leer =
            themaLabel(uebersetze("Noch kein Plan angelegt. Lege einen neuen Plan an oder probiere die App "
                                  "mit den Musterdaten aus."),
                       15, QFont::Normal, farbe::grau, "keine_plaene");
        leer->setWordWrap(true);
        leer->setAlignment(Qt::AlignCenter);
        kinder.push_back(leer);
    }

    auto* hinweis =
        new LinkText(uebersetze("Alle Pläne bleiben auf diesem Gerät. Sichere wichtige Pläne zusätzlich "
                                "als Datei (Menü ⋮ am Plan)."),
                     TextStil{13, farbe::grau});
    hinweis->setObjectName(QStringLiteral("speicher_hinweis"));
    kinder.push_back(hinweis);

    // This button and the two after it are added whatever the reading of the list gave, so a plan
    // can still be created or loaded when the list is unreadable.
    QPushButton* neu = aktionsKnopf(true, uebersetze("Neuer Plan"), Symbol::plus, "neuer_plan");
    connect(neu, &QPushButton::clicked, this,
            [this] { ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { neuerPlan(); }); });
    kinder.push_back(new FeldMitHilfe(kontext(), neu, uebersetze("Neuer Plan"), {"info.70"}));

    QPushButton* muster =
        aktionsKnopf(false, uebersetze("Musterdaten zum Ausprobieren laden"), std::nullopt, "musterdaten");
    connect(muster, &QPushButton::clicked, this,
            [this] { ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { ladeMusterdaten(); }); });
    kinder.push_back(
        new FeldMitHilfe(kontext(), muster, uebersetze("Musterdaten zum Ausprobieren laden"), {"info.70"}));

    QPushButton* datei =
        aktionsKnopf(false, uebersetze("Plan aus Datei laden"), Symbol::datei, "plan_aus_datei");
    connect(datei, &QPushButton::clicked, this,
            [this] { ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { ladeDatei(); }); });
    kinder.push_back(new FeldMitHilfe(kontext(), datei, uebersetze("Plan aus Datei laden"), {"info.71"}));

    // From here on the content widget holds the collected parts; `kinder` itself ends with this
    // function.
    auto* inhalt = new SeitenInhalt(kinder);
    inhalt->setObjectName(QStringLiteral("start_inhalt"));
    return inhalt;
}

QWidget* StartSeite::baueAusfuellHilfeKarte()
{
    auto* wurzel = new QWidget;
    auto* spalte = new QVBoxLayout(wurzel);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(10);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(symbolIcon(Symbol::tabelle, farbe::blau, 28).pixmap(28, 28));
    kopf->addWidget(icon, 0, Qt::AlignTop);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(2);
    auto* titelZeile = new QHBoxLayout;
    titelZeile->setSpacing(4);
    titelZeile->addWidget(themaLabel(uebersetze("Excel-Ausfüll-Hilfe"), 16, QFont::Bold, farbe::dunkelblau));
    titelZeile->addWidget(new HilfeKnopf(kontext(), uebersetze("Excel-Ausfüll-Hilfe"), {"info.115"}));
    titelZeile->addStretch(1);
    texte->addLayout(titelZeile);
    QLabel* untertitel =
        themaLabel(uebersetze("Plan in Excel vorbereiten und einlesen"), 13, QFont::Normal, farbe::grau);
    untertitel->setWordWrap(true);
    texte->addWidget(untertitel);
    kopf->addLayout(texte, 1);
    auto* aufklappen = new QToolButton;
    aufklappen->setObjectName(QStringLiteral("ausfuellhilfe_aufklappen"));
    // Checkable, so the open state is the button's; the theme's rule keeps the style from drawing
    // the checked state as a pressed native button.
    aufklappen->setProperty("kwxRolle", QStringLiteral("aufklappen"));
    // The start icon is chosen from the stored state, because the handler that swaps it later runs
    // only on a change.
    aufklappen->setIcon(
        symbolIcon(ausfuellHilfeOffen_ ? Symbol::zuklappen : Symbol::aufklappen, farbe::grau, 20));
    aufklappen->setIconSize(QSize(20, 20));
    aufklappen->setAutoRaise(true);
    aufklappen->setCursor(Qt::PointingHandCursor);
    aufklappen->setCheckable(true);
    // Set before the handler is connected, so restoring the open state does not trigger it.
    aufklappen->setChecked(ausfuellHilfeOffen_);
    kopf->addWidget(aufklappen, 0, Qt::AlignTop);
    spalte->addLayout(kopf);

    auto* koerper = new QWidget;
    koerper->setObjectName(QStringLiteral("ausfuellhilfe_inhalt"));
    auto* koerperSpalte = new QVBoxLayout(koerper);
    koerperSpalte->setContentsMargins(0, 0, 0, 0);
    koerperSpalte->setSpacing(10);
    QLabel* text =
        themaLabel(uebersetze("Alle Erträge, Kosten mit Personal und Investitionen auf wenigen Blättern in "
                              "Excel ausfüllen und danach als Plan einlesen."),
                   14, QFont::Normal, farbe::dunkelblau);
    text->setWordWrap(true);
    koerperSpalte->addWidget(text);
    auto* knopfZeile = new QWidget;
    auto* knoepfe = new UmbruchLayout(knopfZeile, 10, 10, true);
    QPushButton* leer =
        aktionsKnopf(false, uebersetze("Leere Ausfüll-Hilfe speichern"), std::nullopt, "ausfuellhilfe_leer");
    QPushButton* einlesen = aktionsKnopf(false, uebersetze("Ausgefüllte Datei als neuen Plan einlesen"),
                                         std::nullopt, "ausfuellhilfe_einlesen");
    knoepfe->addWidget(leer);
    knoepfe->addWidget(einlesen);
    koerperSpalte->addWidget(knopfZeile);
    koerper->setVisible(ausfuellHilfeOffen_);
    spalte->addWidget(koerper);

    // Reacts to `toggled` rather than `clicked`, so a state set from code is followed as well. The
    // two raw pointers are usable here because button and body belong to the same card and go
    // together.
    connect(aufklappen, &QToolButton::toggled, this, [this, koerper, aufklappen](bool offen) {
        // Remembered in the page object, so a card built again by the same page opens or closes as
        // it was left.
        ausfuellHilfeOffen_ = offen;
        aufklappen->setIcon(symbolIcon(offen ? Symbol::zuklappen : Symbol::aufklappen, farbe::grau, 20));
        koerper->setVisible(offen);
    });
    connect(leer, &QPushButton::clicked, this, [this] {
        ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] { speichereLeereAusfuellhilfe(kontext()); });
    });
    connect(einlesen, &QPushButton::clicked, this, [this] {
        ohneAbbruch("Startseite: Aktion fehlgeschlagen", [this] {
            const QPointer<StartSeite> selbst(this);
            const PlanPtr plan = planAusAusfuellhilfe(kontext());
            // Without a plan nothing is opened. The page is tested after the call because it can
            // have gone in the meantime, and the context is then fetched through the guarded
            // pointer.
            if (plan && selbst) oeffnePlan(selbst->kontext(), plan);
        });
    });

    auto* karte = new Karte(wurzel);
    karte->setObjectName(QStringLiteral("ausfuellhilfe_start"));
    return karte;
}

// Runs one entry of a card's menu. `wert` has to be one of the four keys compared below; with
// another value nothing happens.
void StartSeite::fuehrePlanAktionAus(const PlanPtr& plan, const std::string& wert)
{
    if (!plan) return;
    const QPointer<StartSeite> selbst(this);
    PlanSpeicher& speicher = planSpeicherVon(kontext());
    // Fetched once up front, since the fallback file name, the help title and the delete question
    // all use it.
    const std::string name = angezeigterPlanName(*plan);
    if (wert == "kopie") {
        // Unlike a new or imported plan, the copy is not opened afterwards. A PlanDateiFehler
        // leads to a message; other exceptions end here without one and do not reach the
        // ohneAbbruch around this method.
        try {
            speicher.dupliziere(plan->planId());
        } catch (const PlanDateiFehler&) {
            // The store keeps no failure for a plan it did not add, so the band would stay silent.
            if (selbst)
                zeigeMeldung(kontext(),
                             uebersetze("Der Plan konnte auf diesem Gerät nicht gespeichert werden."));
        } catch (...) {
        }
    } else if (wert == "datei") {
        std::string dateiName;
        // A plan whose export name cannot be formed can still be saved: the fallback builds the
        // name from the plan's id and its displayed name.
        try {
            dateiName = exportDateiName(*plan);
        } catch (...) {
            dateiName = DateiAblage::dateiNameFuerPlan(plan->planId(), name) + ".json";
        }
        // The message callback takes its own copy of the context and so does not have to reach
        // through the page.
        const Kontext k = kontext();
        const bool gesichert = ohneAbbruch("Plan konnte nicht als Datei gesichert werden", [&] {
            sicherePlanAlsDatei(
                teilenUmgebungFuer(this, [k](const std::string& text) { zeigeMeldung(k, text); }), *plan,
                dateiName);
        });
        // The flag is false when the saving did not get through. The page is tested first because
        // the sharing step may have outlasted it.
        if (!gesichert && selbst)
            zeigeMeldung(kontext(), uebersetze("Die Datei konnte nicht gespeichert werden."));
    } else if (wert == "hilfe") {
        zeigeHilfe(kontext(), name, {"info.72", "info.71"});
    } else if (wert == "loeschen") {
        const std::optional<bool> ja = bestaetigeLoeschen(kontext(), name);
        // Stops when the question was dismissed, answered with cancel, or outlived by the page.
        // The optional has to be tested before it is dereferenced.
        if (!ja || !*ja || !selbst) return;
        try {
            speicher.loeschePlan(plan->planId());
        } catch (...) {
            // A failed delete leaves the plan in the list, without a message.
        }
    }
}

void StartSeite::neuerPlan()
{
    const QPointer<StartSeite> selbst(this);
    // The callback holds the guarded pointer by value, so it stays usable even if it is called
    // after this method has returned. A null plan opens nothing.
    oeffneEinrichtungsDialog(kontext(), [selbst](const PlanPtr& plan) {
        if (plan && selbst) oeffnePlan(selbst->kontext(), plan);
    });
}

void StartSeite::ladeMusterdaten()
{
    const QPointer<StartSeite> selbst(this);
    // Declared outside the try block so that opening the plan happens after it. An exception while
    // opening then reaches the ohneAbbruch around this method instead of being swallowed by the
    // catch-all below.
    PlanPtr plan;
    try {
        plan = legeMusterplanAn(planSpeicherVon(kontext()));
    } catch (const PlanDateiFehler&) {
        // The store keeps no failure for a plan it did not add, so the band would stay silent.
        if (selbst)
            zeigeMeldung(kontext(), uebersetze("Der Plan konnte auf diesem Gerät nicht gespeichert werden."));
        return;
    } catch (...) {
        // An unreadable sample asset: no message.
        return;
    }
    if (plan && selbst) oeffnePlan(selbst->kontext(), plan);
}

void StartSeite::ladeDatei()
{
    const QPointer<StartSeite> selbst(this);
    const PlanPtr plan = ladePlanAusDatei(kontext());
    // Does nothing when no plan came back or the page went away during loading.
    if (plan && selbst) oeffnePlan(selbst->kontext(), plan);
}

void StartSeite::waehleSprache()
{
    const QPointer<StartSeite> selbst(this);
    const std::optional<Sprache> sprache = sprachDialog(kontext());
    if (!sprache || !selbst) return;
    // Also called when the current language was picked again. Nothing of the page is used after
    // this line, so the method does not depend on the page surviving the change.
    sprachZustandVon(kontext()).setzeSprache(*sprache);
}

} // namespace kwx
