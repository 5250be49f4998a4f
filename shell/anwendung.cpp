#include "shell/anwendung.h"

#include "core/plan_speicher.h"
#include "core/qt/bereiche.h"
#include "core/qt/bildschirm_element.h"
#include "core/sprach_zustand.h"
#include "shell/app_thema.h"
#include "shell/qt_uebersetzung.h"
#include "shell/start_aufgaben.h"
#include "shell/start_seite.h"

#include <QDialog>
#include <QLocale>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kwx {

QLocale gebietsSchema(Sprache sprache)
{
    if (sprache == Sprache::ptBR) return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return QLocale(
        QString::fromLatin1(sprachCode(sprache).data(), static_cast<int>(sprachCode(sprache).size())));
}

Anwendung::Anwendung(PlanSpeicher& speicher, SprachZustand& sprachZustand, QWidget* eltern)
    : QWidget(eltern), speicher_(speicher), sprachZustand_(sprachZustand)
{
    setObjectName(QStringLiteral("anwendung"));
    setWindowTitle(QStringLiteral("KWX Zentavo"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    sprachBereich_ = new SprachBereich(sprachZustand_, this);
    // The frame's identity is the UI language: only a change of it builds the frame anew. Deferred,
    // since the change arrives inside the home page's own action.
    sprachBereich_->hoere(this, [this] {
        if (neubauGeplant_) return;
        neubauGeplant_ = true;
        QTimer::singleShot(0, this, [this] { pruefeSprache(); });
    });
    baueRahmen();
}

Anwendung::~Anwendung()
{
    // The pages (also of a frame still waiting for deletion) go before the scopes they looked up.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Anwendung::pruefeSprache()
{
    neubauGeplant_ = false;
    if (aktuelleSprache() != rahmenSprache_) baueRahmen();
}

void Anwendung::baueRahmen()
{
    if (rahmen_) {
        // Dialogs open over the window belong to the frame that is dropped. Deleted later: one of
        // them may still be inside its own event loop.
        for (QDialog* dialog : window()->findChildren<QDialog*>()) {
            dialog->hide();
            dialog->deleteLater();
        }
        rahmen_->hide();
        layout()->removeWidget(rahmen_);
        rahmen_->deleteLater();
    }
    rahmenSprache_ = aktuelleSprache();
    ++anzahlRahmen_;

    auto* rahmen = new QWidget(this);
    rahmen->setObjectName(QStringLiteral("anwendungs_rahmen"));
    rahmen->setPalette(appThema().palette);
    const QLocale schema = gebietsSchema(rahmenSprache_);
    QLocale::setDefault(schema);
    setzeQtUebersetzung(rahmenSprache_);
    rahmen->setLocale(schema);
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto* stapel = new QStackedWidget(rahmen);
    stapel->setObjectName(QStringLiteral("navigation"));
    spalte->addWidget(stapel);

    auto* planBereich = new PlanSpeicherBereich(speicher_, rahmen);
    kontext_ = Kontext{};
    kontext_.planSpeicherBereich = planBereich;
    kontext_.sprachBereich = sprachBereich_;
    kontext_.fenster = this;
    kontext_.zeigeSeite = [this](QWidget* seite) { zeigeSeite(seite); };

    rahmen_ = rahmen;
    stapel_ = stapel;
    auto* start = new StartSeite(kontext_);
    startSeite_ = start;
    stapel->addWidget(start);
    layout()->addWidget(rahmen);
    if (isVisible()) rahmen->show();
    planeStartAufgaben(start);
}

void Anwendung::zeigeSeite(QWidget* seite)
{
    if (!seite || !stapel_) return;
    seite->setAttribute(Qt::WA_DeleteOnClose);
    // The stack shows its top again when a page goes; a page below the top may go as well.
    QStackedWidget* stapel = stapel_;
    connect(seite, &QObject::destroyed, stapel, [stapel] {
        QTimer::singleShot(0, stapel, [stapel] {
            if (stapel->count() > 0) stapel->setCurrentIndex(stapel->count() - 1);
        });
    });
    stapel->addWidget(seite);
    stapel->setCurrentWidget(seite);
    seite->setFocus();
}

int Anwendung::anzahlSeiten() const
{
    return stapel_ ? stapel_->count() : 0;
}

QWidget* Anwendung::obersteSeite() const
{
    return stapel_ && stapel_->count() > 0 ? stapel_->widget(stapel_->count() - 1) : nullptr;
}

} // namespace kwx
