#include "shell/start/plan_karten_liste.h"

#include "shell/bausteine/farben.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace kwx {

namespace {

// Until the first card is built: about a readable card's height at a normal width.
constexpr int anfangsHoehe = 150;

} // namespace

PlanKartenListe::PlanKartenListe(std::vector<PlanPtr> plaene, KartenBauer bauer, int abstand, QWidget* eltern)
    : QWidget(eltern), bauer_(std::move(bauer)), abstand_(abstand)
{
    setObjectName(QStringLiteral("plan_karten"));
    eintraege_.reserve(plaene.size());
    for (PlanPtr& plan : plaene)
        eintraege_.push_back({std::move(plan), nullptr});
    // Marks the list's place in the Tab order for the cards built later.
    anker_ = new QWidget(this);
    anker_->setFixedSize(0, 0);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

int PlanKartenListe::hoeheVon(const Eintrag& eintrag, int breite) const
{
    if (!eintrag.karte) return geschaetzteHoehe(breite);
    const int hoehe = eintrag.karte->heightForWidth(breite);
    return std::max(hoehe >= 0 ? hoehe : eintrag.karte->sizeHint().height(), 0);
}

int PlanKartenListe::geschaetzteHoehe(int breite) const
{
    for (const Eintrag& eintrag : eintraege_)
        if (eintrag.karte) return hoeheVon(eintrag, breite);
    return anfangsHoehe;
}

int PlanKartenListe::heightForWidth(int breite) const
{
    if (breite == hoeheBreite_) return hoeheFuerBreite_;
    const int geschaetzt = geschaetzteHoehe(breite);
    long long summe = 0;
    for (const Eintrag& eintrag : eintraege_)
        summe += (eintrag.karte ? hoeheVon(eintrag, breite) : geschaetzt) + abstand_;
    if (!eintraege_.empty()) summe -= abstand_;
    hoeheBreite_ = breite;
    hoeheFuerBreite_ = static_cast<int>(std::min<long long>(summe, QWIDGETSIZE_MAX));
    return hoeheFuerBreite_;
}

QSize PlanKartenListe::sizeHint() const
{
    const int breite = width() > 0 ? width() : 600;
    return {breite, heightForWidth(breite)};
}

QSize PlanKartenListe::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : 600)};
}

const std::vector<int>& PlanKartenListe::ordneAn()
{
    const int breite = width();
    const int geschaetzt = geschaetzteHoehe(breite);
    oben_.assign(eintraege_.size() + 1, 0);
    int y = 0;
    for (std::size_t i = 0; i < eintraege_.size(); ++i) {
        oben_[i] = y;
        Eintrag& eintrag = eintraege_[i];
        const int hoehe = eintrag.karte ? hoeheVon(eintrag, breite) : geschaetzt;
        if (eintrag.karte && eintrag.karte->geometry() != QRect(0, y, breite, hoehe))
            eintrag.karte->setGeometry(0, y, breite, hoehe);
        y += hoehe + abstand_;
    }
    oben_.back() = eintraege_.empty() ? 0 : y - abstand_;
    return oben_;
}

QWidget* PlanKartenListe::baue(Eintrag& eintrag)
{
    eintrag.karte = bauer_(eintrag.plan, this);
    // A widget built late would come last in the window's Tab order; it goes after the card before
    // it, so Tab walks the plans in list order and then on to what follows the list.
    QWidget* vorgaenger = anker_;
    for (auto it = std::make_reverse_iterator(eintraege_.begin() + (&eintrag - eintraege_.data()));
         it != eintraege_.rend(); ++it) {
        if (it->karte) {
            vorgaenger = it->karte;
            break;
        }
    }
    QWidget::setTabOrder(vorgaenger, eintrag.karte);
    eintrag.karte->show();
    ++gebaut_;
    hoeheBreite_ = -1;
    return eintrag.karte;
}

void PlanKartenListe::baueSichtbare()
{
    if (baut_ || !isVisible() || gebaut_ == eintraege_.size()) return;
    baut_ = true;
    bool neu = false;
    // Built cards can be smaller than the estimate and pull further entries into view.
    for (int runde = 0; runde < 8; ++runde) {
        const QRect sicht = visibleRegion().boundingRect();
        if (sicht.isEmpty()) break;
        // A window's height ahead on both sides, so scrolling rarely meets an entry not built yet.
        const int vorlauf = std::max(window()->height(), sicht.height());
        const int von = sicht.top() - vorlauf;
        const int bis = sicht.bottom() + vorlauf;
        const std::vector<int> oben = ordneAn();
        bool dieseRunde = false;
        for (std::size_t i = 0; i < eintraege_.size(); ++i) {
            if (oben[i] > bis) break;
            const int unten = i + 1 < eintraege_.size() ? oben[i + 1] - abstand_ : oben.back();
            if (unten < von || eintraege_[i].karte) continue;
            baue(eintraege_[i]);
            dieseRunde = true;
        }
        if (!dieseRunde) break;
        neu = true;
    }
    if (neu) {
        ordneAn();
        updateGeometry();
    }
    baut_ = false;
}

void PlanKartenListe::baueSpaeter()
{
    if (bauGeplant_) return;
    bauGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        bauGeplant_ = false;
        baueSichtbare();
    });
}

bool PlanKartenListe::event(QEvent* ereignis)
{
    // A card's size hint changed (its texts or fonts): heights and places follow.
    if (ereignis->type() == QEvent::LayoutRequest) {
        hoeheBreite_ = -1;
        ordneAn();
        updateGeometry();
    }
    return QWidget::event(ereignis);
}

void PlanKartenListe::resizeEvent(QResizeEvent* ereignis)
{
    QWidget::resizeEvent(ereignis);
    ordneAn();
    baueSpaeter();
}

void PlanKartenListe::showEvent(QShowEvent* ereignis)
{
    QWidget::showEvent(ereignis);
    if (!verfolgt_) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* bereich = qobject_cast<QAbstractScrollArea*>(w)) {
                verfolgt_ = bereich->verticalScrollBar();
                // Built before the scrolled frame is painted, so no empty card shows.
                connect(verfolgt_, &QScrollBar::valueChanged, this, [this] { baueSichtbare(); });
                break;
            }
        }
    }
    baueSpaeter();
}

void PlanKartenListe::paintEvent(QPaintEvent* ereignis)
{
    // An entry not built yet shows as an empty card for the moment until its card is built.
    // The places are kept up to date by resizes, builds and layout requests; painting only reads them.
    const std::vector<int>& oben = oben_.size() == eintraege_.size() + 1 ? oben_ : ordneAn();
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    bool fehlt = false;
    for (std::size_t i = 0; i < eintraege_.size(); ++i) {
        if (eintraege_[i].karte) continue;
        const int unten = i + 1 < eintraege_.size() ? oben[i + 1] - abstand_ : oben.back();
        const QRect flaeche(0, oben[i], width(), unten - oben[i]);
        if (flaeche.top() > ereignis->rect().bottom()) break;
        if (!flaeche.intersects(ereignis->rect())) continue;
        QPainterPath umriss;
        umriss.addRoundedRect(QRectF(flaeche).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        maler.setPen(QPen(farbe::kartenRand, 1.0));
        maler.setBrush(Qt::white);
        maler.drawPath(umriss);
        fehlt = true;
    }
    if (fehlt) baueSpaeter();
}

} // namespace kwx
