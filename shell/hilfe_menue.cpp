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
            zeile->addWidget(new SymbolAnzeige(Symbol::extern_, farbe::blau, 18), 0, Qt::AlignVCenter);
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
        Symbol symbol;
        std::string label;
        std::string zweiteZeile;
        bool extern_;
        const char* schluessel;
        HilfeMenueErgebnis ergebnis;
    };
    const Eintrag eintraege[] = {
        {Symbol::buch, uebersetze("Anleitung"), {}, false, "info_anleitung", InfoTeil::anleitung},
        {Symbol::pdf, uebersetze("Handbuch (PDF)"), {}, true, "info_handbuch", std::string("handbuch")},
        {Symbol::schule, uebersetze("Tutorial (PDF)"), {}, true, "info_tutorial", std::string("tutorial")},
        {Symbol::hammer,
         uebersetze("Nutzungsbedingungen und Haftungsausschluss"),
         {},
         false,
         "info_bedingungen",
         InfoTeil::bedingungen},
        {Symbol::info, uebersetze("Über diese App"), uebersetze("Version, Herausgeber, Open-Source-Lizenzen"),
         false, "info_ueber", std::string("ueber")},
    };
    for (const Eintrag& e : eintraege) {
        const HilfeMenueErgebnis ergebnis = e.ergebnis;
        auto* zeile = new MenueEintrag(new SymbolAnzeige(e.symbol, farbe::blau, 24), e.label, e.zweiteZeile,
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
