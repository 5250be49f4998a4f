#include "app/anwendungs_start.h"

#include "app/verdrahtung.h"
#include "core/asset_ordner.h"
#include "core/atomare_datei.h"
#include "core/datei_ablage.h"
#include "core/diagnose.h"
#include "core/einstellungen.h"
#include "core/plan_laden.h"
#include "core/plan_speicher.h"
#include "core/plan_vorlage.h"
#include "core/sprach_zustand.h"
#include "core/uebersetzung.h"
#include "shell/anwendung.h"
#include "shell/bausteine/app_thema.h"
#include "shell/hilfe/hilfe.h"
#include "shell/hilfe/info_texte.h"
#include "shell/hilfe/lizenzen.h"
#include "shell/start/start_aufgaben.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMetaObject>
#include <QObject>

#include <string>

namespace kwx {

namespace {

// "assets/vorlage.json" of the asset folder as a JSON object; throws when missing, broken or no object.
Json ladeVorlagenAsset(const std::filesystem::path& assetOrdner, std::string_view asset)
{
    return ladeJsonObjektDatei(assetDateiIn(assetOrdner, asset));
}

} // namespace

AnwendungsStart::AnwendungsStart(StartOrte orte) : orte_(std::move(orte))
{
    // The one asset folder of the run: "Plan anlegen", the sample plan and the logos read from it.
    setzeAssetOrdner(orte_.assetOrdner);
    const QString assets = QString::fromStdString(utf8AusPfad(orte_.assetOrdner));
    verdrahteDienste();
    setzeStartAufgabenZurueck();

    registriereSchriftlizenz(orte_.assetOrdner);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) wendeAppThemaAn(*app, assets);

    ablage_ = std::make_unique<DateiAblage>(orte_.datenOrdner);

    ladeUebersetzungenAusOrdner(orte_.assetOrdner);
    ladeHilfetexteAusOrdner(orte_.assetOrdner);
    infoTexte() = ladeInfo(orte_.assetOrdner / "info.json");
    leseZustimmung(*ablage_);

    // The check mode comes before the log, which is written only in check mode, and both before the
    // language, so the start of a run is logged whatever happens after.
    lesePruefmodus(*ablage_);
    starteDiagnose(*ablage_);

    const Sprache sprache =
        startSprache(leseEinstellung(*ablage_, einstellung::sprache), QLocale::system().name().toStdString());
    sprachZustand_ = std::make_unique<SprachZustand>(*ablage_, sprache);
    speicher_ = std::make_unique<PlanSpeicher>(*ablage_);
    // An edit's file is written off the UI thread; its failure reaches the band once taken back here.
    speicherWecker_ = std::make_unique<QObject>();
    speicher_->speichereImHintergrund([wecker = speicherWecker_.get(), speicher = speicher_.get()] {
        const auto nimm = [speicher] {
            ohneAbbruch("Speichern", [speicher] { speicher->nimmSpeicherErgebnisse(); });
        };
        QMetaObject::invokeMethod(wecker, nimm, Qt::QueuedConnection);
    });

    fenster_ = std::make_unique<QMainWindow>();
    fenster_->setObjectName(QStringLiteral("hauptfenster"));
    fenster_->setWindowTitle(QStringLiteral("KWX Zentavo"));
    anwendung_ = new Anwendung(*speicher_, *sprachZustand_);
    fenster_->setCentralWidget(anwendung_);

    // The plans load once the first frame is on screen; the home page shows its progress until then.
    nachErstemBild(fenster_.get(), [this] {
        const std::filesystem::path assetOrdner = orte_.assetOrdner;
        ladeAllePlaene(*speicher_, *ablage_, [assetOrdner](std::string_view asset) {
            return ladeVorlagenAsset(assetOrdner, asset);
        });
    });
}

AnwendungsStart::~AnwendungsStart()
{
    // The screens go before the services they use; the log keeps no reference to the storage.
    fenster_.reset();
    setzeDiagnoseZurueck();
}

void AnwendungsStart::zeige()
{
    // Unscaled; the host's window scales to the screen and keeps its place.
    fenster_->move(10, 10);
    fenster_->resize(1280, 720);
    fenster_->show();
}

} // namespace kwx
