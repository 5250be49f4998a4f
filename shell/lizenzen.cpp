#include "shell/lizenzen.h"

#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/programm_version.h"
#include "core/qt/qt_text.h"
#include "core/uebersetzung.h"
#include "shell/adressen.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/info_seite.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <optional>

namespace kwx {

namespace {

std::string mitLizenz(const std::string& kopf, const std::string& lizenz)
{
    return kopf + "\n\n" + lizenz;
}

const char* const mitText =
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
    "associated "
    "documentation files (the \"Software\"), to deal in the Software without restriction, including without "
    "limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, and/or sell copies "
    "of the "
    "Software, and to permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:\n\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial "
    "portions "
    "of the Software.\n\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
    "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN "
    "NO "
    "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, "
    "WHETHER IN AN "
    "ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE "
    "USE OR "
    "OTHER DEALINGS IN THE SOFTWARE.";

const char* const bsd3Text =
    "Redistribution and use in source and binary forms, with or without modification, are permitted provided "
    "that "
    "the following conditions are met:\n"
    "1. Redistributions of source code must retain the above copyright notice, this list of conditions and "
    "the "
    "following disclaimer.\n"
    "2. Redistributions in binary form must reproduce the above copyright notice, this list of conditions "
    "and the "
    "following disclaimer in the documentation and/or other materials provided with the distribution.\n"
    "3. The names of the authors may not be used to endorse or promote products derived from this software "
    "without "
    "specific prior written permission.\n\n"
    "THIS SOFTWARE IS PROVIDED BY THE AUTHORS \"AS IS\" AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, "
    "BUT NOT "
    "LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE "
    "DISCLAIMED. IN NO "
    "EVENT SHALL THE AUTHORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR "
    "CONSEQUENTIAL "
    "DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, "
    "OR "
    "PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, "
    "STRICT "
    "LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS "
    "SOFTWARE, EVEN "
    "IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.";

const char* const zlibText =
    "This software is provided 'as-is', without any express or implied warranty. In no event will the "
    "authors be "
    "held liable for any damages arising from the use of this software.\n\n"
    "Permission is granted to anyone to use this software for any purpose, including commercial "
    "applications, and "
    "to alter it and redistribute it freely, subject to the following restrictions:\n"
    "1. The origin of this software must not be misrepresented; you must not claim that you wrote the "
    "original "
    "software. If you use this software in a product, an acknowledgment in the product documentation would "
    "be "
    "appreciated but is not required.\n"
    "2. Altered source versions must be plainly marked as such, and must not be misrepresented as being the "
    "original software.\n"
    "3. This notice may not be removed or altered from any source distribution.";

std::vector<LizenzEintrag>& registry()
{
    static std::vector<LizenzEintrag> eintraege = [] {
        std::vector<LizenzEintrag> e;
        e.push_back(
            {"Qt", [] {
                 return std::string(
                     "Qt 6\nCopyright (C) The Qt Company Ltd. and other contributors.\n\n"
                     "Qt is used under the terms of the GNU Lesser General Public License version 3 "
                     "(LGPL-3.0-only), as published by the Free Software Foundation: "
                     "https://www.gnu.org/licenses/lgpl-3.0.html\n\n"
                     "The program links Qt dynamically, so Qt can be replaced by a modified version. The "
                     "source code of Qt is available at https://download.qt.io/.");
             }});
        e.push_back(
            {"libstdc++", [] {
                 return std::string(
                     "GNU C++ Standard Library (libstdc++)\nCopyright (C) Free Software Foundation, Inc.\n\n"
                     "Licensed under the GNU General Public License version 3 or later with the GCC Runtime "
                     "Library Exception, version 3.1: https://www.gnu.org/licenses/gcc-exception-3.1.html");
             }});
        e.push_back({"nlohmann/json", [] {
                         return mitLizenz(
                             "JSON for Modern C++\nCopyright (c) 2013-2022 Niels Lohmann\n\nMIT License",
                             mitText);
                     }});
        e.push_back({"libzip", [] {
                         return mitLizenz(
                             "libzip\nCopyright (C) 1999-2020 Dieter Baron and Thomas Klausner\n\n"
                             "BSD 3-Clause License",
                             bsd3Text);
                     }});
        e.push_back({"zlib", [] {
                         return mitLizenz("zlib\nCopyright (C) 1995-2022 Jean-loup Gailly and Mark Adler\n\n"
                                          "zlib License",
                                          zlibText);
                     }});
        e.push_back({"pugixml", [] {
                         return mitLizenz("pugixml\nCopyright (c) 2006-2022 Arseny Kapoulkine\n\nMIT License",
                                          mitText);
                     }});
        return e;
    }();
    return eintraege;
}

} // namespace

const std::vector<OpenSourceKomponente>& openSourceKomponenten()
{
    static const std::vector<OpenSourceKomponente> komponenten = {
        {"Qt 6", "LGPL-3.0-only", "The Qt Company Ltd."},
        {"GNU C++ Standard Library", "GPL-3.0-or-later WITH GCC-exception-3.1",
         "Free Software Foundation, Inc."},
        {"JSON for Modern C++ (nlohmann/json)", "MIT", "2013-2022 Niels Lohmann"},
        {"libzip", "BSD-3-Clause", "1999-2020 Dieter Baron, Thomas Klausner"},
        {"zlib", "Zlib", "1995-2022 Jean-loup Gailly, Mark Adler"},
        {"pugixml", "MIT", "2006-2022 Arseny Kapoulkine"},
        // The bundled Liberation 2.x fonts (Debian's fonts-liberation2).
        {"Liberation Sans", "SIL Open Font License 1.1", "2010 Google Corporation, 2012 Red Hat, Inc."},
    };
    return komponenten;
}

const std::vector<LizenzEintrag>& registrierteLizenzen()
{
    return registry();
}

void registriereLizenz(std::string paket, std::function<std::string()> text)
{
    for (LizenzEintrag& eintrag : registry())
        if (eintrag.paket == paket) {
            eintrag.text = std::move(text);
            return;
        }
    registry().push_back({std::move(paket), std::move(text)});
}

void registriereSchriftlizenz(const std::filesystem::path& assetOrdner)
{
    const std::filesystem::path datei = assetOrdner / "fonts" / "LICENSE-LiberationSans.txt";
    auto zwischenspeicher = std::make_shared<std::optional<std::string>>();
    registriereLizenz("Liberation Sans", [datei, zwischenspeicher] {
        if (!*zwischenspeicher) {
            auto text = leseDateiText(datei, 1u << 20);
            if (!text) return std::string(); // not cached: a later look may find the file
            *zwischenspeicher = std::move(*text);
        }
        return **zwischenspeicher;
    });
}

std::string rechteZeile()
{
    const auto jetzt = lokaleZeit(std::chrono::system_clock::now()).value_or(LokaleZeit{});
    return "\u00a9 " + std::to_string(jetzt.jahr) + " " + std::string(herausgeber::firma);
}

LizenzSeite::LizenzSeite(const Kontext& kontext, QWidget* eltern) : QWidget(eltern)
{
    (void)kontext;
    setObjectName(QStringLiteral("lizenz_seite"));
    auto* kopf = new QWidget;
    auto* kopfZeile = new QHBoxLayout(kopf);
    kopfZeile->setContentsMargins(0, 0, 0, 0);
    kopfZeile->setSpacing(12);
    auto* logo = new QLabel;
    const QPixmap bild = logoBild();
    if (!bild.isNull()) logo->setPixmap(bild.scaledToHeight(40, Qt::SmoothTransformation));
    logo->setAccessibleName(QStringLiteral("KWX Orvanta"));
    kopfZeile->addWidget(logo, 0, Qt::AlignTop);
    auto* angaben = new QVBoxLayout;
    auto* name = new QLabel(q(programmName));
    name->setObjectName(QStringLiteral("lizenz_name"));
    name->setFont(themaSchrift(18, QFont::Bold));
    angaben->addWidget(name);
    auto* version = new QLabel(q(programmVersion));
    version->setObjectName(QStringLiteral("lizenz_version"));
    angaben->addWidget(version);
    auto* rechte = new QLabel(q(rechteZeile()));
    rechte->setObjectName(QStringLiteral("lizenz_rechte"));
    rechte->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::grau.name()));
    angaben->addWidget(rechte);
    kopfZeile->addLayout(angaben, 1);

    liste_ = new QListWidget;
    liste_->setObjectName(QStringLiteral("lizenz_liste"));
    for (const LizenzEintrag& eintrag : registrierteLizenzen())
        liste_->addItem(q(eintrag.paket));
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("lizenz_text"));
    text_->setReadOnly(true);
    text_->setFont(themaSchrift(13));
    auto* teiler = new QSplitter(Qt::Horizontal);
    teiler->addWidget(liste_);
    teiler->addWidget(text_);
    teiler->setStretchFactor(1, 1);
    connect(liste_, &QListWidget::currentRowChanged, this, [this](int zeile) { zeigeText(zeile); });

    auto* koerper = new QWidget;
    auto* spalte = new QVBoxLayout(koerper);
    spalte->setContentsMargins(20, 20, 20, 20);
    spalte->setSpacing(14);
    spalte->addWidget(kopf);
    spalte->addWidget(teiler, 1);
    setzeSeitenRahmen(this, uebersetze("Lizenzen"), koerper);
    if (liste_->count() > 0) liste_->setCurrentRow(0);
}

void LizenzSeite::zeigeText(int index)
{
    const auto& eintraege = registrierteLizenzen();
    if (index < 0 || static_cast<std::size_t>(index) >= eintraege.size()) return;
    const auto& eintrag = eintraege[static_cast<std::size_t>(index)];
    text_->setPlainText(q(eintrag.text ? eintrag.text() : std::string()));
}

LizenzSeite* zeigeLizenzen(const Kontext& kontext)
{
    auto* seite = new LizenzSeite(kontext);
    oeffneSeitenRoute(kontext, seite, uebersetze("Lizenzen"));
    return seite;
}

} // namespace kwx
