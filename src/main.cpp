#include "common/QtJapanese.h"
#include "common/QuitSignals.h"
#include "common/Shutdown.h"
#include "common/Version.h"
#include "menubar/ControlMenu.h"
#include "panel/ControlWindow.h"
#include "settings/OpenWindow.h"

#include <QApplication>
#include <QPointer>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrell"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(Version::Title));
    QApplication::setApplicationVersion(QString::fromLatin1(Version::Number));
    app.setProperty("shortVersion", QString::fromLatin1(Version::Short));
    app.setProperty("longVersion", QString::fromLatin1(Version::Long));
    app.setProperty("description", QString::fromUtf16(Version::Description));
    installQtJapanese(&app);
    // Every quit is explicit and goes through the shutdown routine: Qt's own quit would
    // neither keep the hidden settings window in mind nor save it.
    QApplication::setQuitOnLastWindowClosed(false);
    routeQuitSignalsToShutdown(&app);
    // Anything else that ends the event loop (the desktop session closing) still saves.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { Shutdown::run(0); });

    ControlMenu::instance();

    // "設定完了" makes the one control panel of the run.
    std::unique_ptr<ControlWindow> panel;
    OpenWindow::setHandOver([&panel] {
        if (!panel)
            panel = std::make_unique<ControlWindow>();
    });

    OpenWindow::OpenResult result = OpenWindow::OpenResult::Ready;
    std::unique_ptr<OpenWindow> settings(OpenWindow::create(&result));
    if (result == OpenWindow::OpenResult::NoNetwork)
        return 0; // the settings file stays as it was

    const int status = app.exec();
    panel.reset();
    // A shutdown from aboutToQuit comes too late to set exec()'s status.
    return status != 0 ? status : Shutdown::exitCode();
}
