#include "shell/hilfe_menue.h"

#include "core/programm_version.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "shell/app_thema.h"
#include "shell/dokument_ansicht.h"
#include "shell/dokument_laden.h"
#include "shell/farben.h"
#include "shell/info_seite.h"
#include "shell/symbole.h"
#include "shell/ueber_seite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kwx {

namespace {

// Glyphs of the menu that the shell's symbol set lacks, on the same 24 x 24 grid.
enum class MenueGlyphe { symbol, pdf, hammer, extern_ };

class MenueSymbol : public QWidget
{
  public:
    MenueSymbol(MenueGlyphe glyphe, Symbol symbol, int groesse) : glyphe_(glyphe), symbol_(symbol)
    {
        setFixedSize(groesse, groesse);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter m(this);
        m.setRenderHint(QPainter::Antialiasing);
        if (glyphe_ == MenueGlyphe::symbol) {
            maleSymbol(m, symbol_, QRectF(rect()), farbe::blau);
            return;
        }
        m.scale(width() / 24.0, height() / 24.0);
        m.setPen(QPen(farbe::blau, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m.setBrush(Qt::NoBrush);
        switch (glyphe_) {
        case MenueGlyphe::pdf: {
            QPainterPath blatt;
            blatt.moveTo(6, 2.5);
            blatt.lineTo(14, 2.5);
            blatt.lineTo(19, 7.5);
            blatt.lineTo(19, 21.5);
            blatt.lineTo(6, 21.5);
            blatt.closeSubpath();
            m.drawPath(blatt);
            m.drawLine(QPointF(14, 2.5), QPointF(14, 7.5));
            m.drawLine(QPointF(14, 7.5), QPointF(19, 7.5));
            QFont schrift = font();
            schrift.setPixelSize(6);
            schrift.setBold(true);
            m.setFont(schrift);
            m.drawText(QRectF(6, 11, 13, 8), Qt::AlignCenter, QStringLiteral("PDF"));
            break;
        }
        case MenueGlyphe::hammer: {
            m.save();
            m.translate(12, 12);
            m.rotate(-45);
            m.setBrush(farbe::blau);
            m.drawRoundedRect(QRectF(-7, -8.5, 14, 6), 1.5, 1.5);
            m.restore();
            m.drawLine(QPointF(12.5, 10.5), QPointF(20, 18));
            m.drawLine(QPointF(3, 21), QPointF(12, 21));
            break;
        }
        case MenueGlyphe::extern_: {
            QPainterPath kasten;
            kasten.moveTo(11, 4);
            kasten.lineTo(4, 4);
            kasten.lineTo(4, 20);
            kasten.lineTo(20, 20);
            kasten.lineTo(20, 13);
            m.drawPath(kasten);
            m.drawLine(QPointF(13, 4), QPointF(20, 4));
            m.drawLine(QPointF(20, 4), QPointF(20, 11));
            m.drawLine(QPointF(20, 4), QPointF(10, 14));
            break;
        }
        case MenueGlyphe::symbol:
            break;
        }
    }

  private:
    MenueGlyphe glyphe_;
    Symbol symbol_;
};

// One tappable row of the menu.
class MenueEintrag : public QWidget
{
  public:
    MenueEintrag(QWidget* symbol, const std::string& label, const std::string& zweiteZeile, bool extern_,
                 std::function<void()> beiTippen)
        : beiTippen_(std::move(beiTippen))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(8, 10, 8, 10);
        zeile->setSpacing(16);
        zeile->addWidget(symbol, 0, Qt::AlignVCenter);
        auto* texte = new QVBoxLayout;
        texte->setSpacing(2);
        auto* titel = new QLabel(q(label));
        titel->setObjectName(QStringLiteral("eintrag_label"));
        titel->setWordWrap(true);
        titel->setFont(themaSchrift(16));
        texte->addWidget(titel);
        if (!zweiteZeile.empty()) {
            auto* unter = new QLabel(q(zweiteZeile));
            unter->setObjectName(QStringLiteral("eintrag_unterzeile"));
            unter->setWordWrap(true);
            unter->setFont(themaSchrift(13));
            unter->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
            texte->addWidget(unter);
        }
        zeile->addLayout(texte, 1);
        if (extern_)
            zeile->addWidget(new MenueSymbol(MenueGlyphe::extern_, Symbol::info, 18), 0, Qt::AlignVCenter);
    }

    void tippe()
    {
        if (beiTippen_) beiTippen_();
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* ereignis) override
    {
        if (ereignis->button() == Qt::LeftButton && rect().contains(ereignis->position().toPoint())) tippe();
    }
    void keyPressEvent(QKeyEvent* ereignis) override
    {
        if (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter ||
            ereignis->key() == Qt::Key_Space)
            tippe();
        else
            QWidget::keyPressEvent(ereignis);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse() && !hasFocus()) return;
        QPainter m(this);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(QColor(0xF0, 0xF6, 0xFB));
        m.drawRoundedRect(QRectF(rect()), 10, 10);
    }

  private:
    std::function<void()> beiTippen_;
};

} // namespace

HilfeMenue::HilfeMenue(QWidget* fenster) : UntenBlatt(fenster, 0.85, 16)
{
    setObjectName(QStringLiteral("hilfe_menue"));
    QVBoxLayout* spalte = this->spalte();
    struct Eintrag
    {
        MenueGlyphe glyphe;
        Symbol symbol;
        std::string label;
        std::string zweiteZeile;
        bool extern_;
        const char* schluessel;
        HilfeMenueErgebnis ergebnis;
    };
    const Eintrag eintraege[] = {
        {MenueGlyphe::symbol,
         Symbol::buch,
         uebersetze("Anleitung"),
         {},
         false,
         "info_anleitung",
         InfoTeil::anleitung},
        {MenueGlyphe::pdf,
         Symbol::info,
         uebersetze("Handbuch (PDF)"),
         {},
         true,
         "info_handbuch",
         std::string("handbuch")},
        {MenueGlyphe::symbol,
         Symbol::schule,
         uebersetze("Tutorial (PDF)"),
         {},
         true,
         "info_tutorial",
         std::string("tutorial")},
        {MenueGlyphe::hammer,
         Symbol::info,
         uebersetze("Nutzungsbedingungen und Haftungsausschluss"),
         {},
         false,
         "info_bedingungen",
         InfoTeil::bedingungen},
        {MenueGlyphe::symbol, Symbol::info, uebersetze("Über diese App"),
         uebersetze("Version, Herausgeber, Open-Source-Lizenzen"), false, "info_ueber", std::string("ueber")},
    };
    for (const Eintrag& e : eintraege) {
        const HilfeMenueErgebnis ergebnis = e.ergebnis;
        auto* zeile = new MenueEintrag(new MenueSymbol(e.glyphe, e.symbol, 24), e.label, e.zweiteZeile,
                                       e.extern_, [this, ergebnis] { waehle(ergebnis); });
        zeile->setObjectName(QString::fromLatin1(e.schluessel));
        spalte->addWidget(zeile);
    }
    spalte->addSpacing(8);
    auto* version = new QLabel(q(std::string(programmName) + " " + std::string(programmVersion)));
    version->setObjectName(QStringLiteral("info_version"));
    version->setFont(themaSchrift(13));
    version->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    version->setContentsMargins(8, 4, 8, 4);
    spalte->addWidget(version);
}

void HilfeMenue::waehle(HilfeMenueErgebnis ergebnis)
{
    ergebnis_ = std::move(ergebnis);
    accept();
}

void fuehreHilfeEintragAus(const Kontext& kontext, QWidget* bildschirm,
                           const std::optional<HilfeMenueErgebnis>& ergebnis)
{
    if (!ergebnis || !bildschirm) return;
    if (const InfoTeil* teil = std::get_if<InfoTeil>(&*ergebnis)) {
        oeffneInfoSeite(kontext, *teil);
        return;
    }
    const std::string& wahl = std::get<std::string>(*ergebnis);
    if (wahl == "handbuch")
        oeffneDokument(kontext, handbuchAdresse());
    else if (wahl == "tutorial")
        oeffneDokument(kontext, tutorialAdresse());
    else if (wahl == "ueber")
        oeffneUeberSeite(kontext);
}

HilfeMenue* oeffneHilfeMenue(const Kontext& kontext, QWidget* bildschirm)
{
    QWidget* fenster =
        kontext.fenster ? kontext.fenster.data() : (bildschirm ? bildschirm->window() : nullptr);
    auto* menue = new HilfeMenue(fenster);
    QPointer<QWidget> wache(bildschirm);
    QObject::connect(menue, &QDialog::finished, menue,
                     [kontext, wache, menue] { fuehreHilfeEintragAus(kontext, wache, menue->ergebnis()); });
    menue->open();
    return menue;
}

} // namespace kwx
