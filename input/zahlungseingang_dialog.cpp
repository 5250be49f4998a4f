/*
 * Edits how a month's revenue is spread over the months in which customers pay.
 * oeffneZahlungseingang turns the stored fractions into percent texts, shows them in a wrapping
 * grid and reads the live fields again for the hint and for the result. The hint and the result
 * share one state object, which holds the starting texts and guarded pointers to the fields. The
 * document is written only when the sheet delivers a result, and then the whole distribution is
 * replaced at once.
 */
#include "input/zahlungseingang_dialog.h"

#include "core/qt/bildschirm_dienste.h"
#include "core/uebersetzung.h"
#include "input/form_elemente.h"
#include "input/zeilen_bausteine.h"
#include "shell/eingabezahl.h"
#include "shell/formular_blatt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace kwx {

namespace {

// The five fields in narrow columns that wrap onto further lines when the sheet is narrow.
class AnteilsRaster : public QWidget
{
  public:
    explicit AnteilsRaster(std::vector<QWidget*> felder) : felder_(std::move(felder))
    {
        raster_ = new QGridLayout(this);
        raster_->setContentsMargins(0, 0, 0, 0);
        raster_->setHorizontalSpacing(10);
        raster_->setVerticalSpacing(10);
        for (QWidget* f : felder_)
            f->setFixedWidth(feldBreite);
        ordne(static_cast<int>(felder_.size()));
    }

  protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        const int n = static_cast<int>(felder_.size());
        // Each column needs 114 pixels with its gap, and the last one has no gap, hence the added
        // 10. A width of 332 gives 342 / 114 = 3 columns, a width of 331 only 2. The clamp keeps
        // at least one column and at most one per field.
        ordne(std::clamp((width() + 10) / (feldBreite + 10), 1, n));
    }

  private:
    // Both the fixed width of the fields and the column count use this value, so the two cannot
    // drift apart.
    static constexpr int feldBreite = 104;

    void ordne(int spalten)
    {
        // Most resizes leave the column count as it is, and then the layout is not touched. The
        // initial 0 makes the first call from the constructor lay the fields out.
        if (spalten == spalten_) return;
        spalten_ = spalten;
        for (QWidget* f : felder_)
            raster_->removeWidget(f);
        // Fills row by row: with 3 columns, field 3 goes to row 1, column 0 and field 4 to row 1,
        // column 1.
        for (int i = 0; i < static_cast<int>(felder_.size()); ++i)
            raster_->addWidget(felder_[static_cast<std::size_t>(i)], i / spalten, i % spalten,
                               Qt::AlignLeft | Qt::AlignTop);
        raster_->setColumnStretch(spalten, 1);
    }

    std::vector<QWidget*> felder_;
    QGridLayout* raster_ = nullptr;
    int spalten_ = 0;
};

// Adds percent values as typed, not fractions, so a full distribution gives 100.
double summe(const std::array<std::string, anteileZahlungseingang>& felder)
{
    double s = 0;
    for (const std::string& f : felder)
        s += leseEingabezahl(f);
    return s;
}

} // namespace

std::string zahlungsVersatzText(int k)
{
    if (k == 0) return uebersetze("im selben Monat");
    if (k == 1) return uebersetze("nach 1 Monat");
    return uebersetze("nach {0} Monaten", {std::to_string(k)});
}

std::optional<std::string> verteilungsHinweis(const std::array<std::string, anteileZahlungseingang>& felder)
{
    // Fields of 50, 30, 10, 0 and 0 give 90 and so a hint that names this sum.
    const double s = summe(felder);
    // The margin keeps a sum exactly 0.001 off (99,999) inside despite binary fractions.
    if (std::abs(s - 100.0) <= 0.001 + 1e-9) return std::nullopt;
    return uebersetze("Die Anteile ergeben {0} % statt 100 %.", {formatiereZahlKurz(s)});
}

std::vector<double> verteilungAusFeldern(const std::array<std::string, anteileZahlungseingang>& felder)
{
    std::vector<double> anteile;
    // The fractions are not scaled to a sum of 1; a total that verteilungsHinweis lets through is
    // kept as typed.
    for (const std::string& f : felder)
        anteile.push_back(leseEingabezahl(f) / 100.0);
    return anteile;
}

QDialog* oeffneZahlungseingang(QWidget* seite, const Kontext& kontext, const PlanPtr& plan)
{
    struct Zustand
    {
        std::array<std::string, anteileZahlungseingang> start;
        std::array<QPointer<QLineEdit>, anteileZahlungseingang> felder;
        std::array<std::string, anteileZahlungseingang> texte() const
        {
            // Starts from the opening texts and replaces each one whose field exists, so it gives
            // usable values before the fields are built and after they are destroyed.
            std::array<std::string, anteileZahlungseingang> t = start;
            for (std::size_t k = 0; k < t.size(); ++k)
                if (felder[k]) t[k] = felder[k]->text().toStdString();
            return t;
        }
    };
    auto z = std::make_shared<Zustand>();
    const Reihe& verteilung = plan->modell().forderungsverteilung;
    for (std::size_t k = 0; k < z->start.size(); ++k) {
        // A stored distribution with fewer than five shares is filled up with 0; one with three
        // shares shows 0 in the last two fields. An empty number text is shown as "0" too.
        const std::string t = zahlAlsEingabetext(k < verteilung.size() ? verteilung[k] * 100.0 : 0.0);
        z->start[k] = t.empty() ? "0" : t;
    }

    BlattInhalt inhalt = [z](const Kontext&, std::function<void()> auffrischen) -> QWidget* {
        auto* w = new QWidget;
        auto* spalte = new QVBoxLayout(w);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(14);
        spalte->addWidget(
            kleinerText(uebersetze("Welcher Anteil des Umsatzes eines Monats geht wann auf dem Konto "
                                   "ein? Zusammen 100 %."),
                        QColor(), 14));
        std::vector<QWidget*> felder;
        for (int k = 0; k < anteileZahlungseingang; ++k) {
            auto* feld = new ZahlFeld(zahlungsVersatzText(k), "%", z->start[static_cast<std::size_t>(k)]);
            feld->eingabe()->setObjectName(QStringLiteral("anteil_%1").arg(k));
            QObject::connect(feld->eingabe(), &QLineEdit::textChanged, feld,
                             [auffrischen] { auffrischen(); });
            // Registers the field with the state; without this, texte() would keep returning the
            // opening value and ignore what is typed.
            z->felder[static_cast<std::size_t>(k)] = feld->eingabe();
            felder.push_back(feld);
        }
        spalte->addWidget(new AnteilsRaster(std::move(felder)));
        return w;
    };
    QPointer<QWidget> lebt(seite);
    return zeigeFormularBlatt<std::vector<double>>(
        kontext, inhalt, uebersetze("Zahlungseingang der Kunden"),
        [z]() -> std::optional<std::vector<double>> { return verteilungAusFeldern(z->texte()); },
        [lebt, kontext, plan](std::optional<std::vector<double>> anteile) {
            if (!anteile || !lebt) return;
            bearbeitePlan(*plan, kontext, [&](Json& d) { d["forderungsverteilung"] = *anteile; });
        },
        FormularBlattExtras<std::vector<double>>{nullptr, [z] { return verteilungsHinweis(z->texte()); }});
}

} // namespace kwx
