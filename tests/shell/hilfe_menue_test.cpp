/*
 * Checks the help menu from its entries to the pages they open. A tap stores a result in
 * HilfeMenue and closes it; oeffneHilfeMenue turns that result into a page and hands it to
 * kontext_.zeigeSeite, which the fixture collects in seiten_. Closed menus delete themselves
 * through Qt's deferred deletion, so the tests send those events themselves. A choice opens a page
 * only while the start page still exists.
 */
#include "shell/hilfe/hilfe_menue.h"

#include "shell/hilfe/dokument_ansicht.h"
#include "shell/hilfe/info_seite.h"
#include "shell/hilfe/ueber_seite.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kwx {
namespace {

class HilfeMenueTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fenster_ = std::make_unique<QWidget>();
        fenster_->resize(900, 700);
        // The window owns the start page. A test may delete it earlier, since a QObject takes
        // itself off its parent's list when it is destroyed.
        startSeite_ = new QWidget(fenster_.get());
        fenster_->show();
        kontext_.fenster = fenster_.get();
        kontext_.zeigeSeite = [this](QWidget* seite) {
            // The new parent makes the window the page's owner, so pages go in TearDown.
            // Qt::Window keeps the page a window of its own in spite of the parent.
            seite->setParent(fenster_.get(), Qt::Window);
            seiten_.push_back(seite);
        };
    }
    void TearDown() override
    {
        // The window goes first, with the pages and menus under it. Deletions still queued then
        // run while the other members exist.
        fenster_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the menu and taps the entry with the key; the pages pushed in reply.
    void waehle(const char* schluessel)
    {
        auto* menue = oeffneHilfeMenue(kontext_, startSeite_);
        auto* eintrag = menue->findChild<QWidget*>(QString::fromLatin1(schluessel));
        // A failed ASSERT leaves only this helper, not the calling test, so the callers check the
        // number of pages themselves.
        ASSERT_NE(eintrag, nullptr) << schluessel;
        QTest::mouseClick(eintrag, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> fenster_;
    QWidget* startSeite_ = nullptr;
    Kontext kontext_;
    // Observes the pages without owning them; an entry turns null once its page is deleted.
    std::vector<QPointer<QWidget>> seiten_;
};

TEST_F(HilfeMenueTest, EintraegeInDerReihenfolgeUndVersionZuletzt)
{
    // This menu is neither opened nor closed, so it can live on the stack. The list comparison
    // checks the order of the entries as well as their labels.
    HilfeMenue menue(fenster_.get());
    QStringList labels;
    for (auto* label : menue.findChildren<QLabel*>("eintrag_label"))
        labels << label->text();
    EXPECT_EQ(labels, QStringList({"Anleitung", "Handbuch (PDF)", "Tutorial (PDF)",
                                   "Nutzungsbedingungen und Haftungsausschluss", "Über diese App"}));
    EXPECT_EQ(menue.findChild<QLabel*>("eintrag_unterzeile")->text(),
              "Version, Herausgeber, Open-Source-Lizenzen");
    EXPECT_EQ(menue.findChild<QLabel*>("info_version")->text(), "KWX Zentavo 1.7.2.286");
    for (const char* schluessel : {"info_handbuch", "info_tutorial", "info_ueber"})
        EXPECT_NE(menue.findChild<QWidget*>(QString::fromLatin1(schluessel)), nullptr) << schluessel;
}

TEST_F(HilfeMenueTest, JederEintragHatSeinErgebnis)
{
    struct Fall
    {
        const char* schluessel;
        HilfeMenueErgebnis ergebnis;
    };
    // A result is either an InfoTeil or a string, and both kinds occur among the entries.
    const Fall faelle[] = {
        {"info_anleitung", InfoTeil::anleitung},    {"info_handbuch", std::string("handbuch")},
        {"info_tutorial", std::string("tutorial")}, {"info_bedingungen", InfoTeil::bedingungen},
        {"info_ueber", std::string("ueber")},
    };
    for (const Fall& f : faelle) {
        // Allocated with new because a menu deletes itself after closing; a local object would be
        // destroyed twice.
        auto* menue = new HilfeMenue(fenster_.get());
        menue->open();
        QTest::mouseClick(menue->findChild<QWidget*>(QString::fromLatin1(f.schluessel)), Qt::LeftButton);
        // The result has to be read now: the menu is closed but still exists until the deferred
        // deletion below.
        ASSERT_TRUE(menue->ergebnis()) << f.schluessel;
        EXPECT_EQ(*menue->ergebnis(), f.ergebnis) << f.schluessel;
        EXPECT_FALSE(menue->isVisible());
        QPointer<QWidget> wache(menue);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(wache.isNull()) << "the sheet deletes itself";
    }
}

// The count rises by exactly one per choice, so a choice that opened two pages would fail as well.
TEST_F(HilfeMenueTest, AuswahlOeffnetDieSeite)
{
    waehle("info_anleitung");
    ASSERT_EQ(seiten_.size(), 1u);
    auto* info = dynamic_cast<InfoSeite*>(seiten_.back().data());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->teil(), InfoTeil::anleitung);

    waehle("info_bedingungen");
    ASSERT_EQ(seiten_.size(), 2u);
    EXPECT_EQ(dynamic_cast<InfoSeite*>(seiten_.back().data())->teil(), InfoTeil::bedingungen);

    waehle("info_ueber");
    ASSERT_EQ(seiten_.size(), 3u);
    EXPECT_NE(dynamic_cast<UeberSeite*>(seiten_.back().data()), nullptr);
}

TEST_F(HilfeMenueTest, SchliessenOhneWahlOeffnetNichts)
{
    auto* menue = oeffneHilfeMenue(kontext_, startSeite_);
    menue->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seiten_.empty());
}

TEST_F(HilfeMenueTest, OhneStartSeiteTutDieWahlNichts)
{
    auto* menue = oeffneHilfeMenue(kontext_, startSeite_);
    // The start page goes while the menu is open, so its absence has to be noticed when the choice
    // is made. startSeite_ dangles from here on and must not be used again.
    delete startSeite_;
    menue->waehle(InfoTeil::anleitung);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seiten_.empty());
}

} // namespace
} // namespace kwx
