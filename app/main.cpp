#include <QApplication>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "form1.h"

namespace {

// Until the application has a display, Qt's complaints are noise; a fatal one means there is no
// display to open, which deserves one plain line and an exit, not an abort.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs("xelt2009: cannot open a display (is DISPLAY set?)\n", stderr);
    std::_Exit(1);
}

// A desktop session always has a session bus, and the accessibility bridge reaches screen readers
// through it. Without one, libdbus would start a bus of its own through dbus-launch, which
// outlives the program and writes into the home and runtime folders; an address it cannot use
// leaves the bridge quietly unconnected instead.
void keepFromLaunchingASessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace

int main(int argc, char* argv[]) {
    // The window repaints a few small rectangles a hundred times a second; through X shared
    // memory each costs a round trip to the server, a plain image upload does not.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");

    keepFromLaunchingASessionBus();

    qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("xelt2009"));
    QApplication::setDesktopFileName(QStringLiteral("xelt2009"));

    TForm1 form;
    Form1 = &form;
    form.show();
    const int status = app.exec();
    Form1 = nullptr;
    return status;
}
