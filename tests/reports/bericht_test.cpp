#include "reports/bericht.h"

#include "core/sprache.h"
#include "core/waehrung.h"
#include "tests/reports/bericht_test_hilfen.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kwx {
namespace {

using test::seitenTexte;

BerichtOptionen alles()
{
    BerichtOptionen o;
    o.deckblatt = o.guv = o.liquiditaet = o.darlehen = o.erlaeuterungen = true;
    o.kapitalbedarf = o.tragfaehigkeit = o.persoenlicheKosten = o.kennzahlen = o.szenarien = true;
    o.eingabenImDetail = true;
    return o;
}

void speichere(const QByteArray& pdf, const char* name)
{
    QFile datei(QString::fromUtf8(KWX_BUILD) + "/" + name);
    if (datei.open(QIODevice::WriteOnly)) datei.write(pdf);
}

TEST(Bericht, MusterplanVollstaendig)
{
    const QByteArray pdf = erstelleBericht(test::musterPlan(), alles(), ladeBerichtRessourcen());
    speichere(pdf, "bericht_muster.pdf");
    const auto seiten = seitenTexte(pdf);
    ASSERT_GE(seiten.size(), 3u);
}

TEST(Bericht, VollerPlanMonate)
{
    BerichtOptionen o = alles();
    o.monate = true;
    const QByteArray pdf = erstelleBericht(test::planAus(test::vollerPlan()), o, ladeBerichtRessourcen());
    speichere(pdf, "bericht_voll_monate.pdf");
    o.monate = false;
    o.deckblattKompakt = true;
    speichere(erstelleBericht(test::planAus(test::vollerPlan()), o, ladeBerichtRessourcen()),
              "bericht_voll.pdf");
}

} // namespace
} // namespace kwx
