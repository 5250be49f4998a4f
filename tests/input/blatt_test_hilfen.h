/*
 * Drives a page and the dialogs it opens the way a user would, against a plan kept in the
 * fixture's store. A test calls zeige() first, opens a sheet with tippe(), fills it in through
 * feld() or auswahl() and takes it over with uebernimm(). The sheet helpers look up the open
 * dialog on every call, so none of them keeps a pointer to a closed one. After a change, zeige()
 * has to run again before the page is read.
 */
#pragma once

#include "core/qt/meldung.h"
#include "eingabe_test_hilfen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kwx::test {

// A page test that drives the page's sheets: the page is built again from the stored plan as the
// plan view does after every change.
template <class Seite> class BlattTest : public EingabeTest
{
  protected:
    std::unique_ptr<Seite> seite;

    // The old page goes first, so that a search by object name cannot find its widgets beside the
    // new ones.
    Seite& zeige()
    {
        seite.reset();
        warteAufbau();
        seite = std::make_unique<Seite>(u.kontext(), plan());
        seite->setParent(u.fenster.get());
        seite->resize(900, 780);
        seite->show();
        QApplication::processEvents();
        return *seite;
    }
    // Taps the row (or any widget) with that key on the page or in an open dialog.
    void tippe(const char* schluessel)
    {
        QWidget* w = finde(QString::fromLatin1(schluessel));
        ASSERT_NE(w, nullptr) << schluessel;
        // Clicks near the left edge at half height, to hit the row itself and not a control
        // further right.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, w->height() / 2));
        QApplication::processEvents();
    }
    QDialog* blatt()
    {
        QDialog* d = offenerDialog();
        EXPECT_NE(d, nullptr);
        return d;
    }
    QLineEdit* feld(const char* schluessel)
    {
        auto* f = static_cast<QDialog*>(blatt())->findChild<QLineEdit*>(QString::fromUtf8(schluessel));
        EXPECT_NE(f, nullptr) << schluessel;
        return f;
    }
    void schreibe(const char* schluessel, const char* text)
    {
        // setText() emits textChanged but not textEdited, unlike real typing.
        feld(schluessel)->setText(QString::fromUtf8(text));
    }
    QComboBox* auswahl(const char* schluessel)
    {
        auto* a = static_cast<QDialog*>(blatt())->findChild<QComboBox*>(QString::fromUtf8(schluessel));
        EXPECT_NE(a, nullptr) << schluessel;
        return a;
    }
    // Gives nullptr if the sheet has no such button; uebernimm() checks for that.
    QPushButton* uebernehmenKnopf()
    {
        return static_cast<QDialog*>(blatt())->findChild<QPushButton*>(QStringLiteral("blatt_uebernehmen"));
    }
    QString blattHinweis()
    {
        auto* l = static_cast<QDialog*>(blatt())->findChild<QLabel*>(QStringLiteral("blatt_hinweis"));
        // isHidden() asks only whether the label itself was hidden, whatever the state of its
        // parents.
        return l && !l->isHidden() ? l->text() : QString();
    }
    void uebernimm()
    {
        QPushButton* k = uebernehmenKnopf();
        ASSERT_TRUE(k && k->isEnabled());
        k->click();
        warteAufbau();
    }
    QString meldung()
    {
        QWidget* m = aktuelleMeldung(u.fenster.get());
        auto* t = m ? m->findChild<QLabel*>(QStringLiteral("meldung_text")) : nullptr;
        return t ? t->text() : QString();
    }
    QString untertitel(const char* schluessel)
    {
        QWidget* w = finde(QString::fromLatin1(schluessel), seite.get());
        auto* l = w ? w->findChild<QLabel*>(QStringLiteral("zeile_untertitel")) : nullptr;
        return l ? l->text() : QString();
    }
};

} // namespace kwx::test
