// Screenshots of the shell kit, to look at as one program; each checks that what it shows is whole.
#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "../core_qt/bildschirm_test_hilfen.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/diagnose_seite.h"
#include "core/qt/meldung.h"
#include "plan_fixturen.h"
#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/formular_blatt.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/jahres_auswahl.h"
#include "shell/bausteine/karte.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/plan_ansicht.h"
#include "shell/plan/speicher_fehler_band.h"
#include "shell/plan/steuer_hinweis.h"
#include "shell/start/neuer_plan_dialog.h"
#include "shell/start/start_seite.h"
#include "start_test_hilfen.h"
#include "test_server.h"
#include "thema_test_hilfen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

using test::etikett;

// Helpers for the screenshot tests: speichere() writes a PNG and looks for cut-off buttons,
// zeigtGanz() checks that named elements are entirely on view. Both judge the widget at its
// present size, so a test resizes first and calls them afterwards.
class Bildschirmfotos : public test::ThemaTest
{
  protected:
    static QString ordner() { return test::bildschirmfotoOrdner(); }
    static void speichere(QWidget& w, const char* name)
    {
        // Pending layout and paint events are handled before the grab, so a resize just made is
        // already in the picture.
        QApplication::processEvents();
        EXPECT_TRUE(
            w.grab().save(ordner() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
        // The findings are joined and compared with an empty string, so a failure prints what was
        // found and not just a count.
        EXPECT_EQ(test::abgeschnitteneKnoepfe(&w).join(" | ").toStdString(), "") << name;
    }
    // Each of the keyed elements is shown whole in `w`.
    static void zeigtGanz(QWidget& w, std::initializer_list<const char*> schluessel, const char* name)
    {
        for (const char* k : schluessel) {
            QWidget* teil = nullptr;
            // Several widgets may share an object name. The last one not hidden within `w` wins;
            // isVisibleTo() also works while `w` itself is not shown. With no match, teil stays
            // null and is passed on like that.
            for (auto* kind : w.findChildren<QWidget*>(QString::fromLatin1(k)))
                if (kind->isVisibleTo(&w)) teil = kind;
            EXPECT_TRUE(test::ganzSichtbar(&w, teil)) << name << ": " << k;
        }
    }
};

TEST_F(Bildschirmfotos, Seite)
{
    test::BildschirmUmgebung u;
    const std::string id = u.neuerPlan();
    // The id goes into scheitert before the plan is changed, so that saving this change fails and
    // the band at the top of the page has something to report.
    u.scheitert.insert(id);
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "X"; });

    QWidget fenster;
    fenster.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Kontext k = u.kontext();
    // addWidget() makes fenster the parent, so the band is deleted along with it.
    layout->addWidget(new SpeicherFehlerBand(k));

    auto* kacheln = new QWidget;
    auto* reihe = new QHBoxLayout(kacheln);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(14);
    reihe->addWidget(new KennzahlKachel("Umsatz 2026", "184.200 €"));
    reihe->addWidget(new KennzahlKachel("Ergebnis vor Steuern", "23.450 €"));
    reihe->addWidget(new KennzahlKachel("Tiefster Kontostand", "−4.310 €"));

    auto* feld = new QLineEdit(QStringLiteral("Café Lindner"));
    auto* zeilen = new QWidget;
    auto* zl = new QVBoxLayout(zeilen);
    zl->setContentsMargins(16, 16, 16, 16);
    zl->setSpacing(12);
    zl->addWidget(new FeldMitHilfe(k, feld, "Unternehmen", {"info.1"}));
    zl->addWidget(new HinweisBox("Der Kontostand bleibt in allen Monaten positiv.", false));
    zl->addWidget(new HinweisBox("Im August 2026 fehlen 4.310 € auf dem Konto.", true));

    auto* knoepfe = new QWidget;
    auto* kl = new QHBoxLayout(knoepfe);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->setSpacing(12);
    kl->addWidget(umrandeterKnopf(QStringLiteral("Plan aus Datei laden")));
    kl->addWidget(gefuellterKnopf(QStringLiteral("Neuen Plan anlegen")));

    layout->addWidget(new SeitenInhalt({
        new AbschnittsTitel(k, "Mein Unternehmen", {"3B8", "3B13"}, new JahresAuswahl(2026, 5, 1, nullptr)),
        kacheln,
        new Karte(etikett("Eine tippbare Karte mit Inhalt, 16 Pixel Innenabstand."), [] {}),
        new KartenAbschnitt(k, "Grunddaten", {zeilen}, {"info.2"}),
        new SteuerHinweis,
        new DokumentLinks(k),
        knoepfe,
    }));
    fenster.resize(1200, 900);
    fenster.show();
    speichere(fenster, "seite_1200");
    // The same page is made narrow instead of being built anew, so this picture also shows that
    // the layout copes with a change of width while open.
    fenster.resize(560, 900);
    Kontext hier = k;
    // The message belongs in this picture, so a copy of the context names fenster as its window. k
    // stays as the page's widgets received it.
    hier.fenster = &fenster;
    zeigeMeldung(hier, "Letzte Änderung rückgängig gemacht",
                 {.aktion = MeldungsAktion{"Wiederherstellen", [] {}}});
    speichere(fenster, "seite_560");
}

TEST_F(Bildschirmfotos, BlaetterUndAnsicht)
{
    test::BildschirmUmgebung u;
    u.fenster->resize(1000, 720);
    u.fenster->setAutoFillBackground(true);
    u.fenster->show();
    Kontext k = u.kontext();

    // The call returns the open dialog without waiting for an answer, which lets the test take the
    // picture and then close the dialog itself with reject().
    QDialog* blatt = zeigeFormularBlatt<int>(
        k,
        [](const Kontext&, std::function<void()>) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(new QLineEdit(QStringLiteral("0")));
            return w;
        },
        "Preis je Stück", [] { return std::optional<int>(1); }, nullptr,
        FormularBlattExtras<int>{
            [] { return std::optional<int>(0); },
            [] { return std::optional<std::string>("Bitte einen Preis über 0 eingeben."); }});
    speichere(*blatt, "formular_blatt");
    blatt->reject();

    zeigeHilfe(k, "Rechtsform", {"info.4", "info.75"});
    // The help sheet is looked up by object name below the context's window. A missing sheet ends
    // the test here, before the pointer is used.
    auto* hilfe = u.fenster->findChild<QDialog*>(QStringLiteral("hilfe_blatt"));
    ASSERT_NE(hilfe, nullptr);
    speichere(*hilfe, "hilfe_blatt");
    hilfe->reject();

    // Nothing is expected to answer on port 1 of the local machine, and no copy of x.pdf is put
    // into the folder, so the view has no document to show and the picture gets its error state.
    DokumentAnsicht ansicht(k, "Handbuch (PDF)", "http://127.0.0.1:1/doku/x.pdf",
                            pfadAusUtf8(u.ordner.path().toStdString()));
    ansicht.resize(1000, 600);
    ansicht.show();
    // Loading finishes through the event loop, so the test keeps it running until the state leaves
    // laedt, for at most 15 seconds. A plain sleep would hold the load up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    speichere(ansicht, "dokument_fehler");

    QByteArray pdf;
    {
        // The PDF is complete once its painter has ended. Locals are destroyed in reverse order,
        // here painter, writer, buffer, and the block makes that happen before pdf is handed to
        // the server.
        QBuffer puffer(&pdf);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter schreiber(&puffer);
        QPainter maler(&schreiber);
        maler.setFont(themaSchrift(200, QFont::Bold));
        maler.drawText(QRect(0, 0, schreiber.width(), 2000), Qt::AlignCenter,
                       QStringLiteral("Benutzerhandbuch"));
    }
    test::KleinerServer server;
    server.antworten = {{200, {}, pdf}};
    DokumentAnsicht fertig(k, "Handbuch (PDF)", server.adresse("/doku/Handbuch.pdf").toStdString(),
                           pfadAusUtf8(u.ordner.path().toStdString()));
    fertig.resize(1000, 600);
    fertig.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fertig.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    // Leaving laedt can also mean failure, so the picture counts as the finished document only
    // with this check.
    EXPECT_EQ(fertig.zustand(), DokumentAnsicht::Zustand::fertig);
    QTest::qWait(300); // the view renders its pages asynchronously
    speichere(fertig, "dokument_ansicht");
}

TEST_F(Bildschirmfotos, EinrichtungPlanansichtDiagnose)
{
    test::BildschirmUmgebung u;
    u.fenster->resize(1000, 720);
    u.fenster->show();
    Kontext k = u.kontext();

    EinrichtungsDialog einrichtung(k, nullptr, 2026);
    einrichtung.resize(900, 720);
    einrichtung.show();
    speichere(einrichtung, "einrichtung");
    auto* monat = einrichtung.findChild<QComboBox*>(QStringLiteral("einrichtung_startmonat"));
    ASSERT_NE(monat, nullptr);
    monat->setFocus();
    monat->showPopup();
    QApplication::processEvents();
    // The open month list is a window of its own and would be missing from a grab of the dialog.
    // window() leads from the list view to that popup, which is saved directly, without the button
    // check in speichere().
    QWidget* liste = monat->view()->window();
    liste->grab().save(ordner() + QStringLiteral("/einrichtung_monate.png"));
    monat->hidePopup();

    const std::string id = u.speicher.fuegePlanHinzu(test::ladeGoldenPlan("einzelunternehmen"))->planId();
    // The name is long enough to need cutting at both widths, and its <b> tags would show up as
    // bold type in the picture if the title took them for markup.
    u.speicher.aktualisierePlan(id, [](Json& d) {
        d["name"] =
            "Schreinerei Adler <b>FETT</b> – Werkstatt für Massivholzmöbel, Innenausbau und Restaurierung";
    });
    {
        PlanAnsicht ansicht(k, id, std::nullopt);
        ansicht.resize(1280, 720);
        ansicht.show();
        test::warteAufbau();
        speichere(ansicht, "planansicht_breit");
        // The long name is cut within the title bar and leaves the history buttons free.
        zeigtGanz(ansicht,
                  {"seiten_navigation", "titel_plan", "titel_seite", "rueckgaengig", "wiederherstellen",
                   "verlauf_hilfe"},
                  "planansicht_breit");
        auto* titel = ansicht.findChild<QWidget*>(QStringLiteral("titel_plan"));
        auto* zurueck = ansicht.findChild<QWidget*>(QStringLiteral("rueckgaengig"));
        ASSERT_TRUE(titel && zurueck);
        // Both rectangles are expressed relative to ansicht, so they can be compared even if the
        // two widgets have different parents.
        EXPECT_FALSE(test::rechteckIn(&ansicht, titel).intersects(test::rechteckIn(&ansicht, zurueck)));
        ansicht.resize(700, 900);
        test::warteAufbau();
        speichere(ansicht, "planansicht_schmal");
        zeigtGanz(ansicht,
                  {"untere_leiste", "ziel_ueberblick", "ziel_eingaben", "ziel_auswertung", "ziel_export",
                   "titel_plan", "rueckgaengig"},
                  "planansicht_schmal");
        // At 700 pixels the bottom bar with its four targets stands in for the side navigation,
        // which therefore must not be wholly on view any more.
        EXPECT_FALSE(
            test::ganzSichtbar(&ansicht, ansicht.findChild<QWidget*>(QStringLiteral("seiten_navigation"))));
    }

    // The settings are written first, because lesePruefmodus() and starteDiagnose() take their
    // starting state from this storage. The log is a JSON array, here with one line, and
    // diagnoseLaeuft names a step that was still running.
    ASSERT_TRUE(setzeEinstellung(u.ablage, einstellung::pruefmodus, "1"));
    ASSERT_TRUE(setzeEinstellung(u.ablage, einstellung::diagnoseLog, R"(["09:00:00  Start · native App"])"));
    ASSERT_TRUE(setzeEinstellung(u.ablage, einstellung::diagnoseLaeuft, "Plan geöffnet (09:01:02)"));
    lesePruefmodus(u.ablage);
    starteDiagnose(u.ablage);
    DiagnoseSeite diagnose(k);
    diagnose.resize(800, 600);
    diagnose.show();
    speichere(diagnose, "diagnose");
    // The diagnosis was started on u.ablage and is not owned by the test, so it is reset while
    // that storage still exists.
    setzeDiagnoseZurueck();
}

TEST_F(Bildschirmfotos, StartseiteUndSprachwahl)
{
    test::BildschirmUmgebung u;
    // The <i> tags show in the picture whether a card prints plan names as typed. Both plans are
    // in place before meldeGeladen() reports loading as done.
    u.speicher.fuegePlanHinzu(test::planDokument("Café <i>Lindner</i>"));
    u.speicher.fuegePlanHinzu(test::planDokument("Bäckerei Korn"));
    u.speicher.meldeGeladen();
    u.fenster->resize(1100, 760);
    u.fenster->show();
    StartSeite seite(u.kontext());
    seite.resize(1100, 760);
    seite.show();
    test::verarbeite();
    // The tab reason makes the focus look like keyboard use, so the picture can show the focus
    // mark. Without a card the picture is still taken, just without focus.
    if (auto* karte = seite.findChild<QWidget*>(QStringLiteral("plan_karte")))
        karte->setFocus(Qt::TabFocusReason);
    test::verarbeite();
    speichere(seite, "startseite");
    // The handler must be in place before the click below opens the dialog. It takes the picture
    // and rejects the dialog, so a dialog that blocks its caller lets the click return.
    test::beiNaechstemDialog([](QDialog& dialog) {
        QApplication::processEvents();
        dialog.grab().save(ordner() + QStringLiteral("/sprachwahl.png"));
        dialog.reject();
    });
    QMetaObject::invokeMethod(seite.findChild<QToolButton*>(QStringLiteral("sprache_knopf")), "click");
}

} // namespace
} // namespace kwx
