#include "platform/qt/platform_start.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace rotavix::internal {
namespace {

struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    std::string File;
    std::string Function;
    int Line;
    QString Text;
};

// The handler is a plain function: what it needs lives here, for the one
// watch that exists at a time.
QtMessageHandler PreviousHandler = nullptr;
std::vector<THeldMessage> Held;

// The platform plugin says why it failed in a message of its own category
// ("qt.qpa.xcb: could not connect to display :9", "qt.qpa.plugin: Could not
// find the Qt platform plugin ..."): the first one is the cause. Without one,
// the first line of the fatal message. The line goes on after it, so a final
// "." is dropped.
std::string Cause(const QString& fatal) {
    QString cause = fatal.section(QLatin1Char('\n'), 0, 0);
    for (const THeldMessage& message : Held) {
        if (message.Category.rfind("qt.qpa", 0) == 0) {
            cause = message.Text;
            break;
        }
    }
    cause = cause.trimmed();
    if (cause.endsWith(QLatin1Char('.'))) cause.chop(1);
    return cause.toStdString();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        Held.push_back({type, context.category != nullptr ? context.category : "",
                        context.file != nullptr ? context.file : "",
                        context.function != nullptr ? context.function : "", context.line, text});
        return;
    }
    // Qt aborts once this returns, so the process ends here.
    std::fprintf(stderr,
                 "rotavix: cannot open its window: %s. Start it in a desktop session, or set DISPLAY (or "
                 "WAYLAND_DISPLAY) to a running display server; rotavix-convert converts without a display.\n",
                 Cause(text).c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

TPlatformStartWatch::TPlatformStartWatch() { PreviousHandler = qInstallMessageHandler(HoldMessage); }

TPlatformStartWatch::~TPlatformStartWatch() {
    qInstallMessageHandler(PreviousHandler);
    for (const THeldMessage& message : Held) {
        const QMessageLogContext context(message.File.c_str(), message.Line, message.Function.c_str(),
                                         message.Category.c_str());
        qt_message_output(message.Type, context, message.Text);
    }
    Held.clear();
}

}  // namespace rotavix::internal
