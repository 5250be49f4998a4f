#include "shell/plan_seite.h"

#include "core/uebersetzung.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kwx {

namespace {

struct SeitenDaten
{
    std::string_view name;
    PlanSeite bereich;
};

const SeitenDaten& daten(PlanSeite seite)
{
    static const std::array<SeitenDaten, 16> tabelle = {{
        {"ueberblick", PlanSeite::ueberblick},
        {"eingaben", PlanSeite::eingaben},
        {"unternehmen", PlanSeite::eingaben},
        {"erloese", PlanSeite::eingaben},
        {"wareneinsatz", PlanSeite::eingaben},
        {"kosten", PlanSeite::eingaben},
        {"personal", PlanSeite::eingaben},
        {"investitionen", PlanSeite::eingaben},
        {"finanzierung", PlanSeite::eingaben},
        {"privat", PlanSeite::eingaben},
        {"auswertung", PlanSeite::auswertung},
        {"guv", PlanSeite::auswertung},
        {"liquiditaet", PlanSeite::auswertung},
        {"szenarien", PlanSeite::auswertung},
        {"plausibilitaet", PlanSeite::auswertung},
        {"export", PlanSeite::export_},
    }};
    return tabelle[static_cast<std::size_t>(seite)];
}

// Icons are drawn on a 24-unit grid with a 2-unit stroke.
void maleSeite(QPainter& p, PlanSeite seite)
{
    QPainterPath pfad;
    switch (seite) {
    case PlanSeite::ueberblick: // dashboard: four panes
        p.drawRoundedRect(QRectF(3, 3, 8, 10), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 3, 8, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3, 15, 8, 6), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13, 11, 8, 10), 1.5, 1.5);
        break;
    case PlanSeite::eingaben: // pencil
        pfad.moveTo(4, 20);
        pfad.lineTo(5, 15);
        pfad.lineTo(16, 4);
        pfad.lineTo(20, 8);
        pfad.lineTo(9, 19);
        pfad.closeSubpath();
        p.drawPath(pfad);
        p.drawLine(QPointF(14, 6), QPointF(18, 10));
        break;
    case PlanSeite::unternehmen: // office building
        p.drawRect(QRectF(5, 3, 14, 18));
        for (int y : {7, 11, 15}) {
            p.drawLine(QPointF(9, y), QPointF(10, y));
            p.drawLine(QPointF(14, y), QPointF(15, y));
        }
        break;
    case PlanSeite::erloese: // banknotes
        p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case PlanSeite::wareneinsatz: // storage box
        p.drawRect(QRectF(3, 4, 18, 5));
        p.drawRect(QRectF(4, 9, 16, 11));
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
        break;
    case PlanSeite::kosten: // shop front
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        pfad.moveTo(3, 9);
        pfad.lineTo(5, 4);
        pfad.lineTo(19, 4);
        pfad.lineTo(21, 9);
        p.drawPath(pfad);
        p.drawRect(QRectF(5, 9, 14, 11));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case PlanSeite::personal: // group of people
        p.drawEllipse(QPointF(8, 8), 3, 3);
        p.drawEllipse(QPointF(16, 8), 3, 3);
        p.drawArc(QRectF(2, 13, 12, 12), 0, 180 * 16);
        p.drawArc(QRectF(10, 13, 12, 12), 0, 180 * 16);
        break;
    case PlanSeite::investitionen: // industrial machine
        p.drawRect(QRectF(3, 11, 18, 9));
        p.drawRect(QRectF(6, 5, 5, 6));
        p.drawEllipse(QPointF(15, 15.5), 2.5, 2.5);
        break;
    case PlanSeite::finanzierung: // piggy bank
        p.drawEllipse(QRectF(4, 7, 15, 11));
        p.drawLine(QPointF(8, 18), QPointF(8, 21));
        p.drawLine(QPointF(15, 18), QPointF(15, 21));
        p.drawLine(QPointF(10, 10), QPointF(13, 10));
        p.drawLine(QPointF(19, 12), QPointF(21, 12));
        break;
    case PlanSeite::privat: // person
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(5, 14, 14, 14), 0, 180 * 16);
        break;
    case PlanSeite::auswertung: // bar chart
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        p.drawRect(QRectF(5, 12, 3, 9));
        p.drawRect(QRectF(10.5, 6, 3, 15));
        p.drawRect(QRectF(16, 9, 3, 12));
        break;
    case PlanSeite::guv: // long receipt
        pfad.moveTo(6, 2);
        pfad.lineTo(18, 2);
        pfad.lineTo(18, 22);
        pfad.lineTo(15, 20);
        pfad.lineTo(12, 22);
        pfad.lineTo(9, 20);
        pfad.lineTo(6, 22);
        pfad.closeSubpath();
        p.drawPath(pfad);
        for (int y : {7, 11, 15})
            p.drawLine(QPointF(9, y), QPointF(15, y));
        break;
    case PlanSeite::liquiditaet: // bank building
        pfad.moveTo(3, 9);
        pfad.lineTo(12, 3);
        pfad.lineTo(21, 9);
        pfad.closeSubpath();
        p.drawPath(pfad);
        for (int x : {6, 10, 14, 18})
            p.drawLine(QPointF(x, 11), QPointF(x, 18));
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        break;
    case PlanSeite::szenarien: // forking route
        p.drawLine(QPointF(12, 22), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(6, 4));
        p.drawLine(QPointF(12, 12), QPointF(18, 4));
        break;
    case PlanSeite::plausibilitaet: // checklist
        for (int y : {6, 12, 18}) {
            pfad.moveTo(3, y);
            pfad.lineTo(5, y + 2);
            pfad.lineTo(8, y - 2);
            p.drawLine(QPointF(11, y), QPointF(21, y));
        }
        p.drawPath(pfad);
        break;
    case PlanSeite::export_: // share: box with an arrow
        pfad.moveTo(8, 10);
        pfad.lineTo(5, 10);
        pfad.lineTo(5, 21);
        pfad.lineTo(19, 21);
        pfad.lineTo(19, 10);
        pfad.lineTo(16, 10);
        p.drawPath(pfad);
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawLine(QPointF(12, 3), QPointF(8.5, 6.5));
        p.drawLine(QPointF(12, 3), QPointF(15.5, 6.5));
        break;
    }
}

void maleAnsicht(QPainter& p, AnsichtsSymbol symbol)
{
    QPainterPath pfad;
    switch (symbol) {
    case AnsichtsSymbol::rueckgaengig:
    case AnsichtsSymbol::wiederherstellen:
        if (symbol == AnsichtsSymbol::wiederherstellen) {
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        pfad.moveTo(5, 10);
        pfad.lineTo(15, 10);
        pfad.cubicTo(22, 10, 22, 20, 15, 20);
        pfad.lineTo(9, 20);
        p.drawPath(pfad);
        p.drawLine(QPointF(5, 10), QPointF(9, 6));
        p.drawLine(QPointF(5, 10), QPointF(9, 14));
        break;
    case AnsichtsSymbol::zurueck:
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 12), QPointF(11, 5));
        p.drawLine(QPointF(4, 12), QPointF(11, 19));
        break;
    case AnsichtsSymbol::pfeilRechts:
        p.drawLine(QPointF(9, 5), QPointF(16, 12));
        p.drawLine(QPointF(16, 12), QPointF(9, 19));
        break;
    }
}

template <class Maler> QIcon iconAus(const QColor& farbe, int groesse, Maler maler)
{
    QIcon icon;
    for (qreal verhaeltnis : {1.0, 2.0}) {
        const int seite = static_cast<int>(groesse * verhaeltnis);
        QPixmap bild(seite, seite);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(seite / 24.0, seite / 24.0);
        QPen stift(farbe, 2.0);
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        maler(p);
        p.end();
        icon.addPixmap(bild);
    }
    return icon;
}

} // namespace

std::string_view planSeitenName(PlanSeite seite)
{
    return daten(seite).name;
}

std::string planSeiteAlsText(PlanSeite seite)
{
    return "PlanSeite." + std::string(planSeitenName(seite));
}

std::optional<PlanSeite> planSeiteAusName(std::string_view name)
{
    for (PlanSeite s : allePlanSeiten)
        if (planSeitenName(s) == name) return s;
    return std::nullopt;
}

std::string planSeitenLabel(PlanSeite seite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
        return uebersetze("Überblick");
    case PlanSeite::eingaben:
        return uebersetze("Eingaben");
    case PlanSeite::unternehmen:
        return uebersetze("Unternehmen und Steuern");
    case PlanSeite::erloese:
        return uebersetze("Erlöse");
    case PlanSeite::wareneinsatz:
        return uebersetze("Wareneinsatz");
    case PlanSeite::kosten:
        return uebersetze("Betriebliche Kosten");
    case PlanSeite::personal:
        return uebersetze("Personal");
    case PlanSeite::investitionen:
        return uebersetze("Investitionen");
    case PlanSeite::finanzierung:
        return uebersetze("Finanzierung");
    case PlanSeite::privat:
        return uebersetze("Persönliche Kosten");
    case PlanSeite::auswertung:
        return uebersetze("Auswertung");
    case PlanSeite::guv:
        return uebersetze("Gewinn- und Verlustrechnung");
    case PlanSeite::liquiditaet:
        return uebersetze("Liquiditätsplan");
    case PlanSeite::szenarien:
        return uebersetze("Planungsszenarien");
    case PlanSeite::plausibilitaet:
        return uebersetze("Plausibilitätsprüfung");
    case PlanSeite::export_:
        return uebersetze("Export");
    }
    return {};
}

PlanSeite bereichDerSeite(PlanSeite seite)
{
    return daten(seite).bereich;
}

bool nutztWasWaereWenn(PlanSeite seite)
{
    switch (seite) {
    case PlanSeite::ueberblick:
    case PlanSeite::auswertung:
    case PlanSeite::guv:
    case PlanSeite::liquiditaet:
    case PlanSeite::export_:
        return true;
    default:
        return false;
    }
}

QIcon planSeitenIcon(PlanSeite seite, const QColor& farbe, int groesse)
{
    return iconAus(farbe, groesse, [seite](QPainter& p) { maleSeite(p, seite); });
}

QIcon ansichtsIcon(AnsichtsSymbol symbol, const QColor& farbe, int groesse)
{
    return iconAus(farbe, groesse, [symbol](QPainter& p) { maleAnsicht(p, symbol); });
}

} // namespace kwx
