/*
 * Puts a single child into a white rounded card and, when an action is given, makes the whole
 * surface behave like a button for mouse and keyboard. Each handler first asks whether
 * `beiTippen_` is set; without it the event just goes on to `Flaeche`. With an action, the veil
 * shows the state: 0 at rest, 10 under the pointer, 24 while pressed. `KartenAbschnitt` and
 * `KennzahlKachel` use the same card without an action, as a titled list of rows and as a figure
 * tile.
 */
#include "shell/bausteine/karte.h"

#include "shell/bausteine/abschnitts_titel.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kwx {

Karte::Karte(QWidget* kind, std::function<void()> beiTippen, QMargins abstand, QWidget* eltern)
    : Flaeche(Qt::white, farbe::kartenRand, 14, eltern), beiTippen_(std::move(beiTippen))
{
    setObjectName(QStringLiteral("karte"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(abstand);
    layout->setSpacing(0);
    // A null child leaves the layout empty, which `KennzahlKachel` relies on to add its own
    // labels.
    if (kind) layout->addWidget(kind);
    if (beiTippen_) {
        setCursor(Qt::PointingHandCursor);
        // Tab only: a click does not move the focus here, so the mouse does not bring up the ring.
        setFocusPolicy(Qt::TabFocus);
        setProperty("kwxEigenerFokus", true); // the ring of focusInEvent
        setAttribute(Qt::WA_Hover);
    }
}

void Karte::enterEvent(QEnterEvent* ereignis)
{
    if (beiTippen_) setzeSchleier(10);
    Flaeche::enterEvent(ereignis);
}

void Karte::leaveEvent(QEvent* ereignis)
{
    if (beiTippen_) setzeSchleier(0);
    // A release that arrives after this no longer counts as a tap.
    gedrueckt_ = false;
    Flaeche::leaveEvent(ereignis);
}

void Karte::mousePressEvent(QMouseEvent* ereignis)
{
    if (beiTippen_ && ereignis->button() == Qt::LeftButton) {
        gedrueckt_ = true;
        setzeSchleier(24);
        // The event stays accepted, so this card also receives the release when the pointer has
        // moved off it meanwhile.
        return;
    }
    Flaeche::mousePressEvent(ereignis);
}

void Karte::mouseReleaseEvent(QMouseEvent* ereignis)
{
    if (beiTippen_ && gedrueckt_ && ereignis->button() == Qt::LeftButton) {
        gedrueckt_ = false;
        // Releasing outside the card cancels the tap. The veil is set before the action runs,
        // because the card may not exist afterwards.
        const bool drinnen = rect().contains(ereignis->position().toPoint());
        setzeSchleier(drinnen ? 10 : 0);
        if (drinnen) {
            // The action may rebuild the page that holds this card.
            auto aktion = beiTippen_;
            aktion();
        }
        return;
    }
    Flaeche::mouseReleaseEvent(ereignis);
}

void Karte::keyPressEvent(QKeyEvent* ereignis)
{
    if (beiTippen_ && (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter ||
                       ereignis->key() == Qt::Key_Space)) {
        // The local copy keeps the callable alive while it runs, even if the action destroys this
        // card and `beiTippen_` with it. No member may be touched after the call.
        auto aktion = beiTippen_;
        aktion();
        return;
    }
    Flaeche::keyPressEvent(ereignis);
}

void Karte::focusInEvent(QFocusEvent* ereignis)
{
    // Reached with Tab: a ring in the seed colour shows where Return and Space act.
    if (beiTippen_) setzeRand(farbe::blau, 2.0);
    Flaeche::focusInEvent(ereignis);
}

void Karte::focusOutEvent(QFocusEvent* ereignis)
{
    if (beiTippen_) setzeRand(farbe::kartenRand, 1.0);
    Flaeche::focusOutEvent(ereignis);
}

KartenAbschnitt::KartenAbschnitt(const Kontext& kontext, const std::string& titel,
                                 const std::vector<QWidget*>& inhalt,
                                 std::vector<std::string> hilfeSchluessel, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("karten_abschnitt"));
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new AbschnittsTitel(kontext, titel, std::move(hilfeSchluessel)));
    auto* zeilen = new QWidget;
    auto* liste = new QVBoxLayout(zeilen);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(0);
    for (QWidget* w : inhalt) {
        // Null entries are skipped, so a caller can leave a row out without building another list.
        if (!w) continue;
        // Rows stretch to the card's width; a row that cannot grow sits in the middle.
        const bool festeBreite =
            w->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || w->maximumWidth() < QWIDGETSIZE_MAX;
        // An empty alignment makes the layout fill the full width, while AlignHCenter keeps the
        // row at its own width: one limited to 300 sits centred in a card of 900.
        liste->addWidget(w, 0, festeBreite ? Qt::AlignHCenter : Qt::Alignment());
    }
    spalte->addWidget(new Karte(zeilen, nullptr, QMargins()));
}

KennzahlKachel::KennzahlKachel(const std::string& beschriftung, const std::string& wert, QWidget* eltern)
    : Karte(nullptr, nullptr, QMargins(16, 16, 16, 16), eltern)
{
    setObjectName(QStringLiteral("kennzahl_kachel"));
    auto* oben = new QLabel(QString::fromStdString(beschriftung));
    oben->setObjectName(QStringLiteral("kachel_beschriftung"));
    oben->setWordWrap(true);
    oben->setFont(themaSchrift(12));
    oben->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    auto* unten = new QLabel(QString::fromStdString(wert));
    unten->setObjectName(QStringLiteral("kachel_wert"));
    unten->setWordWrap(true); // a value with its month must not be cut in a narrow tile
    unten->setFont(themaSchrift(18, QFont::Bold));
    unten->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    for (QLabel* text : {oben, unten})
        text->setTextFormat(Qt::PlainText);
    // The cast holds because the constructor of `Karte` installs a QVBoxLayout; another layout
    // type there would break this.
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->addWidget(oben);
    l->addSpacing(4);
    l->addWidget(unten);
    // Spare height goes below the labels, so they stay at the top of a tile that is taller than
    // its text.
    l->addStretch(1);
}

} // namespace kwx
