/*
 * Drives the form sheet from zeigeFormularBlatt with clicks and keys and checks what reaches its
 * result callback. The caller passes a function that builds the content, one that reads the value,
 * the callback and, if wanted, extras for a hint and a remove button. The call returns while the
 * sheet is still open, so the tests operate it afterwards. Applying or removing delivers a value,
 * while closing in another way delivers an empty optional.
 */
#include "shell/bausteine/formular_blatt.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kwx {
namespace {

// fertig is needed beside wert: an empty wert alone could mean that the callback never ran or that
// it ran without a value.
struct Ergebnis
{
    bool fertig = false;
    std::optional<int> wert;
};

class FormularBlattTest : public ::testing::Test
{
  protected:
    // The tests find the sheet among this window's descendants, so Qt deletes a sheet that is
    // still open together with the window.
    QWidget fenster;
    Kontext kontext;
    Ergebnis ergebnis;
    // The field belongs to the sheet and dies with it. QPointer then turns null, which the hint
    // function checks before it reads the text.
    QPointer<QLineEdit> feld;
    std::function<void()> auffrischen;

    void SetUp() override
    {
        fenster.resize(900, 700);
        fenster.show();
        kontext.fenster = &fenster;
    }

    // A sheet with one number field; its hint asks for a number above 0.
    QDialog* oeffne(bool mitEntfernen)
    {
        FormularBlattExtras<int> extras;
        // No hint means the value may be applied. toInt gives 0 for empty or non-numeric text, so
        // both count as not above 0 and keep the hint.
        extras.hinweis = [this]() -> std::optional<std::string> {
            if (feld && feld->text().toInt() > 0) return std::nullopt;
            return "Bitte eine Zahl über 0 eingeben.";
        };
        // -1 differs from anything the tests type, so the result shows which button was used.
        // Without this function the sheet has no remove button.
        if (mitEntfernen) extras.entfernen = [] { return std::optional<int>(-1); };
        return zeigeFormularBlatt<int>(
            kontext,
            [this](const Kontext&, std::function<void()> frisch) {
                auffrischen = frisch;
                auto* f = new QLineEdit;
                feld = f;
                // Each edit must report back through frisch, or the hint and the apply button
                // would keep the state they had when the sheet opened. The field is also the
                // connection's context, so the connection ends with it.
                QObject::connect(f, &QLineEdit::textChanged, f, [frisch] { frisch(); });
                return f;
            },
            "Menge", [this] { return std::optional<int>(feld->text().toInt()); },
            [this](std::optional<int> w) {
                ergebnis.fertig = true;
                ergebnis.wert = w;
            },
            extras);
    }

    // Null if the sheet has no such button, which is how the first test checks that "Entfernen" is
    // absent.
    QPushButton* knopf(QDialog* blatt, const char* name)
    {
        return blatt->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(FormularBlattTest, HinweisSperrtUebernehmenBisErVerschwindet)
{
    QDialog* blatt = oeffne(false);
    QPushButton* uebernehmen = knopf(blatt, "blatt_uebernehmen");
    QLabel* hinweis = blatt->findChild<QLabel*>(QStringLiteral("blatt_hinweis"));
    EXPECT_EQ(uebernehmen->text(), QStringLiteral("Übernehmen"));
    EXPECT_FALSE(uebernehmen->isEnabled());
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_EQ(hinweis->text(), QStringLiteral("Bitte eine Zahl über 0 eingeben."));
    EXPECT_EQ(knopf(blatt, "blatt_entfernen"), nullptr);

    // The hint is gone after the "1" already. The result is still 12, because the value is read
    // when the button is clicked.
    QTest::keyClicks(feld, "12");
    EXPECT_TRUE(uebernehmen->isEnabled());
    EXPECT_FALSE(hinweis->isVisible());
    QTest::mouseClick(uebernehmen, Qt::LeftButton);
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_EQ(ergebnis.wert, 12);
}

// The field stays empty here, so the hint still blocks applying; removing has to work regardless.
TEST_F(FormularBlattTest, EntfernenGibtDenWertDerEntfernenFunktion)
{
    QDialog* blatt = oeffne(true);
    QPushButton* entfernen = knopf(blatt, "blatt_entfernen");
    ASSERT_NE(entfernen, nullptr);
    EXPECT_EQ(entfernen->text(), QStringLiteral("Entfernen"));
    QTest::mouseClick(entfernen, Qt::LeftButton);
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_EQ(ergebnis.wert, -1);
}

TEST_F(FormularBlattTest, TippenAusserhalbSchliesstOhneErgebnis)
{
    QPointer<QDialog> blatt = oeffne(false);
    // With 5 in the field the sheet could be applied, so an empty result below shows that closing
    // drops a valid value.
    QTest::keyClicks(feld, "5");
    // Above the sheet, on the dimmed page.
    QTest::mouseClick(blatt, Qt::LeftButton, {}, QPoint(blatt->width() / 2, 10));
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_FALSE(ergebnis.wert.has_value());
    // Deferred deletion waits for an event loop, which the test does not run, so the pending
    // deletions are carried out by hand before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(blatt.isNull());
}

TEST_F(FormularBlattTest, EscapeSchliesstOhneErgebnis)
{
    QDialog* blatt = oeffne(false);
    QTest::keyClicks(feld, "5");
    QTest::keyClick(blatt, Qt::Key_Escape);
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_FALSE(ergebnis.wert.has_value());
}

// Enter in a field applies the sheet even when the content holds a button of its own (a link, a
// segment) that would otherwise be the dialog's default.
TEST_F(FormularBlattTest, EnterUebernimmtAuchMitKnopfImInhalt)
{
    bool linkGedrueckt = false;
    zeigeFormularBlatt<int>(
        kontext,
        [this, &linkGedrueckt](const Kontext&, std::function<void()>) {
            auto* w = new QWidget;
            auto* spalte = new QVBoxLayout(w);
            // Inside a QDialog a QPushButton is autoDefault unless told otherwise, which is what
            // makes this one a candidate for Enter.
            auto* link = new QPushButton(QStringLiteral("Tabellen"));
            QObject::connect(link, &QPushButton::clicked, link, [&linkGedrueckt] { linkGedrueckt = true; });
            spalte->addWidget(link);
            feld = new QLineEdit;
            spalte->addWidget(feld);
            return w;
        },
        "Titel", [this] { return std::optional<int>(feld->text().toInt()); },
        [this](std::optional<int> w) {
            ergebnis.fertig = true;
            ergebnis.wert = w;
        });
    auto* blatt = fenster.findChild<QDialog*>(QStringLiteral("formular_blatt"));
    ASSERT_NE(blatt, nullptr);
    // Handles the events queued by opening the sheet before the focus is set by hand.
    QApplication::processEvents();
    feld->setFocus();
    QTest::keyClicks(feld, "7");
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_FALSE(linkGedrueckt);
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_EQ(ergebnis.wert, 7);
}

// Without extras there is no hint, so the button can be clicked at once. The callback still runs,
// with an empty optional, so a caller handles this case like a cancelled sheet.
TEST_F(FormularBlattTest, UebernehmenOhneWertIstWieSchliessen)
{
    zeigeFormularBlatt<int>(
        kontext, [](const Kontext&, std::function<void()>) { return new QLabel(QStringLiteral("leer")); },
        "Titel", [] { return std::optional<int>(); },
        [this](std::optional<int> w) {
            ergebnis.fertig = true;
            ergebnis.wert = w;
        });
    auto* blatt = fenster.findChild<QDialog*>(QStringLiteral("formular_blatt"));
    ASSERT_NE(blatt, nullptr);
    QTest::mouseClick(knopf(blatt, "blatt_uebernehmen"), Qt::LeftButton);
    ASSERT_TRUE(ergebnis.fertig);
    EXPECT_FALSE(ergebnis.wert.has_value());
}

} // namespace
} // namespace kwx
