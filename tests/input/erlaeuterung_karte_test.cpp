/*
 * Checks how the plan's explanation text is read trimmed and how the card shows and edits it. The
 * card tests build a card from the stored plan, tap it to open its dialog, then confirm or cancel
 * there. What was saved is read back from the stored document, not from the card. The undo history
 * serves as the write detector: the tests start without a step, so one that appears means the
 * dialog wrote something.
 */
#include "input/erlaeuterung_karte.h"

#include "core/plan_speicher.h"
#include "eingabe_test_hilfen.h"
#include "input/plan_erlaeuterung.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kwx {
namespace {

TEST(PlanErlaeuterung, GetrimmterTextOderLeer)
{
    // Blanks in front and the line break at the end are cut. A missing key, null and the number 5
    // all read as an empty text instead of raising a type error.
    EXPECT_EQ(planErlaeuterung(Json{{"erlaeuterung", "  Saison im Sommer\n"}}), "Saison im Sommer");
    EXPECT_EQ(planErlaeuterung(Json::object()), "");
    EXPECT_EQ(planErlaeuterung(Json{{"erlaeuterung", nullptr}}), "");
    EXPECT_EQ(planErlaeuterung(Json{{"erlaeuterung", 5}}), "");
}

class ErlaeuterungTest : public test::EingabeTest
{
  protected:
    // Also a child of the window in `u`. As a member of the derived class it is destroyed before
    // `u`, so it leaves the window's child list first and is not deleted twice.
    std::unique_ptr<ErlaeuterungKarte> karte;

    void zeigeKarte()
    {
        karte = std::make_unique<ErlaeuterungKarte>(u.kontext(), plan());
        karte->setParent(u.fenster.get());
        karte->resize(600, 100);
        karte->show();
    }
    // Opens the dialog by a tap on the card, types `text` over the old one and confirms.
    void bestaetige(const QString& text)
    {
        zeigeKarte();
        QTest::mouseClick(finde(QStringLiteral("erlaeuterung_zeile")), Qt::LeftButton);
        QDialog* d = offenerDialog();
        ASSERT_NE(d, nullptr);
        auto* feld = d->findChild<QPlainTextEdit*>(QStringLiteral("erlaeuterung_feld"));
        feld->setPlainText(text);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("erlaeuterung_ok")), Qt::LeftButton);
        test::warteAufbau();
    }
};

TEST_F(ErlaeuterungTest, KarteZeigtPlatzhalterOhneText)
{
    zeigeKarte();
    auto* unter = finde<QLabel>(QStringLiteral("zeile_untertitel"));
    ASSERT_NE(unter, nullptr);
    EXPECT_TRUE(unter->text().startsWith(QStringLiteral("Optional: Besonderheiten")));
}

TEST_F(ErlaeuterungTest, GetrimmtGespeichertEinRueckgaengigSchritt)
{
    bestaetige(QStringLiteral("  Sommer stark.  \n"));
    EXPECT_EQ(dokument()["erlaeuterung"], "Sommer stark.");
    // One undo takes back the whole edit and leaves no older step, so confirming made exactly one.
    u.speicher.rueckgaengig(id);
    EXPECT_FALSE(dokument().contains("erlaeuterung"));
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(ErlaeuterungTest, UnveraendertUndLeerSchreibenNichts)
{
    bestaetige(QStringLiteral("   "));
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
    // Stored directly and with its history dropped, so a later undo step can only come from the
    // dialog. "Text " trims to the stored "Text" and counts as unchanged.
    u.speicher.aktualisierePlan(id, [](Json& d) { d["erlaeuterung"] = "Text"; });
    u.speicher.vergissVerlauf(id);
    bestaetige(QStringLiteral("Text "));
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
    // Clearing an existing explanation removes the key.
    bestaetige(QString());
    EXPECT_FALSE(dokument().contains("erlaeuterung"));
    EXPECT_TRUE(u.speicher.kannRueckgaengig(id));
}

TEST_F(ErlaeuterungTest, LangerTextAufDreiZeilenGekuerztUndHoechstens4000Zeichen)
{
    const std::string lang(3000, 'x');
    // Five lines go in; the subtitle may keep at most two line breaks, that is three lines, and
    // must end in an ellipsis (U+2026).
    u.speicher.aktualisierePlan(id, [&](Json& d) { d["erlaeuterung"] = "Eins\nZwei\nDrei\nVier\n" + lang; });
    zeigeKarte();
    auto* unter = finde<QLabel>(QStringLiteral("zeile_untertitel"));
    EXPECT_TRUE(unter->text().endsWith(QChar(0x2026)));
    EXPECT_LE(unter->text().count(QLatin1Char('\n')), 2);
    QTest::mouseClick(finde(QStringLiteral("erlaeuterung_zeile")), Qt::LeftButton);
    auto* feld = offenerDialog()->findChild<QPlainTextEdit*>(QStringLiteral("erlaeuterung_feld"));
    // The limit holds for text set by the program too, not just for typed keys.
    feld->setPlainText(QString(5000, QLatin1Char('y')));
    EXPECT_EQ(feld->toPlainText().size(), erlaeuterungHoechstZeichen);
    offenerDialog()->reject();
}

TEST_F(ErlaeuterungTest, AbbrechenUndVerschwundeneSeiteSchreibenNichts)
{
    zeigeKarte();
    QTest::mouseClick(finde(QStringLiteral("erlaeuterung_zeile")), Qt::LeftButton);
    QDialog* d = offenerDialog();
    d->findChild<QPlainTextEdit*>(QStringLiteral("erlaeuterung_feld"))->setPlainText(QStringLiteral("Neu"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("erlaeuterung_abbrechen")), Qt::LeftButton);
    test::warteAufbau();
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));

    QTest::mouseClick(finde(QStringLiteral("erlaeuterung_zeile")), Qt::LeftButton);
    d = offenerDialog();
    d->findChild<QPlainTextEdit*>(QStringLiteral("erlaeuterung_feld"))->setPlainText(QStringLiteral("Neu"));
    // The card dies while its dialog is open. The dialog hangs below the window and must outlive
    // the card, and its accept() must then write nothing.
    karte.reset();
    d->accept();
    test::warteAufbau();
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));

    // A tap beside the dialog closes it without a result.
    zeigeKarte();
    QTest::mouseClick(finde(QStringLiteral("erlaeuterung_zeile")), Qt::LeftButton);
    d = offenerDialog();
    d->findChild<QPlainTextEdit*>(QStringLiteral("erlaeuterung_feld"))->setPlainText(QStringLiteral("Neu"));
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    test::warteAufbau();
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

} // namespace
} // namespace kwx
