#include "app/verdrahtung.h"

#include "core/plan.h"
#include "core/plan_speicher.h"
#include "core/qt/bereiche.h"
#include "core/qt/kontext.h"
#include "core/uebersetzung.h"
#include "shell/start_aufgaben.h"

#if __has_include("shell/plan_ansicht.h")
#include "shell/plan_ansicht.h"
#define KWX_MIT_PLAN_ANSICHT 1
#endif
#if __has_include("shell/plan_oeffnen.h")
#include "shell/plan_oeffnen.h"
#define KWX_MIT_PLAN_OEFFNER 1
#endif

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace kwx {

namespace {

#ifdef KWX_MIT_PLAN_ANSICHT
bool istPlanSeite(std::string_view name)
{
    return planSeiteAusName(name).has_value();
}

void oeffneAnsicht(const Kontext& kontext, const std::string& planId, const std::optional<std::string>& seite)
{
    oeffnePlanAnsicht(kontext, planId, seite ? planSeiteAusName(*seite) : std::nullopt);
}
#else
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A page route for a service that is not part of the program yet: its title, "Noch nicht
// verfügbar" and a way back.
QWidget* platzhalterSeite(const std::string& titel, const char* schluessel)
{
    auto* seite = new QWidget;
    seite->setObjectName(QString::fromLatin1(schluessel));
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(24, 24, 24, 24);
    auto* kopf = new QLabel(q(titel));
    kopf->setObjectName(QStringLiteral("platzhalter_titel"));
    kopf->setTextFormat(Qt::PlainText);
    spalte->addWidget(kopf);
    auto* text = new QLabel(q(uebersetze("Noch nicht verfügbar")));
    text->setAlignment(Qt::AlignCenter);
    spalte->addWidget(text, 1);
    auto* zurueck = new QPushButton(q(uebersetze("Zurück")));
    zurueck->setObjectName(QStringLiteral("platzhalter_zurueck"));
    QObject::connect(zurueck, &QPushButton::clicked, seite, [seite] { seite->close(); });
    spalte->addWidget(zurueck, 0, Qt::AlignLeft);
    return seite;
}

void zeigeAufStapel(const Kontext& kontext, QWidget* seite)
{
    seite->setAttribute(Qt::WA_DeleteOnClose);
    if (kontext.zeigeSeite) return kontext.zeigeSeite(seite);
    seite->setParent(kontext.fenster, Qt::Window);
    seite->show();
}

// The page names of the plan view, in its order.
constexpr std::array<std::string_view, 16> planSeitenNamen = {
    "ueberblick", "eingaben",      "unternehmen", "erloese", "wareneinsatz", "kosten", "personal", "investitionen",
    "finanzierung", "privat", "auswertung", "guv", "liquiditaet", "szenarien", "plausibilitaet", "export"};

bool istPlanSeite(std::string_view name)
{
    for (std::string_view s : planSeitenNamen)
        if (s == name) return true;
    return false;
}

void oeffneAnsicht(const Kontext& kontext, const std::string& planId, const std::optional<std::string>&)
{
    if (!kontext.planSpeicherBereich) return;
    const PlanPtr plan = kontext.planSpeicherBereich->speicher().planMitId(planId);
    zeigeAufStapel(kontext, platzhalterSeite(plan ? plan->planName() : planId, "plan_ansicht"));
}
#endif

} // namespace

void verdrahteDienste()
{
    setzePlanAnsichtOeffnung({istPlanSeite, oeffneAnsicht});
#ifdef KWX_MIT_PLAN_OEFFNER
    setzePlanOeffner([](const Kontext& kontext, const PlanPtr& plan) {
        if (plan) oeffneAnsicht(kontext, plan->planId(), std::nullopt);
    });
#endif
}

} // namespace kwx
