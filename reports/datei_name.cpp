#include "reports/datei_name.h"

#include "core/uebersetzung.h"

#include <QRegularExpression>
#include <QString>

namespace kwx {

namespace {

// Every character left is one or two bytes of UTF-8, so the name with a stem stays a valid file name.
constexpr qsizetype hoechsteNamensZeichen = 80;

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
    // A file name holds 255 bytes at most: the plan's part is cut as plan files cut their names.
    if (name.size() > hoechsteNamensZeichen) name = name.left(hoechsteNamensZeichen).replace(rand, QString());
    if (name.isEmpty()) name = QStringLiteral("Plan");
    return (ersetzeFremdes(QString::fromStdString(stamm)) + QLatin1Char('_') + name + QStringLiteral(".pdf"))
        .toStdString();
}

std::string pdfDateiname(const Plan& plan, const std::optional<std::string>& stamm)
{
    return pdfDateiname(plan.planName(), stamm ? *stamm : uebersetze("Finanzplan"));
}

} // namespace kwx
