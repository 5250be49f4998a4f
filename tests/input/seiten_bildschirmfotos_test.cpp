// Screenshots of the company, investments and personal costs pages and their sheets, to look at;
// every button in them is whole.
#include "../bild_pruefung.h"
#include "../bildschirmfoto_ordner.h"
#include "blatt_test_hilfen.h"
#include "core/plan_zeitraum.h"
#include "input/investitionen_seite.h"
#include "input/privat_seite.h"
#include "input/unternehmen_seite.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kwx {
namespace {

QString ordner()
{
    return test::bildschirmfotoOrdner();
}

// Saves a picture of the widget and then checks its buttons. Pending events are processed first so
// that the layout is settled before the grab. The names of cut-off buttons are joined into one
// text, so an empty text means none was found and a failure lists them.
void speichere(QWidget* w, const char* name)
{
    QApplication::processEvents();
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->grab().save(ordner() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    EXPECT_EQ(test::abgeschnitteneKnoepfe(w).join(" | ").toStdString(), "") << name;
}

// Shared by the three pages. The base depends on the template parameter, so inherited members must
// be reached through this-> or they would not be found.
template <class Seite> class Fotos : public test::BlattTest<Seite>
{
  protected:
    void SetUp() override
    {
        test::BlattTest<Seite>::SetUp();
        this->u.fenster->resize(1000, 1400);
    }
    // The caller picks a height that suits the page. It may exceed the window's 1400, because the
    // page itself is grabbed and not the window.
    void seiteFoto(const char* name, int hoehe)
    {
        this->zeige();
        this->seite->resize(900, hoehe);
        speichere(this->seite.get(), name);
    }
    // Builds a fresh page, opens one sheet from it and rejects the sheet after the picture, so the
    // document stays unchanged for the next call. Without an open dialog speichere has already
    // reported the failure, and the check before reject avoids a null access.
    void blattFoto(const char* tippen, const char* name)
    {
        this->zeige();
        this->tippe(tippen);
        QApplication::processEvents();
        speichere(this->offenerDialog(), name);
        if (QDialog* d = this->offenerDialog()) d->reject();
        test::warteAufbau();
    }
};

using UnternehmenFotos = Fotos<UnternehmenSeite>;
using InvestitionenFotos = Fotos<InvestitionenSeite>;
using PrivatFotos = Fotos<PrivatSeite>;

TEST_F(UnternehmenFotos, SeiteUndDialoge)
{
    seiteFoto("unternehmen_seite", 1900);
    blattFoto("unternehmen_name", "unternehmen_name");
    blattFoto("start_aendern", "unternehmen_start");
    blattFoto("planungszeitraum", "unternehmen_verlaengern");
    blattFoto("steuersaetze", "unternehmen_steuersaetze");
    blattFoto("bescheide_0", "unternehmen_bescheide");
    blattFoto("umsatzverteilung", "unternehmen_zahlungseingang");
    aendere([](Json& d) {
        verlaengerePlanDokument(d, 6);
        d["kapitalgesellschaft"] = true;
    });
    seiteFoto("unternehmen_seite_gmbh", 1900);
    blattFoto("steuersaetze", "unternehmen_steuersaetze_gmbh");
    // In the lengthened plan this row opens a menu, from which the shortening sheet is reached.
    // Two pictures are taken in one visit, so blattFoto, which closes after one, does not fit.
    zeige();
    tippe("planungszeitraum");
    speichere(offenerDialog(), "unternehmen_laufzeit_menue");
    tippe("laufzeit_kuerzer");
    speichere(offenerDialog(), "unternehmen_kuerzen");
    offenerDialog()->reject();
    test::warteAufbau();
}

TEST_F(InvestitionenFotos, SeiteUndBlatt)
{
    seiteFoto("investitionen_seite", 900);
    blattFoto("investition_0", "investition_aendern");
    zeige();
    tippe("investition_hinzufuegen");
    schreibe("inv_preis", "1.200");
    schreibe("inv_afa", "0");
    speichere(offenerDialog(), "investition_neu");
    // The typed price and depreciation are only for the picture and are never applied.
    offenerDialog()->reject();
    test::warteAufbau();
}

TEST_F(PrivatFotos, SeiteUndBlaetter)
{
    zeige();
    QTest::mouseClick(finde(QStringLiteral("privat_gruppe_kopf_10"), seite.get()), Qt::LeftButton);
    seite->resize(900, 1500);
    speichere(seite.get(), "privat_seite");
    blattFoto("sozial_vorlage", "privat_sozial");
    zeige();
    // The page was built anew, so the group has to be opened again before its first position can
    // be tapped.
    QTest::mouseClick(finde(QStringLiteral("privat_gruppe_kopf_10"), seite.get()), Qt::LeftButton);
    tippe("privat_position_0");
    speichere(offenerDialog(), "privat_position");
    offenerDialog()->reject();
    test::warteAufbau();
    aendere([](Json& d) { d["kapitalgesellschaft"] = true; });
    seiteFoto("privat_seite_gmbh", 1300);
}

} // namespace
} // namespace kwx
