/*
 * Builds info pages from a small JSON table held in a process-wide value and inspects the widget
 * tree that comes out. A page is judged as it stands after construction, so each test sets
 * language, loaded texts, consent flag and consent date first and creates the page afterwards. The
 * lookup helpers go through the tree by dynamic cast, with object names as a second check. SetUp
 * loads the same table for each test, and TearDown puts the shared values back so that no consent
 * or language leaks into the next one.
 */
#include "shell/hilfe/info_seite.h"

#include "core/sprache.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/link_text.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// The screen element classes carry no meta object, so findChild cannot tell them apart.
template <typename T> QList<T*> alle(QWidget* wurzel)
{
    QList<T*> gefunden;
    // The search covers the whole subtree but not the root itself, so a root that is a T is not
    // counted.
    for (QWidget* w : wurzel->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) gefunden << t;
    return gefunden;
}

// Null stands for no match as well as for several, so a non-null result proves that exactly one
// element exists.
template <typename T> T* eines(QWidget* wurzel)
{
    const auto gefunden = alle<T>(wurzel);
    return gefunden.size() == 1 ? gefunden.front() : nullptr;
}

class InfoSeiteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // In a text list, position 0 is German and position 1 English. The second guide block
        // leaves English empty to force the fallback.
        infoTexte() = Json::parse(R"({
            "anleitung": [{"art": "h", "t": ["So geht es", "How it works"]},
                          {"t": ["Siehe https://www.orvanta.example/hilfe für mehr.", ""]}],
            "bedingungen": [{"t": ["Bedingungstext"]}]})");
    }
    void TearDown() override
    {
        infoTexte().reset();
        bedingungenAkzeptiert() = false;
        zustimmungsDatum().reset();
        setzeAktuelleSprache(Sprache::de);
    }
};

TEST_F(InfoSeiteTest, AnleitungZeigtDieBloeckeMitTitel)
{
    setzeAktuelleSprache(Sprache::en);
    InfoSeite seite(Kontext{}, InfoTeil::anleitung);
    // The label follows the loaded table, which other tests of this process may have filled.
    EXPECT_EQ(seite.findChild<QLabel*>("seite_titel")->text(),
              QString::fromStdString(uebersetze("Anleitung")));
    const auto bloecke = alle<LinkText>(&seite);
    ASSERT_EQ(bloecke.size(), 2);
    EXPECT_EQ(bloecke[0]->objectName(), "info_ueberschrift");
    EXPECT_EQ(bloecke[1]->objectName(), "info_absatz");
    // The English paragraph is empty, so the German one shows, with its address as a link.
    ASSERT_EQ(bloecke[1]->links().size(), 1u);
    EXPECT_EQ(bloecke[1]->links()[0].second, QUrl("https://www.orvanta.example/hilfe"));
    EXPECT_EQ(eines<HinweisBox>(&seite), nullptr);
}

TEST_F(InfoSeiteTest, ZustimmungsZeileNurAufDenBedingungenNachDerZustimmung)
{
    {
        // Each page lives in its own block and is gone before the consent values change, so the
        // next page is built from the new values.
        InfoSeite seite(Kontext{}, InfoTeil::bedingungen);
        EXPECT_EQ(eines<HinweisBox>(&seite), nullptr);
    }
    bedingungenAkzeptiert() = true;
    // Day, month, hour and minute are padded to two digits in the sentence: 3, 5, 9, 7 become
    // 05.03. and 09:07.
    zustimmungsDatum() = LokaleZeit{2027, 3, 5, 9, 7, 0};
    {
        InfoSeite seite(Kontext{}, InfoTeil::bedingungen);
        auto* box = eines<HinweisBox>(&seite);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "zustimmung_datum");
        EXPECT_FALSE(box->istWarnung());
        bool gefunden = false;
        for (auto* label : box->findChildren<QLabel*>())
            gefunden |= label->text().contains("am 05.03.2027 um 09:07 Uhr zugestimmt (Fassung 2026-11).");
        EXPECT_TRUE(gefunden);
        EXPECT_EQ(seite.findChild<QLabel*>("seite_titel")->text(), "Nutzungsbedingungen");
    }
    {
        // Consent and date are still set here, so it is the page part alone that keeps the box
        // away.
        InfoSeite seite(Kontext{}, InfoTeil::anleitung);
        EXPECT_EQ(eines<HinweisBox>(&seite), nullptr);
    }
    // The consent flag stays true. Without a date the box still appears, with a different
    // sentence.
    zustimmungsDatum().reset();
    {
        InfoSeite seite(Kontext{}, InfoTeil::bedingungen);
        auto* box = eines<HinweisBox>(&seite);
        ASSERT_NE(box, nullptr);
        bool gefunden = false;
        for (auto* label : box->findChildren<QLabel*>())
            gefunden |= label->text().contains("in älteren App-Versionen noch nicht gespeichert");
        EXPECT_TRUE(gefunden);
    }
}

TEST_F(InfoSeiteTest, OhneAssetIstDieSeiteLeer)
{
    infoTexte().reset();
    InfoSeite seite(Kontext{}, InfoTeil::anleitung);
    EXPECT_TRUE(alle<LinkText>(&seite).isEmpty());
}

TEST_F(InfoSeiteTest, ZurueckSchliesstDieSeiteUndMeldetEs)
{
    QWidget fenster;
    Kontext kontext;
    kontext.fenster = &fenster;
    QWidget* gezeigt = nullptr;
    // The callback merely records the page, which is why the test has to show it itself before
    // clicking.
    kontext.zeigeSeite = [&](QWidget* seite) { gezeigt = seite; };
    bool geschlossen = false;
    auto* seite = oeffneInfoSeite(kontext, InfoTeil::bedingungen, [&] { geschlossen = true; });
    EXPECT_EQ(gezeigt, seite);
    seite->show();
    seite->findChild<QToolButton*>("seite_zurueck")->click();
    // No event loop runs here, so a deletion posted by the click would stay pending. This carries
    // it out while the captured locals still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(geschlossen);
}

} // namespace
} // namespace kwx
