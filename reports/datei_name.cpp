#include "reports/datei_name.h"

#include "core/uebersetzung.h"

#include <QRegularExpression>
#include <QString>

namespace kwx {

namespace {

QString ersetzeFremdes(const QString& text)
{
    static const QRegularExpression fremd(QStringLiteral("[^A-Za-z0-9ÄÖÜäöüß]+"));
    return QString(text).replace(fremd, QStringLiteral("_"));
}

} // namespace

std::string pdfDateiname(const std::string& planName, const std::string& stamm)
{
    static const QRegularExpression rand(QStringLiteral("^_+|_+$"));
    QString name = ersetzeFremdes(QString::fromStdString(planName)).replace(rand, QString());
    if (name.isEmpty()) name = QStringLiteral("Plan");
    return (ersetzeFremdes(QString::fromStdString(stamm)) + QLatin1Char('_') + name + QStringLiteral(".pdf"))
        .toStdString();
}

std::string pdfDateiname(const Plan& plan, const std::optional<std::string>& stamm)
{
    return pdfDateiname(plan.planName(), stamm ? *stamm : uebersetze("Finanzplan"));
}

} // namespace kwx
