/*
 * Supplies the shared parts of the input forms: a dialog frame over the dimmed window, captioned
 * columns, number and month fields, and the tile for adding an entry. baueEingabeDialog returns a
 * dialog that is not yet open; the caller fills its inhalt layout, connects to its signals and
 * then opens it. The fields do not touch the plan: number fields hand out their text and the month
 * choice reports a month index to a callback, so storing the value is up to the caller.
 */
#include "input/form_elemente.h"

#include "core/formatierung.h"
#include "core/plan_modell.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "input/listen_zeile.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/eingabezahl.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/rad_nur_mit_fokus.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kwx {

namespace {

// A centred dialog card over the dimmed window; a tap beside the card closes it without a result.
class UeberlagerungsDialog : public QDialog
{
  public:
    // Attaches to the top-level window of the given widget, covers it and follows it. With a null
    // pointer the dialog has no parent and no window to align with.
    explicit UeberlagerungsDialog(QWidget* fenster)
        : QDialog(fenster ? fenster->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
          fenster_(fenster ? fenster->window() : nullptr)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // Closing destroys the dialog and its fields, so callers must not use their raw pointers
        // to it after that.
        setAttribute(Qt::WA_DeleteOnClose);
        setModal(true);
        auto* aussen = new QVBoxLayout(this);
        aussen->setContentsMargins(16, 16, 16, 16);
        karte_ = new QWidget;
        karte_->setObjectName(QStringLiteral("dialog_karte"));
        aussen->addStretch(1);
        // The stretches above and below keep the card centred at its own height and leave the area
        // around it to the dimming and the closing tap.
        aussen->addWidget(karte_, 0, Qt::AlignHCenter);
        aussen->addStretch(1);
        if (fenster_) fenster_->installEventFilter(this);
    }
    QWidget* karte() const { return karte_; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An alpha of 110 out of 255 covers the window at about 43 percent. This needs the
        // translucent background attribute, and it has to come before the card, which is painted
        // on top.
        p.fillRect(rect(), QColor(0x0B, 0x1B, 0x2B, 110));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(karte_->geometry()), 16, 16);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!karte_->geometry().contains(e->position().toPoint())) {
            reject();
            return;
        }
        QDialog::mousePressEvent(e);
    }
    void showEvent(QShowEvent* e) override
    {
        // Placed before the base class runs, since the window may have moved or changed size after
        // construction.
        ordneAn();
        QDialog::showEvent(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only watches the window's events: the base class result is returned, so the window still
        // handles its own move or resize.
        if (o == fenster_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) ordneAn();
        return QDialog::eventFilter(o, e);
    }

  private:
    void ordneAn()
    {
        // The dialog is a top-level window placed in screen coordinates, so the window's inner
        // origin has to be mapped. A content area of 800 x 600 at (100, 50) gives exactly that
        // rectangle.
        if (fenster_) setGeometry(QRect(fenster_->mapToGlobal(QPoint(0, 0)), fenster_->size()));
    }
    QWidget* fenster_;
    QWidget* karte_ = nullptr;
};

} // namespace

EingabeDialog baueEingabeDialog(QWidget* fenster, const std::string& titel, const QString& vorsatz)
{
    EingabeDialog d;
    auto* dialog = new UeberlagerungsDialog(fenster);
    d.dialog = dialog;
    // The prefix forms all object names: "erlaeuterung" leads to erlaeuterung_dialog,
    // erlaeuterung_abbrechen and erlaeuterung_ok.
    d.dialog->setObjectName(vorsatz + QStringLiteral("_dialog"));
    d.dialog->setWindowTitle(q(titel));
    auto* spalte = new QVBoxLayout(dialog->karte());
    spalte->setContentsMargins(24, 20, 24, 16);
    spalte->setSpacing(14);
    auto* kopf = new QLabel(q(titel));
    kopf->setTextFormat(Qt::PlainText);
    kopf->setFont(themaSchrift(18, QFont::Bold));
    kopf->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    spalte->addWidget(kopf);
    d.inhalt = new QVBoxLayout;
    d.inhalt->setSpacing(12);
    spalte->addLayout(d.inhalt);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(q(uebersetze("Abbrechen")));
    abbrechen->setObjectName(vorsatz + QStringLiteral("_abbrechen"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in an input field
    // could click one. It is switched off for both buttons.
    abbrechen->setAutoDefault(false);
    abbrechen->setFlat(true);
    d.ok = new QPushButton(q(uebersetze("Übernehmen")));
    d.ok->setObjectName(vorsatz + QStringLiteral("_ok"));
    d.ok->setAutoDefault(false);
    d.ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                       "border-radius: 10px; padding: 8px 20px; font-weight: bold; }")
                            .arg(farbe::blau.name()));
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(d.ok);
    spalte->addLayout(knoepfe);
    QObject::connect(abbrechen, &QPushButton::clicked, d.dialog, &QDialog::reject);
    QObject::connect(d.ok, &QPushButton::clicked, d.dialog, &QDialog::accept);
    return d;
}

QLabel* feldBezeichnung(const std::string& text)
{
    auto* l = new QLabel(q(text));
    l->setObjectName(QStringLiteral("feld_bezeichnung"));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(themaSchrift(13));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    return l;
}

// Installs a new layout on feld, which must not have one yet, and returns it so that the caller
// can add the input below the caption.
QVBoxLayout* beschrifteteSpalte(QWidget* feld, const std::string& bezeichnung)
{
    auto* spalte = new QVBoxLayout(feld);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(4);
    spalte->addWidget(feldBezeichnung(bezeichnung));
    return spalte;
}

void zeigeGelesenBeimVerlassen(QLineEdit* feld)
{
    // Runs on Enter or loss of focus, so the text is not rewritten while typing. setText fires
    // textChanged, which lets listeners that store the text pick up the rewritten form; the
    // comparison avoids that signal when nothing differs.
    QObject::connect(feld, &QLineEdit::editingFinished, feld, [feld] {
        const QString gelesen = q(gelesenerZahlText(feld->text().toStdString()));
        if (gelesen != feld->text()) feld->setText(gelesen);
    });
}

ZahlFeld::ZahlFeld(const std::string& bezeichnung, const std::optional<std::string>& einheit,
                   const std::string& text, bool mitVorzeichen, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("zahl_feld"));
    QVBoxLayout* spalte = beschrifteteSpalte(this, bezeichnung);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(6);
    eingabe_ = new QLineEdit(q(text));
    eingabe_->setObjectName(QStringLiteral("zahl_eingabe"));
    eingabe_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // These hints only shape on-screen keyboards and do not validate: a hardware keyboard can
    // still enter other characters.
    eingabe_->setInputMethodHints(mitVorzeichen ? Qt::ImhFormattedNumbersOnly
                                                : Qt::ImhFormattedNumbersOnly | Qt::ImhDigitsOnly);
    eingabe_->setMinimumWidth(90);
    zeigeGelesenBeimVerlassen(eingabe_);
    zeile->addWidget(eingabe_, 1);
    if (einheit && !einheit->empty()) {
        auto* e = new QLabel(q(*einheit));
        e->setObjectName(QStringLiteral("zahl_einheit"));
        e->setTextFormat(Qt::PlainText);
        e->setFont(themaSchrift(14));
        e->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
        zeile->addWidget(e);
    }
    spalte->addLayout(zeile);
}

QString ZahlFeld::text() const
{
    return eingabe_->text();
}

MonatsAuswahl::MonatsAuswahl(const Plan& plan, const std::string& bezeichnung,
                             std::optional<int> gewaehlterMonat, int ersterMonat,
                             std::function<void(int)> beiAuswahl, QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("monats_auswahl"));
    QVBoxLayout* spalte = beschrifteteSpalte(this, bezeichnung);
    auswahl_ = mitRadNurMitFokus(new QComboBox);
    auswahl_->setObjectName(QStringLiteral("monat_auswahl"));
    // Months count from 0 at the first month of the plan's start year. With start year 2025 and 3
    // years, ende is 36, and month 14 gets the third month name (14 % 12 = 2) and the year 2026
    // (14 / 12 = 1).
    const int ende = plan.modell().years * 12;
    const int start = plan.planStartJahr();
    const auto& namen = monatsnamen();
    for (int m = std::max(0, ersterMonat); m < ende; ++m)
        auswahl_->addItem(
            QString::fromUtf8(namen[static_cast<std::size_t>(m % 12)].data(),
                              static_cast<qsizetype>(namen[static_cast<std::size_t>(m % 12)].size())) +
                QLatin1Char(' ') + QString::number(start + m / 12),
            m);
    // List position and month differ when the list starts later: with ersterMonat 3, month 5 sits
    // at position 2. A missing or out-of-range month gives -1, which leaves the box without a
    // selection.
    const int index = gewaehlterMonat && *gewaehlterMonat >= ersterMonat && *gewaehlterMonat < ende
                          ? auswahl_->findData(*gewaehlterMonat)
                          : -1;
    auswahl_->setCurrentIndex(index);
    // activated fires only on a choice by the user, so preselecting a month in code does not reach
    // the callback.
    QObject::connect(auswahl_, &QComboBox::activated, this,
                     [this, beiAuswahl = std::move(beiAuswahl)](int i) {
                         if (beiAuswahl && i >= 0) beiAuswahl(auswahl_->itemData(i).toInt());
                     });
    spalte->addWidget(auswahl_);
}

namespace {

// A function of its own because the ListenZeile base class needs the finished parts before the
// tile's constructor body runs.
ListenZeile::Teile kachelTeile(const std::string& bezeichnung, bool aktiv)
{
    const QColor farbe = aktiv ? QColor(25, 125, 210) : QColor(90, 107, 120);
    ListenZeile::Teile teile;
    teile.symbol = Symbol::plus;
    teile.symbolFarbe = farbe;
    teile.titel = ListenZeile::fetterTitel(q(bezeichnung), farbe);
    return teile;
}

} // namespace

// The callback alone decides both look and state: without one the tile is grey and disabled. It is
// passed on without being moved, as the body tests it again.
HinzufuegenKachel::HinzufuegenKachel(const std::string& bezeichnung, std::function<void()> beimTippen,
                                     QWidget* eltern)
    : ListenZeile(kachelTeile(bezeichnung, static_cast<bool>(beimTippen)), beimTippen, eltern)
{
    setObjectName(QStringLiteral("hinzufuegen_kachel"));
    setEnabled(static_cast<bool>(beimTippen));
}

} // namespace kwx
