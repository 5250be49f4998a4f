// Where the tests put their screenshots and documents.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace kwx::test {

// The folder that KWX_BILDER names, created when missing and kept, to look at the pictures; else a
// temporary folder of this run of the test program, removed when it ends. Never the build folder:
// two runs, or a read-only build, would collide there.
inline QString bildschirmfotoOrdner()
{
    static const QString ordner = [] {
        const QString benannt = qEnvironmentVariable("KWX_BILDER");
        if (!benannt.isEmpty()) {
            QDir().mkpath(benannt);
            return benannt;
        }
        static QTemporaryDir lauf(QDir::tempPath() + QStringLiteral("/kwx_tests_XXXXXX"));
        return lauf.path();
    }();
    return ordner;
}

} // namespace kwx::test
