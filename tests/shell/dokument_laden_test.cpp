/*
 * Tests loading a PDF over HTTP with a cached copy on disk, against a small local server whose
 * answers are set beforehand. The cache is a pair of files: the document and, beside it, an .etag
 * file whose entity tag goes out as If-None-Match on the next request. A usable 200 answer
 * replaces the document, while a 304 or a failure serves the copy, or gives an error text if there
 * is none. Further tests cover the view built on the loader, the logo link and the document
 * addresses by language.
 */
#include "shell/hilfe/dokument_laden.h"

#include "core/atomare_datei.h"
#include "core/sprache.h"
#include "shell/bausteine/oeffne_extern.h"
#include "shell/hilfe/adressen.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "test_server.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

namespace fs = std::filesystem;

QByteArray kleinesPdf(const QString& text)
{
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer end with this block, so the PDF is complete before bytes is returned.
        QPdfWriter schreiber(&puffer);
        QPainter maler(&schreiber);
        maler.drawText(QPointF(200, 200), text);
    }
    return bytes;
}

// An unreadable file gives "<fehlt>", which matches none of the expected contents, so the
// comparison fails with a telling message.
std::string lies(const fs::path& p)
{
    return leseDateiText(p, 1 << 26).value_or("<fehlt>");
}

// In these tests alt is what the cache holds and neu what the server sends, so comparing bytes
// tells where a result came from.
class DokumentLadenTest : public ::testing::Test
{
  protected:
    // Members are initialised in this order: ordner needs tmp, and datei and seite need ordner, so
    // they must not be rearranged.
    QTemporaryDir tmp;
    fs::path ordner = pfadAusUtf8(tmp.path().toStdString()) / "doku";
    fs::path datei = ordner / "Handbuch.pdf";
    fs::path seite = ordner / "Handbuch.pdf.etag";
    test::KleinerServer server;
    QByteArray alt = kleinesPdf(QStringLiteral("alt"));
    QByteArray neu = kleinesPdf(QStringLiteral("neu"));
    QObject empfaenger;

    // Puts alt into the cache as if loaded earlier. With a null etag no tag file is written, but
    // an existing one is not removed either. A failed ASSERT_TRUE leaves this helper, not the
    // calling test.
    void legeCacheAn(const char* etag)
    {
        fs::create_directories(ordner);
        ASSERT_TRUE(schreibeAtomar(datei, alt.toStdString()));
        if (etag) {
            ASSERT_TRUE(schreibeAtomar(seite, etag));
        }
    }

    // Turns the callback into a return value by running the event loop until the result is there.
    // After 15 seconds without one the test counts as failed and an empty result is returned.
    DokumentErgebnis lade()
    {
        std::optional<DokumentErgebnis> ergebnis;
        ladeDokument(server.adresse("/doku/Handbuch.pdf").toStdString(), ordner, &empfaenger,
                     [&](DokumentErgebnis e) { ergebnis = std::move(e); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ergebnis.has_value(); }, 15000));
        return ergebnis.value_or(DokumentErgebnis{});
    }

    QByteArray letzteAnfrage() const
    {
        return server.anfragen.empty() ? QByteArray() : server.anfragen.back();
    }
};

TEST_F(DokumentLadenTest, ErsteAntwortFuelltDenZwischenspeicherMitEntityTag)
{
    server.antworten = {{200, "ETag: \"v1\"\r\n", neu}};
    const DokumentErgebnis e = lade();
    ASSERT_TRUE(e.bytes) << e.fehler;
    EXPECT_EQ(*e.bytes, neu);
    EXPECT_EQ(lies(datei), neu.toStdString());
    EXPECT_EQ(lies(seite), "\"v1\"");
    // Nothing was cached, so the request must carry no condition. Header names ignore case, hence
    // the comparison in lower case.
    EXPECT_FALSE(letzteAnfrage().toLower().contains("if-none-match"));
}

TEST_F(DokumentLadenTest, Antwort304LiefertDieGespeicherteKopie)
{
    // The stored tag has a space before it and a line break after it. The request must carry it
    // trimmed, while the file itself stays as it was.
    legeCacheAn(" \"v1\"\n");
    server.antworten = {{304, {}, {}}};
    const DokumentErgebnis e = lade();
    ASSERT_TRUE(e.bytes) << e.fehler;
    EXPECT_EQ(*e.bytes, alt);
    EXPECT_TRUE(letzteAnfrage().toLower().contains("if-none-match: \"v1\"\r\n"));
    EXPECT_EQ(lies(seite), " \"v1\"\n");
}

// A 304 refers to a copy the client already has; without one there are no bytes to deliver, so the
// status becomes the error text.
TEST_F(DokumentLadenTest, Antwort304OhneKopieIstEinFehler)
{
    server.antworten = {{304, {}, {}}};
    const DokumentErgebnis e = lade();
    EXPECT_FALSE(e.bytes);
    EXPECT_EQ(e.fehler, "HTTP 304");
}

TEST_F(DokumentLadenTest, KopieOhneSeitendateiWirdOhneBedingungAngefragtUndErsetzt)
{
    legeCacheAn(nullptr);
    server.antworten = {{200, {}, neu}};
    const DokumentErgebnis e = lade();
    ASSERT_TRUE(e.bytes);
    EXPECT_EQ(*e.bytes, neu);
    EXPECT_FALSE(letzteAnfrage().toLower().contains("if-none-match"));
    EXPECT_EQ(lies(datei), neu.toStdString());
}

// The old tag describes the old bytes. Left beside the new document, it could bring a 304 that
// confirms the wrong content.
TEST_F(DokumentLadenTest, AntwortOhneEntityTagLoeschtDieSeitendatei)
{
    legeCacheAn("\"v1\"");
    server.antworten = {{200, {}, neu}};
    ASSERT_TRUE(lade().bytes);
    EXPECT_FALSE(fs::exists(seite));
}

// Every failed or unusable answer keeps the cached copy as it was and serves it.
TEST_F(DokumentLadenTest, SchlechteAntwortenErsetzenDieKopieNie)
{
    struct Fall
    {
        const char* name;
        test::KleinerServer::Antwort antwort;
    };
    // "abgebrochen" sends half the bytes but announces the full size. "ohne Ende" lacks the last
    // 40 bytes without announcing more, so the content has to give it away. "zu gross" sends 200
    // bytes and announces one more than the limit. The tag "x" would show up in the tag file if a
    // bad answer were stored.
    const Fall faelle[] = {
        {"404", {404, "ETag: \"x\"\r\n", "nicht da"}},
        {"500", {500, {}, {}}},
        {"kein PDF", {200, "ETag: \"x\"\r\n", "<html>Wartung</html>"}},
        {"abgebrochen", {200, "ETag: \"x\"\r\n", neu.left(neu.size() / 2), neu.size()}},
        {"ohne Ende", {200, "ETag: \"x\"\r\n", neu.left(neu.size() - 40)}},
        {"zu gross", {200, "ETag: \"x\"\r\n", neu.left(200), qint64(dokuHoechstGroesse) + 1}},
    };
    for (const Fall& f : faelle) {
        // The cache is set up again for each case, so damage done by one does not carry over to
        // the next.
        legeCacheAn("\"v1\"");
        server.antworten = {f.antwort};
        const DokumentErgebnis e = lade();
        ASSERT_TRUE(e.bytes) << f.name;
        EXPECT_EQ(*e.bytes, alt) << f.name;
        EXPECT_EQ(lies(datei), alt.toStdString()) << f.name;
        EXPECT_EQ(lies(seite), "\"v1\"") << f.name;
        // += changes its left side, so the suffix is added to a copy and datei keeps its value for
        // the next round.
        EXPECT_FALSE(fs::exists(fs::path(datei) += ".tmp")) << f.name;
    }
}

TEST_F(DokumentLadenTest, OhneVerbindungDieKopieSonstEinFehler)
{
    server.schliesse();
    DokumentErgebnis e = lade();
    EXPECT_FALSE(e.bytes);
    EXPECT_FALSE(e.fehler.empty());
    legeCacheAn("\"v1\"");
    e = lade();
    ASSERT_TRUE(e.bytes);
    EXPECT_EQ(*e.bytes, alt);
}

TEST_F(DokumentLadenTest, AntwortNachDemEndeDesEmpfaengersWirdVerworfen)
{
    server.antworten = {{200, {}, neu}};
    bool gerufen = false;
    auto* kurz = new QObject;
    ladeDokument(server.adresse("/doku/Handbuch.pdf").toStdString(), ordner, kurz,
                 [&](DokumentErgebnis) { gerufen = true; });
    // The receiver is deleted before the event loop runs again, so the answer can arrive only
    // after its end. The wait then gives a wrongly delivered callback time to show.
    delete kurz;
    QTest::qWait(300);
    EXPECT_FALSE(gerufen);
}

TEST(LogoLink, OeffnetDieWebseiteDesHerstellers)
{
    std::vector<QUrl> geoeffnet;
    // Records the address in place of opening a browser; true reports success to the caller.
    setzeExternOeffner([&](const QUrl& u) {
        geoeffnet.push_back(u);
        return true;
    });
    QPixmap bild(120, 40);
    bild.fill(Qt::darkBlue);
    LogoLink logo(bild, QStringLiteral("KWX Orvanta"), 36);
    auto* flaeche = logo.findChild<QWidget*>(QStringLiteral("logo_link"));
    ASSERT_NE(flaeche, nullptr);
    EXPECT_EQ(flaeche->toolTip(), QStringLiteral("Zur Webseite von Orvanta"));
    EXPECT_EQ(flaeche->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(flaeche, Qt::LeftButton);
    // Reset before ASSERT_EQ, which may leave the test early: the lambda refers to geoeffnet,
    // which ends with the test.
    setzeExternOeffner(nullptr);
    ASSERT_EQ(geoeffnet.size(), 1u);
    EXPECT_EQ(geoeffnet[0].toString().toStdString(), std::string(herstellerAdresse));
}

TEST(DokumentAdresse, DateinameFolgtDerSprache)
{
    struct Fall
    {
        Sprache sprache;
        const char* handbuch;
        const char* tutorial;
    };
    // French expects the English file names. The titles are derived from the address and come out
    // the same for all three languages.
    const Fall faelle[] = {
        {Sprache::de, "KWX-Zentavo-Benutzerhandbuch.pdf", "KWX-Zentavo-Tutorial.pdf"},
        {Sprache::en, "KWX-Zentavo-User-Manual.pdf", "KWX-Zentavo-Tutorial-EN.pdf"},
        {Sprache::fr, "KWX-Zentavo-User-Manual.pdf", "KWX-Zentavo-Tutorial-EN.pdf"},
    };
    for (const Fall& f : faelle) {
        setzeAktuelleSprache(f.sprache);
        EXPECT_TRUE(handbuchAdresse().ends_with(std::string("/doku/") + f.handbuch));
        EXPECT_TRUE(tutorialAdresse().ends_with(std::string("/doku/") + f.tutorial));
        EXPECT_TRUE(handbuchAdresse().starts_with("https://"));
        EXPECT_EQ(dokumentTitel(handbuchAdresse()), "Handbuch (PDF)");
        EXPECT_EQ(dokumentTitel(tutorialAdresse()), "Tutorial (PDF)");
    }
    // The language is shared state, so German is put back for the tests that follow.
    setzeAktuelleSprache(Sprache::de);
}

TEST_F(DokumentLadenTest, AnsichtOhneNetzUndKopieZeigtFehlerUndLaedtBeimErneutVersuchen)
{
    server.schliesse();
    const QString adresse = server.adresse("/doku/Handbuch.pdf");
    // The answer is set while the server is closed; it serves the retry further down.
    server.antworten = {{200, "ETag: \"v2\"\r\n", neu}};
    DokumentAnsicht ansicht(Kontext{}, "Handbuch (PDF)", adresse.toStdString(), ordner);
    ansicht.resize(800, 600);
    ansicht.show();
    // Even with no server the view starts in laedt, as the failure arrives later through the event
    // loop.
    EXPECT_EQ(ansicht.zustand(), DokumentAnsicht::Zustand::laedt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    EXPECT_EQ(ansicht.zustand(), DokumentAnsicht::Zustand::fehlgeschlagen);
    auto* fehler = ansicht.findChild<QWidget*>(QStringLiteral("doku_fehler"));
    auto* erneut = ansicht.findChild<QPushButton*>(QStringLiteral("doku_erneut"));
    ASSERT_TRUE(fehler && erneut);
    EXPECT_TRUE(fehler->isVisible());
    EXPECT_EQ(erneut->text(), QStringLiteral("Erneut versuchen"));
    EXPECT_FALSE(fs::exists(datei));

    // The view keeps the address it was built with, so the retry can succeed only if the server
    // comes back under the same one.
    ASSERT_TRUE(server.oeffneWieder());

    QTest::mouseClick(erneut, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ansicht.zustand() != DokumentAnsicht::Zustand::laedt; }, 15000));
    EXPECT_EQ(ansicht.zustand(), DokumentAnsicht::Zustand::fertig);
    EXPECT_TRUE(ansicht.findChild<QWidget*>(QStringLiteral("doku_pdf"))->isVisible());
    EXPECT_EQ(lies(datei), neu.toStdString());
    EXPECT_EQ(lies(seite), "\"v2\"");
}

} // namespace
} // namespace kwx
