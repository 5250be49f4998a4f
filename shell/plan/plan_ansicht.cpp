/*
 * Shows one plan as a screen: title bar, navigation and the current page, with undo, keys and
 * closing around them. A page switch sets aktuelleSeite_, asks for a rebuild and stores the page
 * for the next start; baue then makes a new widget tree from the plan in the store. What has to
 * outlive a rebuild is kept in the view (page state, focus path) or read from the old widgets
 * first (scroll positions). An application-wide event filter turns keys and the mouse's back
 * button into the same actions as the buttons. Closing runs its clean-up and the caller's callback
 * once.
 */
#include "shell/plan/plan_ansicht.h"

#include "calc/plan_ergebnis.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/plan_speicher.h"
#include "core/qt/bildschirm_dienste.h"
#include "core/qt/meldung.h"
#include "core/qt/qt_text.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "core/waehrung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/bausteine/farben.h"
#include "shell/bausteine/flaeche.h"
#include "shell/bausteine/symbole.h"
#include "shell/bausteine/zeilen_text.h"
#include "shell/hilfe/dokument_ansicht.h"
#include "shell/hilfe/hilfe.h"
#include "shell/plan/seiten_fabrik.h"
#include "shell/plan/speicher_fehler_band.h"
#include "shell/plan/szenario_hinweis_leiste.h"
#include "shell/start/plan_karte.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <exception>

namespace kwx {

namespace {

// The prefix keeps names apart when both navigations have a widget for the same page, as with
// "nav_" and "ziel_". Only a pointer is passed on, so the page name must end with a zero byte.
QString seitenSchluessel(const char* vorsatz, PlanSeite seite)
{
    return QString::fromLatin1(vorsatz) + QString::fromLatin1(planSeitenName(seite).data());
}

const QColor navigationsHintergrund{23, 64, 109};
const QColor titelHell{191, 227, 247};

// The fields whose own undo keeps working under Control+Z.
bool istTextFeld(const QWidget* w)
{
    // No focused widget means no text field, so the plan's own undo gets the key.
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    // A read-only text area has nothing of its own to undo and leaves the key to the plan.
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    // A viewport of a text edit can hold the focus as well.
    return w->parentWidget() &&
           (qobject_cast<const QTextEdit*>(w->parentWidget()) ||
            qobject_cast<const QPlainTextEdit*>(w->parentWidget())) &&
           istTextFeld(w->parentWidget());
}

// One entry of the side navigation: icon and label; the shown page has the seed-colour background.
class NavigationsEintrag : public QWidget
{
  public:
    // The selection is fixed for the life of the entry; the property makes it readable from
    // outside.
    NavigationsEintrag(PlanSeite seite, const std::string& label, bool ausgewaehlt,
                       std::function<void()> beiTippen)
        : ausgewaehlt_(ausgewaehlt), beiTippen_(std::move(beiTippen))
    {
        setObjectName(seitenSchluessel("nav_", seite));
        setProperty("ausgewaehlt", ausgewaehlt);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(12, 9, 12, 9);
        zeile->setSpacing(12);
        auto* symbol = new QLabel;
        symbol->setPixmap(planSeitenIcon(seite, Qt::white, 18).pixmap(18, 18));
        zeile->addWidget(symbol);
        // Bold for the shown page is wider: cut with an ellipsis rather than at the edge.
        auto* text = new ZeilenText(label, themaSchrift(14, ausgewaehlt ? QFont::DemiBold : QFont::Normal),
                                    Qt::white, ZeilenText::Art::abschneiden);
        text->setObjectName(QStringLiteral("nav_label"));
        text->setToolTip(q(label));
        zeile->addWidget(text, 1);
        if (ausgewaehlt_) {
            // The highlight fades in; entries are built anew at every page switch.
            auto* einblenden = new QVariantAnimation(this);
            einblenden->setDuration(200);
            einblenden->setStartValue(0.0);
            einblenden->setEndValue(1.0);
            // Runs evenly from 0 to 1, so after 100 of the 200 ms deckkraft_ is about 0.5 and the
            // highlight is half opaque.
            connect(einblenden, &QVariantAnimation::valueChanged, this, [this](const QVariant& wert) {
                deckkraft_ = wert.toDouble();
                update();
            });
            // The animation frees itself at the end; if the entry goes first, it goes along as its
            // child.
            einblenden->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // An entry that is neither selected nor under the mouse paints nothing and lets the
        // navigation's background through.
        if (!ausgewaehlt_ && !underMouse()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(rect()), 8, 8);
        QColor hintergrund(25, 125, 210);
        hintergrund.setAlphaF(deckkraft_);
        // The selected entry looks the same with and without the mouse over it; the others get a
        // white of 20/255, about 8 % opacity.
        p.fillPath(pfad, ausgewaehlt_ ? hintergrund : QColor(255, 255, 255, 20));
    }
    void enterEvent(QEnterEvent* e) override
    {
        // paintEvent asks underMouse, so entering and leaving must each trigger a repaint or the
        // hover colour would lag behind.
        update();
        QWidget::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        update();
        QWidget::leaveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release and only inside the entry, so a press can be called off by dragging
        // away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
            // The action switches the page, which can replace this entry while the function still
            // runs. The local copy keeps the function alive, and no member is touched after the
            // call.
            auto aktion = beiTippen_;
            if (aktion) aktion();
            return;
        }
        QWidget::mouseReleaseEvent(e);
    }

  private:
    bool ausgewaehlt_;
    // Used for the selected entry only; it starts at 0 so that the highlight is invisible until
    // the animation sets in.
    double deckkraft_ = 0.0;
    std::function<void()> beiTippen_;
};

QWidget* navigationsUeberschrift(const std::string& text)
{
    // Upper case is made on the QString, not on the UTF-8 bytes, so umlauts in a translated
    // heading change as well.
    auto* l = new QLabel(q(text).toUpper());
    QFont f = themaSchrift(11, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; padding: 14px 12px 4px 12px; background: transparent;")
                         .arg(titelHell.name()));
    return l;
}

// Builds the side navigation of the wide layout. The result must stay a QScrollArea with this
// object name: baue finds the old one by name to read its scroll position and casts the new one to
// set it. Both callbacks are copied into the widgets but called without a test, so they must not
// be empty.
QWidget* baueSeitenNavigation(PlanSeite aktuelle, const OeffneSeite& oeffneSeite,
                              const std::function<void()>& allePlaene)
{
    auto* rolle = new QScrollArea;
    rolle->setObjectName(QStringLiteral("seiten_navigation"));
    rolle->setFixedWidth(260);
    rolle->setWidgetResizable(true);
    rolle->setFrameShape(QFrame::NoFrame);
    rolle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolle->setStyleSheet(
        QStringLiteral("QScrollArea, #navigation_inhalt { background: %1; }"
                       "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); }"
                       "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 110); }")
            .arg(navigationsHintergrund.name()));
    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("navigation_inhalt"));
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(12, 16, 12, 16);
    spalte->setSpacing(2);

    auto* platte = new Flaeche(Qt::white, Qt::white, 10);
    auto* plattenZeile = new QHBoxLayout(platte);
    plattenZeile->setContentsMargins(12, 8, 12, 8);
    plattenZeile->setSpacing(10);
    plattenZeile->addWidget(new LogoLink(logoBild(), QStringLiteral("KWX Orvanta"), 36));
    auto* name = new QLabel(QStringLiteral("Zentavo"));
    name->setFont(themaSchrift(14, QFont::Bold));
    name->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(navigationsHintergrund.name()));
    name->setMinimumWidth(0);
    // Ignored with a minimum width of 0 lets the label shrink to whatever the logo leaves, instead
    // of widening the fixed column.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    plattenZeile->addWidget(name, 1);
    spalte->addWidget(platte);
    spalte->addSpacing(8);

    auto* alle = new QToolButton;
    alle->setObjectName(QStringLiteral("alle_plaene"));
    alle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    alle->setIcon(symbolIcon(Symbol::zurueck, Qt::white, 18));
    alle->setIconSize(QSize(18, 18));
    alle->setText(q(uebersetze("Alle Pläne")));
    alle->setCursor(Qt::PointingHandCursor);
    alle->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: transparent; border: none;"
                       " padding: 8px 12px; font-size: 14px; }"
                       "QToolButton:hover { background: rgba(255,255,255,20); border-radius: 8px; }"));
    QObject::connect(alle, &QToolButton::clicked, alle, [allePlaene] { allePlaene(); });
    spalte->addWidget(alle, 0, Qt::AlignLeft);
    spalte->addSpacing(6);

    // A given label replaces the usual page label, as for the two group pages that read
    // "Übersicht" below their heading. The tap handler copies its values because it outlives this
    // function.
    auto eintrag = [&](PlanSeite seite, std::optional<std::string> label = std::nullopt) {
        spalte->addWidget(new NavigationsEintrag(seite, label ? *label : planSeitenLabel(seite),
                                                 seite == aktuelle,
                                                 [oeffneSeite, seite] { oeffneSeite(seite); }));
    };
    eintrag(PlanSeite::ueberblick);
    spalte->addWidget(navigationsUeberschrift(uebersetze("Eingaben")));
    eintrag(PlanSeite::eingaben, uebersetze("Übersicht"));
    for (PlanSeite s :
         {PlanSeite::unternehmen, PlanSeite::erloese, PlanSeite::wareneinsatz, PlanSeite::kosten,
          PlanSeite::personal, PlanSeite::investitionen, PlanSeite::finanzierung, PlanSeite::privat})
        eintrag(s);
    spalte->addWidget(navigationsUeberschrift(uebersetze("Auswertung")));
    eintrag(PlanSeite::auswertung, uebersetze("Übersicht"));
    for (PlanSeite s :
         {PlanSeite::guv, PlanSeite::liquiditaet, PlanSeite::szenarien, PlanSeite::plausibilitaet})
        eintrag(s);
    spalte->addWidget(navigationsUeberschrift(uebersetze("Export")));
    eintrag(PlanSeite::export_, uebersetze("PDF erstellen"));
    // Takes the leftover height, so the entries stay together at the top of a tall window.
    spalte->addStretch(1);
    rolle->setWidget(inhalt);
    return rolle;
}

// The narrow layout's counterpart to the side navigation, with four fixed targets. The highlight
// follows the group of the current page, so a page inside a group still lights up a button here.
QWidget* baueUntereLeiste(PlanSeite aktuelle, const OeffneSeite& oeffneSeite)
{
    auto* leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("untere_leiste"));
    leiste->setAttribute(Qt::WA_StyledBackground);
    leiste->setStyleSheet(QStringLiteral("#untere_leiste { background: white; border-top: 1px solid %1; }")
                              .arg(farbe::kartenRand.name()));
    auto* zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(4, 4, 4, 4);
    zeile->setSpacing(0);
    const PlanSeite gruppe = bereichDerSeite(aktuelle);
    for (PlanSeite ziel :
         {PlanSeite::ueberblick, PlanSeite::eingaben, PlanSeite::auswertung, PlanSeite::export_}) {
        auto* k = new QToolButton;
        k->setObjectName(seitenSchluessel("ziel_", ziel));
        k->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        k->setCheckable(true);
        // A click on a checkable button flips its state by itself; the rebuild after the page
        // switch sets it from the group again, even when the tapped target was already shown.
        k->setChecked(ziel == gruppe);
        // The variable hides the namespace of the same name, yet farbe::blau still works: before
        // :: the compiler looks for namespaces and types, not variables.
        const QColor farbe = ziel == gruppe ? farbe::blau : farbe::grau;
        k->setIcon(planSeitenIcon(ziel, farbe, 22));
        k->setIconSize(QSize(22, 22));
        k->setText(q(planSeitenLabel(ziel)));
        k->setCursor(Qt::PointingHandCursor);
        k->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        k->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none;"
                                        " padding: 6px; font-size: 12px; font-weight: %2; }")
                             .arg(farbe.name())
                             .arg(ziel == gruppe ? 600 : 400));
        QObject::connect(k, &QToolButton::clicked, k, [oeffneSeite, ziel] { oeffneSeite(ziel); });
        zeile->addWidget(k);
    }
    return leiste;
}

// Returns the button without a parent or a connection; the caller adds both. At the default size,
// 24 px of icon and twice 8 px of padding give 40 px, so the hover radius of 20 px makes a circle.
QToolButton* titelKnopf(const char* schluessel, const QIcon& icon, const std::string& tipp, int groesse = 24)
{
    auto* k = new QToolButton;
    k->setObjectName(QString::fromLatin1(schluessel));
    k->setIcon(icon);
    k->setIconSize(QSize(groesse, groesse));
    k->setToolTip(q(tipp));
    k->setAutoRaise(true);
    k->setCursor(Qt::PointingHandCursor);
    k->setStyleSheet(
        QStringLiteral("QToolButton { background: transparent; border: none; padding: 8px; }"
                       "QToolButton:hover { background: rgba(255,255,255,30); border-radius: 20px; }"));
    return k;
}

} // namespace

// The start page is only stored here; nachErstemBild switches to it once the view is up.
PlanAnsicht::PlanAnsicht(const Kontext& kontext, std::string planId, std::optional<PlanSeite> startSeite,
                         QWidget* eltern)
    : BildschirmElement(kontext, eltern), planId_(std::move(planId)), startSeite_(startSeite)
{
    setObjectName(QStringLiteral("plan_ansicht"));
    setFocusPolicy(Qt::StrongFocus);
    merkeStand("Plan wird geöffnet");
    // Started this early so that the time logged in nachErstemBild includes building the view.
    stoppuhr_.start();
    // The settings file is reached through the language state, which holds the file storage.
    if (kontext.sprachBereich) ablage_ = &kontext.sprachBereich->zustand().ablage();
    // Seen before any text field, so the field can keep its own undo and every other focus gets ours.
    qApp->installEventFilter(this);
    // The page state keeps where the focus was on the page, for when the page comes back from a
    // page on top of it (the month values) rebuilt while it was hidden.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* jetzt) {
        // Focus moving to the title bar or the navigation is ignored, so the path keeps the last
        // place on the page itself.
        if (jetzt && seitenBereich_ && seitenZustand_ && seitenBereich_->isAncestorOf(jetzt))
            seitenZustand_->teil<SeitenFokus>().pfad = merkeFokus(seitenBereich_);
    });
}

PlanAnsicht::~PlanAnsicht() = default;

// The page must be set first: both the rebuild and the stored mark read aktuelleSeite_.
void PlanAnsicht::geheZuSeite(PlanSeite seite)
{
    aktuelleSeite_ = seite;
    neuAufbauen();
    merkeZuletztGeoeffnet();
}

// Plan id and page name go into a single setting, joined by "|", so one plan at most is
// remembered. Without a settings storage nothing is kept.
void PlanAnsicht::merkeZuletztGeoeffnet()
{
    if (!ablage_) return;
    // A failed write only costs the reopening at the next start.
    (void)setzeEinstellung(*ablage_, einstellung::zuletztGeoeffnet,
                           planId_ + "|" + std::string(planSeitenName(aktuelleSeite_)));
}

// In the narrow layout, back leads from a page inside a group to the group's own page first, and
// from there out of the plan. The wide layout has the whole navigation in view, so back leaves at
// once.
void PlanAnsicht::zurueck()
{
    if (!breit_ && liegtInGruppe(aktuelleSeite_))
        geheZuSeite(bereichDerSeite(aktuelleSeite_));
    else
        schliesse();
}

// Takes the ordinary close path, so the button and the window system both end up in closeEvent.
void PlanAnsicht::schliesse()
{
    close();
}

// The clean-up behind closing. The flag is set before anything else, so a second call, even one
// made from the callback, returns at once.
void PlanAnsicht::schliessePlanAnsicht()
{
    if (geschlossen_) return;
    geschlossen_ = true;
    // A plan that was closed must not reopen at the next start; the mark survives only if the
    // program ends without this step.
    if (ablage_) (void)entferneEinstellung(*ablage_, einstellung::zuletztGeoeffnet);
    protokolliere("Plan geschlossen (Marke „zuletzt geöffnet“ gelöscht)");
    merkeStand("Planliste");
    // Moved into a local variable, so the function stays alive during the call whatever the
    // callback does to the view.
    if (auto beimSchliessen = std::move(beimSchliessen_)) beimSchliessen();
}

void PlanAnsicht::closeEvent(QCloseEvent* ereignis)
{
    schliessePlanAnsicht();
    BildschirmElement::closeEvent(ereignis);
}

// Runs once, started by the first showEvent. A switch to the start page already stores the mark;
// the last call covers the case without a switch.
void PlanAnsicht::nachErstemBild()
{
    protokolliere("Plan geöffnet, erstes Bild nach " + std::to_string(stoppuhr_.elapsed()) + " ms");
    merkeStand("Plan geöffnet");
    if (startSeite_ && *startSeite_ != PlanSeite::ueberblick) geheZuSeite(*startSeite_);
    merkeZuletztGeoeffnet();
}

void PlanAnsicht::showEvent(QShowEvent* ereignis)
{
    BildschirmElement::showEvent(ereignis);
    // A view gets a show event each time it comes back from behind another page; the flag keeps
    // the start to the first one.
    if (!erstesBildGeplant_) {
        erstesBildGeplant_ = true;
        // The zero timer lets showing finish before the start page is built. With this as context
        // it is dropped if the view is deleted first.
        QTimer::singleShot(0, this, [this] {
            ohneAbbruch("Planansicht: Start fehlgeschlagen", [this] { nachErstemBild(); });
        });
    }
    // Focus already inside the view is left alone. Otherwise the remembered place on the page is
    // tried, and failing that the view takes the focus itself, so that keys keep arriving.
    if (!QApplication::focusWidget() || !isAncestorOf(QApplication::focusWidget())) {
        const bool wieder = seitenBereich_ && seitenZustand_ &&
                            stelleFokusWieder(seitenBereich_, seitenZustand_->teil<SeitenFokus>().pfad);
        if (!wieder) setFocus();
    }
}

void PlanAnsicht::resizeEvent(QResizeEvent* ereignis)
{
    BildschirmElement::resizeEvent(ereignis);
    // Rebuilds only when the width crosses the threshold, not at every step of a drag. breit_
    // holds the layout of the last build and is set anew in baue.
    if (istGebaut() && (width() >= breitSchwelle) != breit_) neuAufbauenPlanen();
}

// The filter sits on the application and sees the events of every widget, so this picks out the
// view's own. A view hidden behind another page answers false and leaves the keys to that page.
bool PlanAnsicht::gehoertZuMir(QObject* objekt) const
{
    if (!objekt || !objekt->isWidgetType() || !isVisible()) return false;
    auto* w = static_cast<QWidget*>(objekt);
    // With the focus nowhere the window itself gets the keys.
    return w == this || isAncestorOf(w) || (w == window() && w->focusWidget() == nullptr);
}

bool PlanAnsicht::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::KeyPress && gehoertZuMir(objekt)) {
        // Starts as true, so a handler that fails halfway has still used up the key and nothing
        // else acts on it a second time.
        bool verarbeitet = true;
        ohneAbbruch("Planansicht: Taste fehlgeschlagen",
                    [&] { verarbeitet = verarbeiteTaste(static_cast<QKeyEvent*>(ereignis)); });
        return verarbeitet;
    }
    if (ereignis->type() == QEvent::MouseButtonRelease && gehoertZuMir(objekt) &&
        static_cast<QMouseEvent*>(ereignis)->button() == Qt::BackButton) {
        ohneAbbruch("Planansicht: Aktion fehlgeschlagen", [this] { zurueck(); });
        return true;
    }
    return false;
}

bool PlanAnsicht::verarbeiteTaste(QKeyEvent* taste)
{
    // Held keys repeat: one undo per press.
    if (taste->isAutoRepeat()) return false;
    const Qt::KeyboardModifiers tasten = taste->modifiers();
    // Tested before the text-field check, so going back works while a field has the focus.
    if (taste->key() == Qt::Key_Back || (taste->key() == Qt::Key_Left && tasten == Qt::AltModifier)) {
        zurueck();
        return true;
    }
    if (!(tasten & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    // Returning false passes the key on to the field, which then undoes its own typing.
    if (istTextFeld(QApplication::focusWidget())) return false;
    // Shift turns undo into redo: Control+Z passes true, Control+Shift+Z false. The key counts as
    // handled even when there is nothing to undo.
    if (taste->key() == Qt::Key_Z) {
        rueckgaengigOderWiederherstellen(!(tasten & Qt::ShiftModifier));
        return true;
    }
    if (taste->key() == Qt::Key_Y) {
        rueckgaengigOderWiederherstellen(false);
        return true;
    }
    return false;
}

// The one path for keys and title-bar buttons. With no step left in the wanted direction it ends
// without a message.
void PlanAnsicht::rueckgaengigOderWiederherstellen(bool rueckgaengig)
{
    PlanSpeicher& speicher = planSpeicherVon(kontext());
    if (rueckgaengig ? !speicher.kannRueckgaengig(planId_) : !speicher.kannWiederherstellen(planId_)) return;
    // Taken before the store runs: the message shows even when the view is gone by then.
    Kontext meldungsKontext;
    meldungsKontext.fenster = fensterVon(kontext());
    // The message can stay up longer than the store's owner lives, so its action holds a guarded
    // pointer and tests it when tapped.
    QPointer<PlanSpeicherBereich> bereich = kontext().planSpeicherBereich;
    // A copy, because planId_ goes with the view, while the call below and the message's action
    // still need the id.
    const std::string id = planId_;
    if (rueckgaengig)
        speicher.rueckgaengig(id);
    else
        speicher.wiederherstellen(id);
    if (!meldungsKontext.fenster) return;
    // Removes the message still showing, so after several quick undos the visible one belongs to
    // the last step.
    verbergeMeldung(meldungsKontext.fenster);
    MeldungsOptionen optionen;
    optionen.schluessel = "verlauf_meldung";
    optionen.dauer = meldungsDauerMitAktion;
    // Offers the opposite step: after an undo the button redoes, and the other way round. It calls
    // the store directly, so tapping it brings up no further message.
    optionen.aktion = MeldungsAktion{rueckgaengig ? uebersetze("Wiederherstellen") : uebersetze("Rückgängig"),
                                     [bereich, id, rueckgaengig] {
                                         if (!bereich) return;
                                         if (rueckgaengig)
                                             bereich->speicher().wiederherstellen(id);
                                         else
                                             bereich->speicher().rueckgaengig(id);
                                     }};
    zeigeMeldung(meldungsKontext,
                 rueckgaengig ? uebersetze("Letzte Änderung rückgängig gemacht")
                              : uebersetze("Änderung wiederhergestellt"),
                 std::move(optionen));
}

// Builds the bar for both layouts; only the narrow one gets a back button, since the wide one has
// the navigation beside it.
QWidget* PlanAnsicht::baueTitelLeiste(const std::string& planName, bool breit)
{
    auto* leiste = new QWidget;
    leiste->setObjectName(QStringLiteral("titel_leiste"));
    leiste->setAttribute(Qt::WA_StyledBackground);
    leiste->setStyleSheet(
        QStringLiteral("#titel_leiste { background: %1; }").arg(navigationsHintergrund.name()));
    leiste->setFixedHeight(64);
    auto* zeile = new QHBoxLayout(leiste);
    zeile->setContentsMargins(8, 0, 8, 0);
    zeile->setSpacing(4);
    if (!breit) {
        // Worked out once, for the name as well as the action: inside a group the button leads to
        // the group page, elsewhere it closes the plan. It repeats the narrow branch of zurueck.
        const bool inGruppe = liegtInGruppe(aktuelleSeite_);
        auto* zurueckKnopf = titelKnopf(inGruppe ? "zurueck_knopf" : "ansicht_verlassen",
                                        symbolIcon(Symbol::zurueck, Qt::white), uebersetze("Zurück"));
        const PlanSeite gruppe = bereichDerSeite(aktuelleSeite_);
        connect(zurueckKnopf, &QToolButton::clicked, this, [this, inGruppe, gruppe] {
            ohneAbbruch("Planansicht: Aktion fehlgeschlagen", [&] {
                if (inGruppe)
                    geheZuSeite(gruppe);
                else
                    schliesse();
            });
        });
        zeile->addWidget(zurueckKnopf);
    } else {
        zeile->addSpacing(12);
    }
    auto* titel = new QVBoxLayout;
    titel->setSpacing(0);
    titel->addStretch(1);
    // Plain text cut with an ellipsis: the plan name comes from the plan file and can be long.
    auto* name = new ZeilenText(planName, themaSchrift(12), titelHell, ZeilenText::Art::abschneiden);
    name->setObjectName(QStringLiteral("titel_plan"));
    auto* seite = new ZeilenText(planSeitenLabel(aktuelleSeite_), themaSchrift(20, QFont::Bold), Qt::white,
                                 ZeilenText::Art::abschneiden);
    seite->setObjectName(QStringLiteral("titel_seite"));
    titel->addWidget(name);
    titel->addWidget(seite);
    titel->addStretch(1);
    // The titles get all spare width, which keeps the buttons at the right and gives a long plan
    // name room before it is cut.
    zeile->addLayout(titel, 1);

    PlanSpeicher& speicher = planSpeicherVon(kontext());
    auto* zurueckNehmen =
        titelKnopf("rueckgaengig", symbolIcon(Symbol::rueckgaengig, Qt::white), uebersetze("Rückgängig"));
    // Read once while building; the button follows a later change in the store only through a
    // rebuild of the bar.
    zurueckNehmen->setEnabled(speicher.kannRueckgaengig(planId_));
    connect(zurueckNehmen, &QToolButton::clicked, this, [this] {
        ohneAbbruch("Rückgängig fehlgeschlagen", [this] { rueckgaengigOderWiederherstellen(true); });
    });
    auto* wieder = titelKnopf("wiederherstellen", symbolIcon(Symbol::wiederherstellen, Qt::white),
                              uebersetze("Wiederherstellen"));
    wieder->setEnabled(speicher.kannWiederherstellen(planId_));
    connect(wieder, &QToolButton::clicked, this, [this] {
        ohneAbbruch("Wiederherstellen fehlgeschlagen", [this] { rueckgaengigOderWiederherstellen(false); });
    });
    auto* hilfe =
        titelKnopf("verlauf_hilfe", symbolIcon(Symbol::info, Qt::white, 20), uebersetze("Hilfe"), 20);
    connect(hilfe, &QToolButton::clicked, this, [this] {
        ohneAbbruch("Planansicht: Aktion fehlgeschlagen", [this] {
            zeigeHilfe(kontext(), uebersetze("Rückgängig") + " / " + uebersetze("Wiederherstellen"),
                       {"info.75"}, new DokumentLinks(kontext()));
        });
    });
    zeile->addWidget(zurueckNehmen);
    zeile->addWidget(wieder);
    zeile->addWidget(hilfe);
    return leiste;
}

// Builds the area below the title bar: the notice for a what-if plan, if one is shown, and then
// the page or an error text in its place.
QWidget* PlanAnsicht::baueSeitenBereich(const PlanPtr& plan)
{
    auto* bereich = new QWidget;
    bereich->setObjectName(QStringLiteral("seiten_bereich"));
    auto* spalte = new QVBoxLayout(bereich);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // Pages keep this callback, so it holds a guarded pointer and does nothing once the view is
    // gone.
    QPointer<PlanAnsicht> selbst(this);
    const OeffneSeite oeffne = [selbst](PlanSeite s) {
        if (selbst) ohneAbbruch("Planansicht: Seitenwechsel fehlgeschlagen", [&] { selbst->geheZuSeite(s); });
    };
    QWidget* seite = nullptr;
    try {
        // Some pages work on the plan with the what-if changes applied, the others on the stored
        // one. The notice bar is always given the stored plan.
        const PlanPtr seitenPlan = nutztWasWaereWenn(aktuelleSeite_) ? plan->planMitWasWaereWenn() : plan;
        if (seitenPlan && seitenPlan->istWasWaereWenn)
            spalte->addWidget(new SzenarioHinweisLeiste(kontext(), plan));
        // A rebuild of the same page, for example after an undo, reuses its state and with it the
        // focus path; switching to another page starts with a fresh one.
        if (!seitenZustand_ || zustandsSeite_ != aktuelleSeite_) {
            seitenZustand_ = std::make_shared<SeitenZustand>();
            zustandsSeite_ = aktuelleSeite_;
        }
        seite = baueSeite(aktuelleSeite_, kontext(), seitenPlan, oeffne, seitenZustand_);
    } catch (const std::exception& fehler) {
        // A plan the calculation cannot take must not end the program; its pages stay reachable.
        protokolliere("Seite konnte nicht aufgebaut werden", fehler.what());
        auto* text = new QLabel(q(uebersetze("Die Seite konnte nicht angezeigt werden.")));
        text->setObjectName(QStringLiteral("seite_fehler"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        seite = text;
    }
    spalte->addWidget(seite, 1);
    return bereich;
}

// Builds the whole content for the current width and page. The old tree is still there at the
// start, so its scroll positions are read before anything new is made.
QWidget* PlanAnsicht::baue()
{
    PlanSpeicher& speicher = planSpeicherVon(kontext());
    const bool breit = width() >= breitSchwelle;
    // Kept for resizeEvent and zurueck, which must go by the layout actually built, not by the
    // present width.
    breit_ = breit;

    // The scroll position survives a rebuild of the same page, not a page switch.
    std::optional<int> rollStand;
    // gebauteSeite_ still names the page of the previous build here and is updated further down.
    // After a switch the two differ, rollStand stays empty and the new page starts at the top.
    if (gebauteSeite_ == aktuelleSeite_)
        for (auto* alt : findChildren<QWidget*>(QStringLiteral("seiten_bereich")))
            if (!alt->isHidden())
                if (auto* rolle = alt->findChild<QScrollArea*>())
                    rollStand = rolle->verticalScrollBar()->value();

    // The side navigation keeps its place on every rebuild, page switches included.
    std::optional<int> navigationsStand;
    // Coming from the narrow layout there is no old navigation, so nothing is restored.
    for (auto* alt : findChildren<QScrollArea*>(QStringLiteral("seiten_navigation")))
        if (!alt->isHidden()) navigationsStand = alt->verticalScrollBar()->value();

    const PlanPtr plan = speicher.planMitId(planId_);
    if (!plan) {
        // With no page built, the next build must not take over a scroll position, so the
        // comparison above has to fail.
        gebauteSeite_.reset();
        auto* text = new QLabel(q(uebersetze("Plan nicht gefunden")));
        text->setObjectName(QStringLiteral("plan_nicht_gefunden"));
        text->setAlignment(Qt::AlignCenter);
        text->setFont(themaSchrift(16));
        return text;
    }
    setzeAktuelleWaehrung(waehrungDesPlans(*plan));

    auto* koerper = new QWidget;
    auto* koerperSpalte = new QVBoxLayout(koerper);
    koerperSpalte->setContentsMargins(0, 0, 0, 0);
    koerperSpalte->setSpacing(0);
    koerperSpalte->addWidget(new SpeicherFehlerBand(kontext()));
    QWidget* seitenBereich = baueSeitenBereich(plan);
    // Set as soon as the new area exists, because the focus handler and showEvent look for the
    // focus inside this widget.
    seitenBereich_ = seitenBereich;
    koerperSpalte->addWidget(seitenBereich, 1);
    gebauteSeite_ = aktuelleSeite_;
    if (rollStand) {
        QPointer<QWidget> neu(seitenBereich);
        const int stand = *rollStand;
        // A scroll bar clamps its value to the current range, and that is settled only after the
        // layout has run, hence the wait for the event loop. An old position of 340 on a page that
        // now scrolls to 120 ends at 120.
        QTimer::singleShot(0, this, [neu, stand] {
            if (!neu) return;
            if (auto* rolle = neu->findChild<QScrollArea*>()) rolle->verticalScrollBar()->setValue(stand);
        });
    }

    auto* ganz = new QWidget;
    ganz->setObjectName(breit ? QStringLiteral("plan_ansicht_breit") : QStringLiteral("plan_ansicht_schmal"));
    ganz->setAttribute(Qt::WA_StyledBackground);
    // The selector uses the object name, so the name must be set first; it also keeps the
    // background from spreading to the child widgets.
    ganz->setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(ganz->objectName(), farbe::seitenHintergrund.name()));
    QPointer<PlanAnsicht> selbst(this);
    const OeffneSeite oeffne = [selbst](PlanSeite s) {
        if (selbst) ohneAbbruch("Planansicht: Seitenwechsel fehlgeschlagen", [&] { selbst->geheZuSeite(s); });
    };
    if (breit) {
        auto* zeile = new QHBoxLayout(ganz);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(0);
        QWidget* navigation = baueSeitenNavigation(aktuelleSeite_, oeffne, [selbst] {
            if (selbst) ohneAbbruch("Planansicht: Aktion fehlgeschlagen", [&] { selbst->schliesse(); });
        });
        zeile->addWidget(navigation);
        if (navigationsStand) {
            // The cast relies on baueSeitenNavigation returning its scroll area itself, not a
            // wrapper around it.
            QPointer<QScrollArea> neu(static_cast<QScrollArea*>(navigation));
            const int stand = *navigationsStand;
            QTimer::singleShot(0, this, [neu, stand] {
                if (neu) neu->verticalScrollBar()->setValue(stand);
            });
        }
        auto* rechts = new QVBoxLayout;
        rechts->setSpacing(0);
        // In the wide layout the title bar spans only the right-hand column, and the navigation
        // runs the full height beside it.
        rechts->addWidget(baueTitelLeiste(angezeigterPlanName(*plan), true));
        rechts->addWidget(koerper, 1);
        zeile->addLayout(rechts, 1);
    } else {
        auto* spalte = new QVBoxLayout(ganz);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        spalte->addWidget(baueTitelLeiste(angezeigterPlanName(*plan), false));
        spalte->addWidget(koerper, 1);
        spalte->addWidget(baueUntereLeiste(aktuelleSeite_, oeffne));
    }
    return ganz;
}

// Creates the view and shows it, either through the host's callback or as a window of its own. The
// view deletes itself on closing, so the returned pointer must not be used after that.
PlanAnsicht* oeffnePlanAnsicht(const Kontext& kontext, const std::string& planId,
                               std::optional<PlanSeite> startSeite, std::function<void()> geschlossen)
{
    auto* ansicht = new PlanAnsicht(kontext, planId, startSeite);
    ansicht->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the view is shown, so even an immediate close reaches the caller.
    ansicht->setzeBeimSchliessen(std::move(geschlossen));
    if (kontext.zeigeSeite) {
        kontext.zeigeSeite(ansicht);
    } else {
        // The window flag keeps it a separate window although it has a parent; the parent still
        // deletes it if the main window goes first.
        ansicht->setParent(kontext.fenster, Qt::Window);
        // Takes the size of the main window, or 1200 by 800 without one; set before show, so the
        // window does not appear at another size first.
        ansicht->resize(kontext.fenster ? kontext.fenster->size() : QSize(1200, 800));
        ansicht->setWindowTitle(QStringLiteral("KWX Zentavo"));
        ansicht->show();
    }
    return ansicht;
}

} // namespace kwx
