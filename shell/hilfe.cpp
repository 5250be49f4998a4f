/*
 * Keeps the help texts in one map for the whole process, from a help key to its texts by language,
 * and shows those of given keys in a sheet at the bottom of the window. The map is filled from
 * JSON or replaced as a whole, and hilfeText() picks the text for the current language. HilfeKnopf
 * decides in its constructor whether it has anything to show, so the texts must be loaded before
 * such buttons are built. A click then leads to zeigeHilfe(), which looks the texts up again.
 */
#include "shell/hilfe.h"

#include "core/json.h"
#include "core/sprache.h"
#include "core/uebersetzung.h"
#include "shell/app_thema.h"
#include "shell/farben.h"
#include "shell/link_text.h"
#include "shell/steuer_hinweis.h"
#include "shell/symbole.h"
#include "shell/unten_blatt.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kwx {

namespace {

// Created on first use, so it is ready even when called during static initialisation. Access is
// not locked, so loading and reading belong on the same thread.
HilfeTexteKarte& karte()
{
    static HilfeTexteKarte k;
    return k;
}

} // namespace

const HilfeTexteKarte& hilfeTexte()
{
    return karte();
}

// Merges into the map: keys in the input replace their old texts, other keys stay. Input that
// cannot be parsed, or whose top level is not an object, changes nothing.
void ladeHilfetexte(std::string_view bytes)
{
    Json daten;
    try {
        // Strict: invalid UTF-8 in a text is a parse error.
        daten = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception&) {
        return;
    }
    if (!daten.is_object()) return;
    for (const auto& [schluessel, texte] : daten.items()) {
        // Each entry is checked completely before it is stored, so no half-read list gets into the
        // map. The first entry that is not an array of strings ends the loading; entries stored
        // before it stay.
        if (!texte.is_array() ||
            !std::all_of(texte.begin(), texte.end(), [](const Json& t) { return t.is_string(); }))
            return;
        std::vector<std::string> liste;
        liste.reserve(texte.size());
        for (const Json& t : texte)
            liste.push_back(t.get<std::string>());
        karte()[schluessel] = std::move(liste);
    }
}

void ladeHilfetexteAusOrdner(const std::filesystem::path& assetOrdner)
{
    std::ifstream datei(assetOrdner / "hilfe.json", std::ios::binary);
    // A missing or unreadable file is not reported; the texts already in the map stay. An empty
    // file has the same effect, as an empty string does not parse.
    if (!datei) return;
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    ladeHilfetexte(inhalt.str());
}

// Unlike ladeHilfetexte() this drops every earlier entry, and with them any reference into the old
// lists.
void setzeHilfetexte(HilfeTexteKarte texte)
{
    karte() = std::move(texte);
}

// No value means the key is unknown. A known key always gives a string, which is empty if its list
// is empty or the fallback text is.
std::optional<std::string> hilfeText(std::string_view schluessel)
{
    const auto eintrag = karte().find(std::string(schluessel));
    if (eintrag == karte().end()) return std::nullopt;
    const std::vector<std::string>& texte = eintrag->second;
    const auto position = static_cast<std::size_t>(sprachIndex(aktuelleSprache()));
    // With the texts {"A", ""} index 1 is empty and index 4 is out of range, so both give "A". The
    // range test must come first, as it guards the element access.
    if (position < texte.size() && !texte[position].empty()) return texte[position];
    // An entry with fewer texts than languages falls back to German like an empty text.
    return texte.empty() ? std::string() : texte.front();
}

const std::vector<std::string_view>& steuerHilfeSchluessel()
{
    // The views point at string literals, which live as long as the program, so they never dangle.
    static const std::vector<std::string_view> schluessel = {"3B11",
                                                             "3B12",
                                                             "3B13",
                                                             "3B15",
                                                             "3B16",
                                                             "3B22",
                                                             "3I16",
                                                             "3J16",
                                                             "3K16",
                                                             "4B12",
                                                             "4B266",
                                                             "4E266",
                                                             "4F266",
                                                             "pos.provision",
                                                             "pos.kosten.sonstigeKosten.3",
                                                             "pos.kosten.fahrzeugkosten.2",
                                                             "pos.kosten.fahrzeugkosten.6",
                                                             "pos.kosten.fahrzeugkosten.10",
                                                             "feld.inv.afa",
                                                             "feld.inv.gwg",
                                                             "feld.pos.ust",
                                                             "feld.steuern.bescheide",
                                                             "feld.steuern.abstimmung",
                                                             "feld.steuern.est",
                                                             "info.4",
                                                             "info.5",
                                                             "info.6",
                                                             "info.9",
                                                             "info.10",
                                                             "info.11",
                                                             "info.12",
                                                             "info.13",
                                                             "info.14",
                                                             "info.15",
                                                             "info.16",
                                                             "info.17",
                                                             "info.21",
                                                             "info.22",
                                                             "info.29",
                                                             "info.30",
                                                             "info.31",
                                                             "info.32",
                                                             "info.40",
                                                             "info.41",
                                                             "info.42",
                                                             "info.43"};
    return schluessel;
}

// One listed key is enough, and an empty list gives false. Keys are compared whole: {"info.1",
// "info.10"} matches through its second key only.
bool betrifftSteuern(const std::vector<std::string>& schluessel)
{
    const auto& steuer = steuerHilfeSchluessel();
    return std::any_of(schluessel.begin(), schluessel.end(), [&](const std::string& s) {
        return std::find(steuer.begin(), steuer.end(), s) != steuer.end();
    });
}

void zeigeHilfe(const Kontext& kontext, const std::string& titel, const std::vector<std::string>& schluessel,
                QWidget* zusatzInhalt)
{
    // Keys without an entry are skipped; the remaining texts keep the order of the keys.
    std::vector<std::string> texte;
    for (const std::string& s : schluessel)
        if (auto text = hilfeText(s)) texte.push_back(std::move(*text));

    // Never deleted here: the sheet removes itself when it is closed.
    auto* blatt = new UntenBlatt(fensterVon(kontext), 0.8, 24);
    blatt->setObjectName(QStringLiteral("hilfe_blatt"));
    QVBoxLayout* spalte = blatt->spalte();
    auto* kopf = new QLabel(QString::fromStdString(titel));
    kopf->setTextFormat(Qt::PlainText);
    kopf->setObjectName(QStringLiteral("hilfe_titel"));
    kopf->setWordWrap(true);
    kopf->setFont(themaSchrift(18, QFont::Bold));
    kopf->setStyleSheet(QStringLiteral("color: %1;").arg(farbe::dunkelblau.name()));
    spalte->addWidget(kopf);
    // Adding the widget to the column hands it over to the sheet, which destroys it on closing.
    // The caller must pass a new one each time.
    if (zusatzInhalt) {
        spalte->addSpacing(12);
        spalte->addWidget(zusatzInhalt);
    }
    // Decided by the keys asked for, not by the texts found, so the note also appears when a
    // listed key has no text.
    if (betrifftSteuern(schluessel)) {
        spalte->addSpacing(12);
        spalte->addWidget(new SteuerHinweis);
    }
    for (const std::string& text : texte) {
        spalte->addSpacing(12);
        auto* absatz = new LinkText(text, TextStil{.groesse = 15, .zeilenHoehe = 1.4});
        absatz->setObjectName(QStringLiteral("hilfe_text"));
        spalte->addWidget(absatz);
    }
    // open() returns at once instead of waiting for the sheet to close, so callers go on while it
    // is still visible.
    blatt->open();
}

HilfeKnopf::HilfeKnopf(const Kontext& kontext, std::string titel, std::vector<std::string> schluessel,
                       QWidget* eltern)
    : QToolButton(eltern), kontext_(kontext), titel_(std::move(titel)), schluessel_(std::move(schluessel))
{
    setObjectName(QStringLiteral("hilfe_knopf"));
    // Reads the member, since the parameter has been moved from. The answer is fixed here; texts
    // loaded later do not bring a hidden button back.
    hatHilfe_ = std::any_of(schluessel_.begin(), schluessel_.end(),
                            [](const std::string& s) { return hilfeText(s).has_value(); });
    setIcon(symbolIcon(Symbol::info, farbe::blau, 20));
    setIconSize(QSize(20, 20));
    setFixedSize(32, 32);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromStdString(uebersetze("Hilfe")));
    // The radius of 16 is half the fixed side of 32, which makes the hover and pressed backgrounds
    // circles.
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; background: transparent; }"
                                 "QToolButton:hover { background: rgba(25,125,210,28); }"
                                 "QToolButton:pressed { background: rgba(25,125,210,50); }"));
    // An explicit hide survives the parent being shown, so a button without help does not reappear
    // with its page.
    if (!hatHilfe_) setVisible(false);
    connect(this, &QToolButton::clicked, this, [this] {
        Kontext k = kontext_;
        // The window is looked up on the click, because the button may not have been placed in its
        // final window when it was built.
        if (!fensterVon(k)) k.fenster = window();
        zeigeHilfe(k, titel_, schluessel_);
    });
}

} // namespace kwx
