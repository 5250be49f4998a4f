// Where the tests put their screenshots.
#pragma once

#include <QDir>
#include <QString>

namespace kwx::test {

// The build folder's "bildschirmfotos", created when missing.
inline QString bildschirmfotoOrdner()
{
    const QString ordner = QString::fromUtf8(KWX_BUILD) + QStringLiteral("/bildschirmfotos");
    QDir().mkpath(ordner);
    return ordner;
}

} // namespace kwx::test
