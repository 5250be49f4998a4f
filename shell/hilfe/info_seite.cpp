/*
 * Builds framed pages with a title bar and opens them, either through the navigator of the context
 * or as windows. oeffneInfoSeite creates an InfoSeite, whose constructor turns the blocks of the
 * info asset into text widgets and puts them in the frame. oeffneSeitenRoute then shows the
 * finished page and ties the closing callback to its destruction.
 */
#include "shell/hilfe/info_seite.h"

#include "core/qt/qt_text.h"
#include "core/qt/seiten_rahmen.h"

#include "core/uebersetzung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/hinweis_box.h"
#include "shell/bausteine/link_text.h"
#include "shell/bausteine/seiten_inhalt.h"
#include "shell/bausteine/symbole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace kwx {

void setzeSeitenRahmen(QWidget* seite, const std::string& titel, QWidget* inhalt)
{
    const TitelLeiste leiste = setzeTitelRahmen(
        seite, q(titel), inhalt, symbolIcon(Symbol::zurueck, Qt::white, 22), q(uebersetze("Zurück")));
    leiste.titel->setFont(themaSchrift(18, QFont::DemiBold));
}

void oeffneSeitenRoute(const Kontext& kontext, QWidget* seite, const std::string& titel,
                       std::function<void()> geschlossen)
{
    // Closing must delete the page, since `geschlossen` hangs on its destroyed signal and would
    // not run for a page that is merely hidden.
    seite->setAttribute(Qt::WA_DeleteOnClose);
    // The signal comes from the QObject destructor, when the derived parts of the page are already
    // gone, so the callback must not use the page. No receiver guards the connection: whatever the
    // callback captures has to outlive the page.
    if (geschlossen)
        QObject::connect(seite, &QObject::destroyed,
                         [geschlossen = std::move(geschlossen)] { geschlossen(); });
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(seite);
    } else {
        // Qt::Window keeps the page a top-level window although it has a parent; the parent still
        // deletes it when it goes first. setParent hides the widget, so show() has to follow.
        seite->setParent(kontext.fenster, Qt::Window);
        seite->resize(kontext.fenster ? kontext.fenster->size() : QSize(1000, 720));
        seite->setWindowTitle(q(titel));
        seite->show();
    }
}

InfoSeite::InfoSeite(const Kontext& kontext, InfoTeil teil, QWidget* eltern) : QWidget(eltern), teil_(teil)
{
    (void)kontext;
    setObjectName(teil == InfoTeil::anleitung ? QStringLiteral("info_seite_anleitung")
                                              : QStringLiteral("info_seite_bedingungen"));
    std::vector<QWidget*> kinder;
    // Goes in first, so the consent line stands above the terms.
    if (teil == InfoTeil::bedingungen && bedingungenAkzeptiert())
        kinder.push_back(new HinweisBox(zustimmungsZeile(), false, QStringLiteral("zustimmung_datum")));
    // Without the asset or the key the list is empty and the page opens with its frame and no text
    // blocks.
    for (const InfoBlock& block : infoBloecke(infoSchluessel(teil))) {
        TextStil stil;
        if (block.istUeberschrift) {
            stil = TextStil{.groesse = 17, .farbe = farbe::dunkelblau, .zeilenHoehe = 1.3, .fett = true};
        } else {
            stil = TextStil{.groesse = 15, .zeilenHoehe = 1.45};
        }
        auto* text = new LinkText(block.text, stil);
        text->setObjectName(block.istUeberschrift ? QStringLiteral("info_ueberschrift")
                                                  : QStringLiteral("info_absatz"));
        kinder.push_back(text);
    }
    setzeSeitenRahmen(this, infoTeilLabel(teil), new SeitenInhalt(kinder));
}

InfoSeite* oeffneInfoSeite(const Kontext& kontext, InfoTeil teil, std::function<void()> geschlossen)
{
    // Created without a parent; oeffneSeitenRoute arranges its place and its deletion, so the
    // returned pointer is valid only until the page closes.
    auto* seite = new InfoSeite(kontext, teil);
    oeffneSeitenRoute(kontext, seite, infoTeilLabel(teil), std::move(geschlossen));
    return seite;
}

} // namespace kwx
