#include <QApplication>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/application.h"
#include "window/form1.h"

namespace {

// Until the application has a display, Qt's complaints are noise, but they tell which way the
// start failed: its platform plugin found no display to connect to, or the plugin could not be
// loaded at all. A fatal one deserves one plain line that says which, and an exit, not an abort.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    static bool noDisplay = false;
    static QString plugin;
    if ((QLatin1StringView(context.category) == "qt.qpa.xcb" &&
         message.startsWith(QLatin1StringView("could not connect to display"))) ||
        message.contains(QLatin1StringView("wl_display")))
        noDisplay = true;
    // Searched by hand: a regular expression, compiled for the first message (Qt warns of an
    // unset XDG_RUNTIME_DIR), would keep its engine in memory for the whole run.
    static constexpr QLatin1StringView kPluginName("Qt platform plugin \"");
    if (const qsizetype from = message.indexOf(kPluginName); from >= 0) {
        const qsizetype start = from + kPluginName.size(), end = message.indexOf(u'"', start);
        if (end >= 0) plugin = message.mid(start, end - start);
    }
    if (type != QtFatalMsg) return;
    QString line = message.section(u'\n', 0, 0);
    if (noDisplay) {
        line = QStringLiteral("cannot open a display (is DISPLAY set?)");
    } else if (!plugin.isEmpty()) {
        line = QStringLiteral("the Qt platform plugin \"%1\" could not be loaded").arg(plugin);
        const QString available =
            message.section(QStringLiteral("Available platform plugins are: "), 1)
                .section(u'.', 0, 0);
        if (!available.isEmpty()) line += QStringLiteral(" (available: %1)").arg(available);
    }
    std::fprintf(stderr, "xelt2009: %s\n", qPrintable(line));
    std::_Exit(1);
}

// The two options a Linux program answers without opening a window; every other argument is
// left to Qt.
bool answerOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(
                "Usage: xelt2009 [option...]\n"
                "A reference card on elementary combinatorics with a calculator of the counts.\n"
                "\n"
                "  -h, --help   show this text and exit\n"
                "  --version    show the version and exit\n"
                "\n"
                "Other options are Qt's, such as -display <X display> or -platform <plugin>.\n",
                stdout);
            return true;
        }
        if (argument == "--version") {
            std::puts("xelt2009 " XELT_VERSION);
            return true;
        }
    }
    return false;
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
    if (answerOption(argc, argv)) return 0;

    // The window repaints a few small rectangles a hundred times a second; through X shared
    // memory each costs a round trip to the server, a plain image upload does not.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");

    keepFromLaunchingASessionBus();

    QString note;
    if (const QString refused = TApplication::settleScaleFactor(&note); !refused.isEmpty()) {
        std::fprintf(stderr, "xelt2009: %s\n", qPrintable(refused));
        return 1;
    }
    if (!note.isEmpty()) std::fprintf(stderr, "xelt2009: %s\n", qPrintable(note));

    qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("xelt2009"));
    QApplication::setDesktopFileName(QStringLiteral("xelt2009"));
    TApplication::installQtTranslations(QLocale::system());

    TForm1 form;
    form.show();
    return app.exec();
}
