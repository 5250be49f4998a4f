#include "reports/bericht_abschnitte.h"

#include "calc/ergebnis_tabellen.h"
#include "core/sprache.h"
#include "core/waehrung.h"
#include "reports/bericht_tabellen.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kwx {
namespace {

using test::enthaelt;

BerichtOptionen alles()
{
    BerichtOptionen o;
    o.deckblatt = o.guv = o.liquiditaet = o.darlehen = o.erlaeuterungen = true;
    o.kapitalbedarf = o.tragfaehigkeit = o.persoenlicheKosten = o.kennzahlen = o.szenarien = true;
    o.eingabenImDetail = true;
    return o;
}

class AbschnitteTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        setzeAktuelleSprache(Sprache::de);
        setzeAktuelleWaehrung(Waehrung::eur);
        setzeBerichtMitCent(true);
    }
};

TEST_F(AbschnitteTest, MusterplanMitAllenAbschnitten)
{
    const QByteArray pdf = erstelleBericht(test::musterPlan(), alles(), ladeBerichtRessourcen());
    QFile datei(QString::fromUtf8(KWX_BUILD) + "/bericht_muster_alles.pdf");
    if (datei.open(QIODevice::WriteOnly)) datei.write(pdf);
    std::string alle;
    for (const std::string& s : test::seitenTexte(pdf))
        alle += s + "\f";
    std::size_t pos = 0;
    for (const char* kopf :
         {"Gewinn- und Verlustrechnung", "Liquiditätsplan", "Persönliche Kosten (Privatentnahmen)",
          "Tragfähigkeit (Lebensunterhalt)", "Planungsszenarien", "Eingaben im Detail"}) {
        const std::size_t neu = alle.find(std::string(kopf) + "\n", pos);
        ASSERT_NE(neu, std::string::npos) << kopf;
        pos = neu;
    }
}

} // namespace
} // namespace kwx
