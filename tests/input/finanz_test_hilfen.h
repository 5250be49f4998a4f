#pragma once

#include "../bildschirmfoto_ordner.h"
#include "eingabe_test_hilfen.h"
#include "input/finanzierung_seite.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kwx::test {

// The financing page of the stored plan in the window, with helpers to drive its sheets.
class FinanzTest : public EingabeTest
{
  protected:
    std::unique_ptr<FinanzierungSeite> seite;

    // Builds the page of the current plan anew (the plan view does so after every change).
    void zeige()
    {
        seite.reset();
        warteAufbau();
        seite = std::make_unique<FinanzierungSeite>(u.kontext(), plan());
        seite->setParent(u.fenster.get());
        seite->resize(1000, 800);
        seite->show();
        QApplication::processEvents();
    }
    // A tap on the row with that key; returns the sheet it opened.
    QDialog* tippe(const QString& schluessel)
    {
        QWidget* w = nullptr;
        for (QWidget* k : seite->findChildren<QWidget*>(schluessel))
            if (k->isVisible()) w = k;
        EXPECT_NE(w, nullptr) << schluessel.toStdString();
        if (!w) return nullptr;
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
        return offenerDialog();
    }
    static QLineEdit* feld(QDialog* d, const char* schluessel)
    {
        return d->findChild<QLineEdit*>(QString::fromLatin1(schluessel));
    }
    static QPushButton* uebernehmen(QDialog* d)
    {
        return d->findChild<QPushButton*>(QStringLiteral("blatt_uebernehmen"));
    }
    static QPushButton* entfernen(QDialog* d)
    {
        return d->findChild<QPushButton*>(QStringLiteral("blatt_entfernen"));
    }
    static QString hinweis(QDialog* d)
    {
        auto* l = d->findChild<QLabel*>(QStringLiteral("blatt_hinweis"));
        return l && l->isVisibleTo(d) ? l->text() : QString();
    }
    // The n-th month drop-down of the sheet.
    static QComboBox* monate(QDialog* d, int n = 0)
    {
        const auto alle = d->findChildren<QComboBox*>(QStringLiteral("monat_auswahl"));
        return n < alle.size() ? alle[n] : nullptr;
    }
    static void waehle(QComboBox* box, int monat)
    {
        const int i = box->findData(monat);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    static void klicke(QPushButton* knopf)
    {
        ASSERT_NE(knopf, nullptr);
        ASSERT_TRUE(knopf->isEnabled());
        QTest::mouseClick(knopf, Qt::LeftButton);
        warteAufbau();
    }
    // The texts of the visible labels below `w`, joined by new lines.
    static QString texte(QWidget* w)
    {
        QStringList t;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w)) t << l->text();
        return t.join(QLatin1Char('\n'));
    }
    static void foto(QWidget& w, const char* name)
    {
        const QString o = test::bildschirmfotoOrdner();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(o + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    }
};

} // namespace kwx::test
