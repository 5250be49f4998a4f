#pragma once

#include "host/engine_ansicht.h"

#include <QMainWindow>

#include <filesystem>

namespace kwx {

// The Linux stand-in for the Windows host's main window: the engine's view (a QWidget here) is its
// content; it shows itself at the stored placement once the engine has produced its first frame, and
// stores the placement and shuts the engine down when it closes.
class LinuxAppFenster : public QMainWindow
{
  public:
    LinuxAppFenster(const KwxEngineSchnittstelle& engine, EngineProjekt projekt);
    ~LinuxAppFenster() override;

    // Creates the engine's view at the window's default size (1280 x 720 at (10, 10), scaled to the
    // screen); false when the engine or its view cannot be created.
    bool erzeuge();
    KwxAnsichtsSteuerung* ansichtsSteuerung() const { return ansicht_.steuerung(); }

  protected:
    void closeEvent(QCloseEvent* ereignis) override;

  private:
    void zeige();
    std::filesystem::path datenOrdner() const;

    EngineProjekt projekt_;
    EngineAnsicht ansicht_;
};

// The project of the folder of the program: "assets" and the application library beside it.
EngineProjekt linuxEngineProjekt(const std::filesystem::path& ordner, std::vector<std::string> argumente);

} // namespace kwx
