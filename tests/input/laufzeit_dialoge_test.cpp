/*
 * Tests the dialogs that lengthen, shorten or move a plan's period, together with the warning text
 * that shortening shows. Each dialog is reached from the company page, by way of a menu when both
 * directions are possible. The results are compared with what the core functions make of the same
 * starting document, so the tests check that the dialogs pass on the right arguments. Shortening
 * also writes a copy of the plan beforehand, and the undo history and the list of plans show what
 * was stored.
 */
#include "input/laufzeit_dialoge.h"

#include "blatt_test_hilfen.h"
#include "core/plan_zeitraum.h"
#include "input/unternehmen_seite.h"

#include <gtest/gtest.h>

namespace kwx {
namespace {

class LaufzeitTest : public test::BlattTest<UnternehmenSeite>
{
  protected:
    // Gives an empty text when no dialog is open or the title is missing, so the comparison fails
    // instead of the test crashing.
    QString blattTitel()
    {
        QDialog* d = offenerDialog();
        auto* t = d ? d->findChild<QLabel*>(QStringLiteral("blatt_titel")) : nullptr;
        return t ? t->text() : QString();
    }
    // Needs the open sheet; the warning box itself may be absent, which gives an empty text.
    QString warnung()
    {
        auto* box = blatt()->findChild<QWidget*>(QStringLiteral("laufzeit_kuerzen_warnung"));
        return box ? box->findChild<QLabel*>(QStringLiteral("hinweis_text"))->text() : QString();
    }
    // Lengthens the plan directly in the document, without the dialogs. The sample plan has three
    // years, so the tests pass larger numbers.
    void aufJahre(int jahre)
    {
        aendere([jahre](Json& d) { verlaengerePlanDokument(d, jahre); });
    }
    // Goes through the menu, so it needs a plan that can be both lengthened and shortened, such as
    // one of six years. `jahre` must be among the lengths the sheet offers, because it is looked
    // up by value.
    void kuerzeAuf(int jahre)
    {
        zeige();
        tippe("planungszeitraum");
        tippe("laufzeit_kuerzer");
        QComboBox* a = auswahl("laufzeit_kuerzen_jahre");
        a->setCurrentIndex(a->findData(jahre));
        uebernimm();
    }
    // The document the store keeps after this edit of `dokument` (it brings seasonal lines up to date).
    Json wieDerSpeicher(const Json& dokument, const std::function<void(Json&)>& bearbeite)
    {
        // The expected document takes the same way through the store as the real one, so what the
        // store itself adds to an edit is the same on both sides. The second plan stays in the
        // store afterwards.
        const std::string zweiter = u.speicher.fuegePlanHinzu(dokument)->planId();
        return u.speicher.aktualisierePlan(zweiter, bearbeite)->dokument();
    }
    std::vector<std::string> planNamen()
    {
        std::vector<std::string> namen;
        for (const PlanPtr& p : u.speicher.sichtbarePlaene())
            namen.push_back(p->planName());
        return namen;
    }
};

TEST(Laufzeit, WarnungNenntNurWasWegfaellt)
{
    // Six years from 2026 are 72 months, counted from January although the plan starts in March.
    // Cutting to 4 years drops 2030 and 2031, 24 months, and since the quantities are zero no line
    // is named.
    Json d = {{"startDate", "2026-03-01"}, {"years", 6}};
    d["erloese"] = Json::array({{{"menge", Json(std::vector<double>(72, 0.0))}}});
    EXPECT_EQ(kuerzungsWarnung(d, 2026, 4),
              "Achtung: Alle Werte nach Dezember 2029 werden gelöscht (24 Monate).");
    // Index 70 is November 2031, inside the last year, which a cut to 5 years removes. One line
    // now has a value there, and the payment of May 2031 and the tax entry with 2031 in its key
    // are the 2 entries.
    d["erloese"][0]["menge"][70] = 5.0;
    d["eigenmittel"] = Json::array({{{"datum", "2031-05-01"}, {"betrag", 1}}});
    d["steuerbescheide"] = {{"est:2031", 1}};
    EXPECT_EQ(kuerzungsWarnung(d, 2026, 5), "Achtung: Alle Werte nach Dezember 2030 werden gelöscht (12 "
                                            "Monate). Betroffene Positionen mit Werten: 1. "
                                            "Ganz entfernt werden 2 Einträge (Zahlungen, Darlehen oder "
                                            "Steuerbescheide mit Datum nach dem Planende).");
}

TEST_F(LaufzeitTest, MenueNurWennBeidesGeht)
{
    struct Fall
    {
        int jahre;
        const char* titel; // the sheet that opens at once, or none for the menu
    };
    // Plans can have up to 14 years and can be cut down to no less than 4. At 3 and 4 years just
    // lengthening is left, at 14 just shortening, and at 6 the menu asks.
    const Fall faelle[] = {
        {3, "Laufzeit verlängern"}, {4, "Laufzeit verlängern"}, {6, nullptr}, {14, "Laufzeit verkürzen"}};
    for (const Fall& f : faelle) {
        // The rounds share one plan, so the lengths have to rise from one case to the next.
        if (f.jahre > 3) aufJahre(f.jahre);
        zeige();
        tippe("planungszeitraum");
        if (f.titel) {
            EXPECT_EQ(blattTitel(), QString::fromUtf8(f.titel)) << f.jahre;
        } else {
            EXPECT_NE(finde(QStringLiteral("laufzeit_laenger"), offenerDialog()), nullptr);
            EXPECT_NE(finde(QStringLiteral("laufzeit_kuerzer"), offenerDialog()), nullptr);
        }
        offenerDialog()->reject();
        test::warteAufbau();
    }
}

TEST_F(LaufzeitTest, KuerzenMachtSicherheitskopieUndMeldet)
{
    aufJahre(6);
    zeige();
    tippe("planungszeitraum");
    tippe("laufzeit_kuerzer");
    // The longest choice comes first: index 0 is 5 years, ending in 2027 + 5 - 1 = 2031, and index
    // 1 is 4 years.
    QComboBox* a = auswahl("laufzeit_kuerzen_jahre");
    EXPECT_EQ(a->count(), 2); // 5 and 4 years
    EXPECT_EQ(a->itemText(0), "5 Jahre (bis 2031)");
    EXPECT_EQ(warnung(), QString::fromStdString(kuerzungsWarnung(dokument(), 2027, 5)));
    EXPECT_TRUE(
        warnung().startsWith("Achtung: Alle Werte nach Dezember 2031 werden gelöscht (12 Monate). Betroffene "
                             "Positionen mit Werten: "));
    // The warning follows the choice in the box before anything is accepted.
    a->setCurrentIndex(1);
    EXPECT_TRUE(warnung().startsWith("Achtung: Alle Werte nach Dezember 2030 werden gelöscht (24 Monate)."));
    uebernimm();

    EXPECT_EQ(dokument()["years"], 4);
    EXPECT_EQ(meldung(),
              "Laufzeit auf 4 Jahre verkürzt. Die Sicherheitskopie findest du in der Planübersicht.");
    // The copy is a plan of its own with a mark in its name, so undoing the edit on the original
    // does not touch it.
    const auto namen = planNamen();
    EXPECT_NE(std::find(namen.begin(), namen.end(), "Café Lindenblüte (vor Kürzung)"), namen.end());
    u.speicher.rueckgaengig(id);
    EXPECT_EQ(dokument()["years"], 6);
    EXPECT_EQ(u.speicher.sichtbarePlaene().size(), 2u); // undo keeps the copy

    // A second shortening makes a second copy, named after the plan's name at that moment.
    aendere([](Json& d) { d["name"] = "Neu"; });
    // The undo above brought the plan back to 6 years, so 5 is on offer again. The three plans are
    // the original and its two copies.
    kuerzeAuf(5);
    EXPECT_EQ(dokument()["years"], 5);
    EXPECT_EQ(u.speicher.sichtbarePlaene().size(), 3u);
    const auto danach = planNamen();
    EXPECT_NE(std::find(danach.begin(), danach.end(), "Neu (vor Kürzung)"), danach.end());
}

TEST_F(LaufzeitTest, OhneSicherheitskopieKeineKuerzung)
{
    aufJahre(6);
    const Json vorher = dokument();
    // Has to be set before the shortening, because the copy is written in the course of it.
    u.scheitert.insert("plan" + std::to_string(u.naechsteId + 1)); // the copy's file cannot be written
    kuerzeAuf(4);
    // The copy comes first, and the cut depends on it: when writing fails, the document, the undo
    // history and the list of plans stay as they were.
    EXPECT_TRUE(dokument() == vorher);
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
    EXPECT_EQ(u.speicher.sichtbarePlaene().size(), 1u);
    EXPECT_EQ(meldung(),
              "Die Sicherheitskopie konnte nicht gespeichert werden. Die Laufzeit bleibt unverändert.");
}

TEST_F(LaufzeitTest, StartVerschiebenNimmtAllesMitUndEinRueckgaengig)
{
    const Json vorher = dokument();
    zeige();
    tippe("start_aendern");
    // The month box counts from 0, so 3 is April.
    EXPECT_EQ(auswahl("start_monat")->currentIndex(), 3);
    EXPECT_EQ(auswahl("start_jahr")->currentText(), "2027");
    // The present start writes nothing.
    uebernimm();
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));

    zeige();
    tippe("start_aendern");
    auswahl("start_monat")->setCurrentIndex(6); // July 2027: three months later
    QComboBox* jahr = auswahl("start_jahr");
    // Goes to 2028 and back to check the note in between: three years from 2028 end in December
    // 2030. The accepted start is July 2027.
    jahr->setCurrentIndex(jahr->findData(2028));
    auto* notiz = blatt()->findChild<QLabel*>(QStringLiteral("start_notiz"));
    EXPECT_TRUE(notiz->text().endsWith("Die Laufzeit bleibt 3 Jahre (bis Dezember 2030)."));
    jahr->setCurrentIndex(jahr->findData(2027));
    uebernimm();
    EXPECT_TRUE(dokument() == wieDerSpeicher(vorher, [](Json& d) {
                    d = verschiebeStart(d, Datum{2027, 7, 1});
                }));
    // Values move with the start, so what stood in April (index 3) is now in July (index 6).
    EXPECT_EQ(dokument()["personal"][1]["gehalt"][6], vorher["personal"][1]["gehalt"][3]);
    EXPECT_EQ(dokument()["startDate"], "2027-07-01");
    // One undo restores the whole document, so the move was stored as a single step.
    u.speicher.rueckgaengig(id);
    EXPECT_TRUE(dokument() == vorher);
    EXPECT_FALSE(u.speicher.kannRueckgaengig(id));
}

TEST_F(LaufzeitTest, StartjahrListeEnthaeltFernenStart)
{
    // The list of years has to reach back to the plan's own start, or the box could not show the
    // present choice.
    aendere([](Json& d) { d = verschiebeStart(d, Datum{2015, 4, 1}); });
    zeige();
    tippe("start_aendern");
    QComboBox* jahr = auswahl("start_jahr");
    EXPECT_EQ(jahr->itemText(0), "2015");
    EXPECT_EQ(jahr->currentText(), "2015");
    blatt()->reject();
    test::warteAufbau();
}

TEST_F(LaufzeitTest, VerlaengernMitSteigerungJeBereich)
{
    const Json vorher = dokument();
    zeige();
    tippe("planungszeitraum");
    QComboBox* a = auswahl("laufzeit_jahre");
    EXPECT_EQ(a->count(), 11); // 4 to 14 years
    a->setCurrentIndex(a->findData(5));
    // Rates are typed in percent and passed on as fractions, 10 as 0.1. The typed 0 goes along as
    // an explicit 0.0 for the costs.
    schreibe("laufzeit_steigerung_erloese", "10");
    schreibe("laufzeit_steigerung_kosten", "0");
    uebernimm();
    EXPECT_TRUE(dokument() == wieDerSpeicher(vorher, [](Json& d) {
                    verlaengerePlanDokument(d, 5, {{"erloese", 0.1}, {"kosten", 0.0}});
                }));
    EXPECT_EQ(dokument()["years"], 5);
}

} // namespace
} // namespace kwx
