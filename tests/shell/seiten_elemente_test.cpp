// The shared screen elements, and screenshots of them for a look at the whole kit.
#include "../core_qt/bildschirm_test_hilfen.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "shell/abschnitts_titel.h"
#include "shell/app_thema.h"
#include "shell/dokument_ansicht.h"
#include "shell/formular_blatt.h"
#include "shell/hilfe.h"
#include "shell/hinweis_box.h"
#include "shell/jahres_auswahl.h"
#include "shell/karte.h"
#include "shell/seiten_inhalt.h"
#include "shell/speicher_fehler_band.h"
#include "shell/steuer_hinweis.h"
#include "test_server.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// Word wrap makes the label's height depend on its width, which the layout tests below rely on.
// The label has no parent yet; whatever it is placed in takes it over.
QWidget* etikett(const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setWordWrap(true);
    return l;
}

class SeitenElementeTest : public ::testing::Test
{
  protected:
    // Runs once before the suite's first test. Theme and help texts belong to the whole program,
    // so a test that replaces them has to put them back.
    static void SetUpTestSuite()
    {
        wendeAppThemaAn(*qApp, QString::fromUtf8(KWX_ASSETS));
        ladeHilfetexteAusOrdner(KWX_ASSETS);
    }
};

TEST_F(SeitenElementeTest, ThemaSetztDieMitgelieferteSchrift)
{
    EXPECT_EQ(appThema().schriftFamilie, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QApplication::font().family(), appThema().schriftFamilie);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(244, 248, 251));
}

TEST_F(SeitenElementeTest, SeitenInhaltBleibt960BreitUndMittig)
{
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* a = etikett("Erster Abschnitt");
    auto* b = etikett("Zweiter Abschnitt");
    auto* seite = new SeitenInhalt({a, b});
    layout->addWidget(seite);
    fenster.resize(1200, 700);
    fenster.show();
    QApplication::processEvents();
    // Maps the column's corner into the viewport, so that left and top are distances from the
    // visible edge and not from some inner parent.
    const QRect spalte(seite->spalte()->mapTo(seite->viewport(), QPoint()), seite->spalte()->size());
    EXPECT_EQ(spalte.width(), 960);
    // Half of the spare width lies on the left: a viewport of 1200 gives (1200 - 960) / 2 = 120.
    EXPECT_EQ(spalte.left(), (seite->viewport()->width() - 960) / 2);
    EXPECT_EQ(spalte.top(), 20);
    EXPECT_EQ(a->width(), 960);
    // The gap is measured from the bottom of the first child to the top of the second, so it holds
    // whatever height the labels get.
    EXPECT_EQ(b->y() - (a->y() + a->height()), 14);

    // Narrow: the column takes the width less 20 on each side.
    fenster.resize(600, 700);
    QApplication::processEvents();
    // The viewport's width is used instead of 600 because a scroll bar could take part of the
    // window. At a full 600 the column would be 560.
    EXPECT_EQ(seite->spalte()->width(), seite->viewport()->width() - 40);
}

TEST_F(SeitenElementeTest, LangerSeitenInhaltRollt)
{
    std::vector<QWidget*> kinder;
    for (int i = 0; i < 30; ++i)
        kinder.push_back(
            etikett("Zeile mit etwas Text, die auf schmalen Fenstern umbricht und dann höher wird."));
    SeitenInhalt seite(kinder);
    seite.resize(500, 400);
    seite.show();
    QApplication::processEvents();
    EXPECT_GT(seite.verticalScrollBar()->maximum(), 0);
    // The column ends exactly where the last child ends, so no spacing follows it. This also fails
    // if the height is worked out for a width other than the one the labels wrap at.
    EXPECT_EQ(seite.spalte()->height(), kinder.back()->y() + kinder.back()->height());
    // The scrolled widget adds at least 20 above and 20 below the column; otherwise the last line
    // would touch the edge when scrolled to the end.
    EXPECT_GE(seite.widget()->height(), seite.spalte()->height() + 40);
}

TEST_F(SeitenElementeTest, SeitenInhaltMitEinemKindHatKeinenAbstand)
{
    auto* a = etikett("Allein");
    SeitenInhalt seite({a});
    seite.resize(800, 400);
    seite.show();
    QApplication::processEvents();
    // Spacing goes between children only, so a single child fills the column from top to bottom.
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(a->height(), seite.spalte()->height());
}

// The control reports a tap by index and leaves the choice to its owner, which is why the checked
// chip does not move here.
TEST_F(SeitenElementeTest, JahresAuswahlMeldetJedenTippUndWaehltNichtSelbst)
{
    std::vector<int> getippt;
    JahresAuswahl auswahl(2026, 14, 2, [&](int i) { getippt.push_back(i); });
    auswahl.resize(400, auswahl.height());
    auswahl.show();
    QApplication::processEvents();
    EXPECT_EQ(auswahl.chip(0)->text(), QStringLiteral("2026"));
    // Chips count up from the first year, so index 13 is 2026 + 13 = 2039.
    EXPECT_EQ(auswahl.chip(13)->text(), QStringLiteral("2039"));
    EXPECT_TRUE(auswahl.chip(2)->isChecked());
    EXPECT_GT(auswahl.horizontalScrollBar()->maximum(), 0); // 14 years do not fit in 400
    QTest::mouseClick(auswahl.chip(5), Qt::LeftButton);
    QTest::mouseClick(auswahl.chip(2), Qt::LeftButton);
    // The tap on chip 2 is reported although that chip is already chosen.
    EXPECT_EQ(getippt, (std::vector<int>{5, 2}));
    EXPECT_FALSE(auswahl.chip(5)->isChecked());
    EXPECT_TRUE(auswahl.chip(2)->isChecked());

    // Index 7 lies outside the three chips 0 to 2. That is accepted and leaves every chip
    // unchecked.
    JahresAuswahl ausserhalb(2026, 3, 7, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ausserhalb.chip(i)->isChecked());
}

TEST_F(SeitenElementeTest, AbschnittsTitelZeigtHilfeNurMitText)
{
    test::BildschirmUmgebung u;
    // Replaces the loaded help texts with one known key, so that "fehlt" surely has no text.
    setzeHilfetexte({{"info.1", std::vector<std::string>(11, "Text")}});
    AbschnittsTitel ohneSchluessel(u.kontext(), "Grunddaten", {});
    AbschnittsTitel ohneText(u.kontext(), "Grunddaten", {"fehlt"});
    AbschnittsTitel mitText(u.kontext(), "Grunddaten", {"fehlt", "info.1"});
    // Without keys no button is built. With keys but no text it exists and is hidden, and one key
    // with a text is enough to show it.
    EXPECT_EQ(ohneSchluessel.findChild<QWidget*>(QStringLiteral("hilfe_knopf")), nullptr);
    ASSERT_NE(ohneText.findChild<QWidget*>(QStringLiteral("hilfe_knopf")), nullptr);
    // The titles are never shown, so isVisible would be false for both. isHidden tells whether the
    // button itself was hidden.
    EXPECT_TRUE(ohneText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    EXPECT_FALSE(mitText.findChild<QWidget*>(QStringLiteral("hilfe_knopf"))->isHidden());
    // Brings back the real help texts for the tests that follow.
    ladeHilfetexteAusOrdner(KWX_ASSETS);
}

TEST_F(SeitenElementeTest, KarteReagiertNurMitAktion)
{
    int getippt = 0;
    Karte still(etikett("still"));
    Karte tippbar(etikett("tippbar"), [&] { ++getippt; });
    still.resize(300, 80);
    tippbar.resize(300, 80);
    EXPECT_FALSE(still.istTippbar());
    EXPECT_EQ(still.cursor().shape(), Qt::ArrowCursor);
    // A card without an action has to take a click without effect; the counter of 1 below comes
    // from the second card alone.
    QTest::mouseClick(&still, Qt::LeftButton);
    QTest::mouseClick(&tippbar, Qt::LeftButton);
    EXPECT_EQ(getippt, 1);
    EXPECT_EQ(tippbar.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SeitenElementeTest, SpeicherFehlerBandFolgtDemSpeicher)
{
    test::BildschirmUmgebung u;
    const std::string id = u.neuerPlan();
    QWidget seite;
    auto* layout = new QVBoxLayout(&seite);
    auto* band = new SpeicherFehlerBand(u.kontext());
    layout->addWidget(band);
    layout->addStretch(1);
    seite.resize(800, 400);
    seite.show();
    QApplication::processEvents();
    EXPECT_FALSE(band->isVisible());
    // While nothing has failed, the inner band does not exist at all, so the search by name finds
    // nothing.
    EXPECT_EQ(seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band")), nullptr);

    // Saving this plan now fails. The change that follows is what triggers the failing save.
    u.scheitert.insert(id);
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "X"; });
    // Lets the band react to the store before its content is searched for.
    QApplication::processEvents();
    auto* gezeigt = seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band"));
    ASSERT_NE(gezeigt, nullptr);
    EXPECT_TRUE(gezeigt->isVisible());
    QStringList texte;
    for (auto* l : gezeigt->findChildren<QLabel*>())
        texte << l->text();
    EXPECT_TRUE(texte.contains(QStringLiteral("Nicht gespeichert")));

    // With the failure lifted, the next successful save has to take the band away again.
    u.scheitert.clear();
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "Y"; });
    QApplication::processEvents();
    // processEvents leaves deferred deletions waiting. Without this call the old band could still
    // be found by name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ(seite.findChild<QWidget*>(QStringLiteral("speicherfehler_band")), nullptr);
}

// Screenshots of the kit, written into the build folder, to look at as one program.
class Bildschirmfotos : public SeitenElementeTest
{
  protected:
    // mkpath also succeeds when the folder is already there, so each screenshot can ask for the
    // path anew.
    static QString ordner()
    {
        const QString o = QString::fromUtf8(KWX_BUILD) + QStringLiteral("/bildschirmfotos");
        QDir().mkpath(o);
        return o;
    }
    static void speichere(QWidget& w, const char* name)
    {
        // Pending layout and paint work has to finish first, or the picture could show the state
        // before the last resize.
        QApplication::processEvents();
        EXPECT_TRUE(
            w.grab().save(ordner() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }
};

TEST_F(Bildschirmfotos, Seite)
{
    test::BildschirmUmgebung u;
    const std::string id = u.neuerPlan();
    // Provokes a failed save so that the error band appears in the picture.
    u.scheitert.insert(id);
    u.speicher.aktualisierePlan(id, [](Json& d) { d["name"] = "X"; });

    QWidget fenster;
    fenster.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Kontext k = u.kontext();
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

    // The page's children, from top to bottom. A null callback will do for the year control
    // because nobody taps it here.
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
    // The same window is used again at a narrow width, so both pictures show the same content.
    fenster.resize(560, 900);
    Kontext hier = k;
    // The message goes through a copy of the context that names the photographed window; the other
    // elements keep the environment's own window.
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

    // The call returns while the sheet is open, so the test can photograph it and then close it
    // itself.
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
    // Closed before the help opens, so that the two sheets do not overlap.
    blatt->reject();

    zeigeHilfe(k, "Rechtsform", {"info.4", "info.75"});
    // The help call's result is not used here, so its dialog is looked up by name among the
    // window's children.
    auto* hilfe = u.fenster->findChild<QDialog*>(QStringLiteral("hilfe_blatt"));
    ASSERT_NE(hilfe, nullptr);
    speichere(*hilfe, "hilfe_blatt");
    hilfe->reject();

    // No server is expected on this local port, so the download fails and the view can be
    // photographed in its error state.
    DokumentAnsicht ansicht(k, "Handbuch (PDF)", "http://127.0.0.1:1/doku/x.pdf",
                            pfadAusUtf8(u.ordner.path().toStdString()));
    ansicht.resize(1000, 600);
    ansicht.show();
    // Loading runs through the event loop. The wait ends as soon as the state leaves loading, or
    // fails after 15 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    speichere(ansicht, "dokument_fehler");

    QByteArray pdf;
    {
        // The inner block matters: painter, writer and buffer are destroyed in reverse order at
        // its end, which completes the PDF before its bytes are handed to the server.
        QBuffer puffer(&pdf);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter schreiber(&puffer);
        QPainter maler(&schreiber);
        maler.setFont(themaSchrift(200, QFont::Bold));
        maler.drawText(QRect(0, 0, schreiber.width(), 2000), Qt::AlignCenter,
                       QStringLiteral("Benutzerhandbuch"));
    }
    test::KleinerServer server;
    // One prepared answer with status 200 and the PDF just drawn, so the success case needs no
    // outside network.
    server.antworten = {{200, {}, pdf}};
    DokumentAnsicht fertig(k, "Handbuch (PDF)", server.adresse("/doku/Handbuch.pdf").toStdString(),
                           pfadAusUtf8(u.ordner.path().toStdString()));
    fertig.resize(1000, 600);
    fertig.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fertig.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    EXPECT_EQ(fertig.zustand(), DokumentAnsicht::Zustand::fertig);
    QTest::qWait(300); // the view renders its pages asynchronously
    speichere(fertig, "dokument_ansicht");
}

} // namespace
} // namespace kwx
