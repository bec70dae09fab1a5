#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

#include <utility>

#include "platform/forms.h"
#include "platform/qt/error_box.h"
#include "platform/qt/native.h"
#include "platform/qt/platform_start.h"

namespace rotavix::internal {
namespace {

// Every exception that escapes the processing of an event ends there and is
// shown by the application object; the loop goes on with the next event.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (Application != nullptr) Application->HandleException(nullptr);
            return true;
        }
    }
};

// Qt is given this fixed list, never the process's arguments, so options such
// as -platform or -style on the command line change nothing. Qt keeps
// references to both, hence static storage.
int QtArgc = 1;
char QtProgramName[] = "rotavix";
char* QtArgv[] = {QtProgramName, nullptr};

}  // namespace

TApplicationHost::TApplicationHost() : NativeApplication(std::make_unique<TNativeApplication>()) {
    if (QCoreApplication::instance() != nullptr) return;
    // Qt scales by whole numbers only (1 up to 1.75 times 96 dpi): a
    // fractional scale cannot place the stored device pixels exactly (612
    // pixels at 1.25 are 489.6 of Qt's). The forms scale their layout to
    // the screen's resolution themselves.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // Without a display the program ends here: one line, status 1.
    const TPlatformStartWatch watch;
    NativeApplication->OwnQt = std::make_unique<TQtApplication>(QtArgc, QtArgv);
}

TApplicationHost::~TApplicationHost() = default;

TApplication::TApplication()
    : TComponent(nullptr), TitleText(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString()) {
    if (Application == nullptr) Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    TitleText = title;
    // The X11 class and the Wayland app id; not the display name, which Qt
    // would append to every window caption.
    QCoreApplication::setApplicationName(QString::fromStdString(title));
    QGuiApplication::setDesktopFileName(QString::fromStdString(title));
}

void TApplication::SetIcon(const std::string& path) {
    NativeApplication->IconPath = path;
    if (!NativeApplication->IconWaits) ApplyIcon();
}

void TApplication::ApplyIcon() {
    NativeApplication->IconWaits = false;
    if (NativeApplication->IconPath.empty()) return;
    // A folder holds the same image in several sizes, one file each. Each is
    // decoded as the PNG it is: left to guess, Qt would load every image
    // format plugin to ask it, which costs more memory than the images.
    const QString name = QString::fromStdString(NativeApplication->IconPath);
    QStringList files;
    if (QFileInfo(name).isDir()) {
        for (const QFileInfo& file : QDir(name).entryInfoList(QDir::Files, QDir::Name)) files.append(file.filePath());
    } else {
        files.append(name);
    }
    QIcon icon;
    for (const QString& file : files) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
    if (MainForm != nullptr) {
        MainForm->Show();
        if (NativeApplication->IconWaits) MainForm->AfterFirstPaint([this] { ApplyIcon(); });
    } else {
        ApplyIcon();
    }
    // A loop of its own: QCoreApplication::exit would also end the loop of an
    // open message box.
    QEventLoop loop;
    TNativeApplication& native = *NativeApplication;
    native.MainLoop = &loop;
    if (!native.Terminated) loop.exec();
    native.MainLoop = nullptr;
    native.Terminated = false;
}

void TApplication::Terminate() {
    // Queued behind the events already posted, which are still processed; a
    // Terminate before Run ends the loop as soon as it starts.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { if (Application != nullptr) Application->EndLoop(); },
        Qt::QueuedConnection);
}

void TApplication::EndLoop() {
    NativeApplication->Terminated = true;
    if (NativeApplication->MainLoop != nullptr) NativeApplication->MainLoop->exit(0);
}

void TApplication::ShowException(const Exception& e) {
    // Placed over the window it interrupts.
    ShowErrorBox(QString::fromStdString(TitleText), QString::fromUtf8(ExceptionBoxText(e.Message)),
                 QApplication::activeWindow());
}

int StartUp(TEntryRoutine entry, char** commandLine) {
    TApplication application;
    const char* const icon = ":/MAINICON";
    if (QFileInfo::exists(icon)) application.SetIcon(icon);
    return entry(nullptr, nullptr, commandLine, 1);
}

}  // namespace rotavix::internal
