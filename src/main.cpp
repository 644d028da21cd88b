#include "common/Shutdown.h"
#include "panel/ControlMenu.h"
#include "settings/OpenWindow.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrell"));
    QApplication::setApplicationVersion(QStringLiteral("4.2.0"));
    // Every quit is explicit and goes through the shutdown routine; the hidden settings
    // window must not keep the program alive nor be skipped.
    QApplication::setQuitOnLastWindowClosed(false);

    ControlMenu::instance();

    QPointer<QMainWindow> panel;
    OpenWindow::setHandOver([&panel] {
        if (panel)
            return;
        panel = new QMainWindow;
        panel->setWindowTitle(QStringLiteral("Vantrell 5.0"));
        auto *content = new QWidget(panel);
        content->setFixedSize(1150, 588);
        panel->setCentralWidget(content);
        panel->layout()->setSizeConstraint(QLayout::SetFixedSize);
        panel->show();
    });

    OpenWindow::OpenResult result = OpenWindow::OpenResult::Ready;
    std::unique_ptr<OpenWindow> settings(OpenWindow::create(&result));
    if (result == OpenWindow::OpenResult::NoNetwork)
        return 0; // the settings file stays as it was

    const int status = app.exec();
    delete panel;
    return status;
}
