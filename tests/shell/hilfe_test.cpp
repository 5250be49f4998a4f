/*
 * Follows help texts from loading to display: lookup by key and language, the help button, the
 * sheet it opens, the tax note and the links inside a text. The texts sit in one map shared by the
 * program; hilfeText picks from it by the current language, and the sheet shows each one found in
 * a LinkText. HilfeTest swaps that map for a small one and puts the old one back afterwards. The
 * LinkText tests need no map, as they build the widget directly from a string.
 */
#include "shell/hilfe/hilfe.h"

#include "core/sprache.h"
#include "core/uebersetzung.h"
#include "shell/bausteine/link_text.h"
#include "shell/bausteine/oeffne_extern.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "shell/plan/steuer_hinweis.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// An entry with one slot per language, German first and English second. The rest stay empty, which
// is what the fallback to German needs.
std::vector<std::string> elf(std::string de, std::string en = "")
{
    std::vector<std::string> t(11);
    t[0] = std::move(de);
    t[1] = std::move(en);
    return t;
}

class HilfeTest : public ::testing::Test
{
  protected:
    QWidget fenster;
    Kontext kontext;
    // Copied while the fixture is constructed, which is before SetUp replaces the texts.
    HilfeTexteKarte vorher = hilfeTexte();

    void SetUp() override
    {
        // info.3 is a known key with empty texts, unlike a key that is missing altogether; the
        // tests rely on that difference. info.4 and 3B11 serve as tax-related keys.
        setzeHilfetexte({{"info.1", elf("Der Name deines Unternehmens.", "Your company's name.")},
                         {"info.2", elf("Nur deutsch.")},
                         {"info.3", elf("", "")},
                         {"info.4", elf("Rechtsform und Steuern.")},
                         {"3B11", elf("Umsatzsteuer.")}});
        fenster.resize(900, 700);
        fenster.show();
        kontext.fenster = &fenster;
    }
    // Both the language and the texts outlive the test, so both have to be set back.
    void TearDown() override
    {
        setzeAktuelleSprache(Sprache::de);
        setzeHilfetexte(vorher);
    }

    QDialog* blatt() { return fenster.findChild<QDialog*>(QStringLiteral("hilfe_blatt")); }
};

TEST_F(HilfeTest, TextInDerSpracheSonstDeutsch)
{
    // Four outcomes: the English text, German where English is empty, an empty string where both
    // are empty, and nullopt only for an unknown key.
    setzeAktuelleSprache(Sprache::en);
    EXPECT_EQ(hilfeText("info.1"), "Your company's name.");
    EXPECT_EQ(hilfeText("info.2"), "Nur deutsch.");
    EXPECT_EQ(hilfeText("info.3"), "");
    EXPECT_EQ(hilfeText("info.99"), std::nullopt);
}

TEST_F(HilfeTest, LadenBrichtBeimErstenFehlerAbUndBehaeltDasGeleseneVorher)
{
    setzeHilfetexte({});
    // "b" is not a list, so loading stops there: "a" has been taken over by then, and "c" is never
    // reached.
    ladeHilfetexte(R"({"a": ["A"], "b": "kaputt", "c": ["C"]})");
    EXPECT_EQ(hilfeText("a"), "A");
    EXPECT_EQ(hilfeText("c"), std::nullopt);
    // The byte \xff is not valid UTF-8, and the next document is a list and not an object. Neither
    // call may throw or touch the one text already loaded.
    ladeHilfetexte("{\"d\": [\"\xff\"]}");
    ladeHilfetexte("[1, 2]");
    EXPECT_EQ(hilfeTexte().size(), 1u);
}

TEST_F(HilfeTest, KnopfOhneTextNimmtKeinenPlatz)
{
    HilfeKnopf ohne(kontext, "Titel", {"gibt.es.nicht"});
    HilfeKnopf mit(kontext, "Titel", {"gibt.es.nicht", "info.3"});
    EXPECT_FALSE(ohne.hatHilfe());
    // isHidden is true only for a widget that was hidden on purpose. isVisible would be false for
    // both buttons, as neither has been shown.
    EXPECT_TRUE(ohne.isHidden());
    EXPECT_TRUE(mit.hatHilfe()); // an empty text is still a text
    EXPECT_EQ(mit.toolTip(), QStringLiteral("Hilfe"));
}

TEST_F(HilfeTest, BlattZeigtDieTexteDerSchluesselInIhrerReihenfolge)
{
    // Four keys give three texts: the unknown one drops out without a gap, and the repeated one is
    // shown twice.
    HilfeKnopf knopf(kontext, "Unternehmen", {"info.2", "fehlt", "info.1", "info.2"}, &fenster);
    QTest::mouseClick(&knopf, Qt::LeftButton);
    ASSERT_NE(blatt(), nullptr);
    QStringList texte;
    for (auto* t : blatt()->findChildren<LinkText*>(QStringLiteral("hilfe_text")))
        texte << QString::fromStdString(t->quelltext());
    EXPECT_EQ(texte,
              (QStringList{QStringLiteral("Nur deutsch."), QStringLiteral("Der Name deines Unternehmens."),
                           QStringLiteral("Nur deutsch.")}));
    EXPECT_EQ(blatt()->findChild<QWidget*>(QStringLiteral("steuer_hinweis")), nullptr);
    blatt()->reject();
}

TEST_F(HilfeTest, SteuerhinweisGenauEinmalUeberDenTexten)
{
    // One tax-related key among several is enough.
    EXPECT_TRUE(betrifftSteuern({"info.1", "info.4"}));
    EXPECT_FALSE(betrifftSteuern({"info.1", "info.3"}));
    // Guards the set against accidental change; whoever adds or removes a key has to adjust the
    // number.
    EXPECT_EQ(steuerHilfeSchluessel().size(), 46u);
    // Two of the three keys concern taxes, so a note per text would show up as a second one.
    zeigeHilfe(kontext, "Steuern", {"info.4", "3B11", "info.1"});
    ASSERT_NE(blatt(), nullptr);
    const auto hinweise = blatt()->findChildren<QWidget*>(QStringLiteral("steuer_hinweis"));
    ASSERT_EQ(hinweise.size(), 1);
    const auto texte = blatt()->findChildren<LinkText*>(QStringLiteral("hilfe_text"));
    ASSERT_EQ(texte.size(), 3);
    // Positions are valid only after the layout has run, hence show() and the event processing
    // before the comparison.
    blatt()->show();
    QApplication::processEvents();
    // mapTo brings both positions into the sheet's coordinates, because y() alone is relative to
    // each widget's own parent.
    EXPECT_LT(hinweise.front()->mapTo(blatt(), QPoint()).y(), texte.front()->mapTo(blatt(), QPoint()).y());
    blatt()->reject();
}

TEST_F(HilfeTest, HandbuchAusDemBlattSchliesstDasBlatt)
{
    // The pages get no parent here, so the test deletes them at its end. Through QPointer, a page
    // that is already gone becomes a harmless delete of null.
    std::vector<QPointer<QWidget>> seiten;
    kontext.zeigeSeite = [&](QWidget* seite) { seiten.emplace_back(seite); };
    zeigeHilfe(kontext, "Verlauf", {"info.1"}, new DokumentLinks(kontext));
    // The click may delete the sheet, so it is watched by a QPointer, and the check below accepts
    // a deleted sheet as well as a hidden one.
    QPointer<QDialog> offen = blatt();
    ASSERT_NE(offen, nullptr);
    offen->show();
    auto* handbuch = offen->findChild<QPushButton*>(QStringLiteral("link_handbuch"));
    ASSERT_NE(handbuch, nullptr);
    handbuch->click();
    EXPECT_TRUE(offen.isNull() || !offen->isVisible());
    ASSERT_EQ(seiten.size(), 1u);
    auto* ansicht = dynamic_cast<DokumentAnsicht*>(seiten[0].data());
    EXPECT_NE(ansicht, nullptr);
    // The page asks the network for the manual; a host lookup still running when the test program
    // ends crashes inside Qt's network code, so the load is waited for (it fails here).
    if (ansicht)
        for (int i = 0; i < 600 && ansicht->zustand() == DokumentAnsicht::Zustand::laedt; ++i)
            QTest::qWait(50);
    for (auto& s : seiten)
        delete s.data();
}

struct LinkFall
{
    const char* text;
    std::vector<std::pair<std::string, std::string>> links; // shown, address
};

TEST(LinkText, AdressenWerdenLinks)
{
    const LinkFall faelle[] = {
        {"Mehr unter www.example.org.", {{"www.example.org", "https://www.example.org"}}},
        {"Siehe https://example.org/a?b=1(Hinweis)",
         {{"https://example.org/a?b=1", "https://example.org/a?b=1"}}},
        {"(http://example.org/x), und mehr", {{"http://example.org/x", "http://example.org/x"}}},
        {"HTTPS://EXAMPLE.ORG ist keiner", {}},
        {"„www.example.org“ in Anführung", {{"www.example.org", "https://www.example.org"}}},
        {"Zwei: www.a.example und https://b.example!",
         {{"www.a.example", "https://www.a.example"}, {"https://b.example", "https://b.example"}}},
        {"Leer: https:// danach", {}},
    };
    for (const LinkFall& f : faelle) {
        LinkText text(f.text);
        std::vector<std::pair<std::string, std::string>> links;
        for (const auto& [gezeigt, adresse] : text.links())
            links.emplace_back(gezeigt, adresse.toString().toStdString());
        EXPECT_EQ(links, f.links) << f.text;
    }
}

TEST(LinkText, SatzzeichenBleibenText)
{
    LinkText text("Mehr unter www.example.org.");
    EXPECT_FALSE(text.istReinText());
    // The full stop has to follow the closing tag, so it stays visible but is not part of the
    // link.
    EXPECT_TRUE(text.text().contains(QStringLiteral(">www.example.org</a>.")));
}

TEST(LinkText, TippenOeffnetDieAdresse)
{
    std::vector<QUrl> geoeffnet;
    // Replaces the opener with one that only records, so no browser starts. It must be reset
    // before the test ends, because it refers to the local list.
    setzeExternOeffner([&](const QUrl& u) {
        geoeffnet.push_back(u);
        return true;
    });
    LinkText text("Unter www.example.org findest du mehr.");
    // Stands in for the tap: the signal carries the link's target, here "0", which leads to the
    // first address in the text.
    emit text.linkActivated(QStringLiteral("0"));
    setzeExternOeffner(nullptr);
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(geoeffnet[0], QUrl(QStringLiteral("https://www.example.org")));
}

// Each mark becomes an image that keeps its character as the alt text, and this alone requires
// rich text. Marks are not addresses, so links() stays empty.
TEST(LinkText, MarkenWerdenSymbole)
{
    LinkText schlicht("Ganz ohne Adresse.");
    EXPECT_TRUE(schlicht.istReinText());
    EXPECT_EQ(schlicht.textFormat(), Qt::PlainText);

    LinkText info("Tippe auf ⓘ neben dem Titel oder auf ⋮ oben.");
    EXPECT_FALSE(info.istReinText());
    EXPECT_EQ(info.textFormat(), Qt::RichText);
    EXPECT_EQ(info.text().count(QStringLiteral("<img ")), 2);
    EXPECT_TRUE(info.text().contains(QStringLiteral("alt=\"ⓘ\"")));
    EXPECT_TRUE(info.links().empty());
}

} // namespace
} // namespace kwx

namespace kwx {
namespace {

TEST(SteuerHinweis, TexteKommenBeimBauInDerAktuellenSprache)
{
    ladeUebersetzungenAusOrdner(KWX_ASSETS_QUELLE);
    // Each note is built under its own language, but both titles are read after the switch back to
    // German. The English one must keep the text it got when it was built.
    setzeAktuelleSprache(Sprache::en);
    SteuerHinweis englisch;
    setzeAktuelleSprache(Sprache::de);
    SteuerHinweis deutsch;
    auto titel = [](const QWidget& w) {
        return dynamic_cast<LinkText*>(w.findChild<QWidget*>(QStringLiteral("steuer_hinweis_titel")))
            ->quelltext();
    };
    EXPECT_EQ(englisch.objectName(), QStringLiteral("steuer_hinweis"));
    EXPECT_EQ(titel(englisch), "Note on tax figures");
    EXPECT_EQ(titel(deutsch), "Hinweis zu steuerlichen Angaben");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the text begins with this sentence.
    EXPECT_EQ(steuerHinweisText().rfind("KWX Zentavo bietet keine Steuer- oder Rechtsberatung.", 0), 0u);
}

} // namespace
} // namespace kwx
