#include "tests/shell/box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace rotavix {

TBoxCloser::TBoxCloser(std::vector<TBoxSeen>& seen) : Seen(seen) {
    QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
    Timer.start(10);
}

TBoxCloser::~TBoxCloser() { Timer.stop(); }

void TBoxCloser::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        WaitedForActive = 0;
        return;
    }
    // Give the box up to five seconds (a slow sanitizer build) to become the
    // active window, as it should.
    if (!box->isActiveWindow() && ++WaitedForActive < 500) return;
    WaitedForActive = 0;
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok == nullptr) return;  // not a box of ours: leave it, the test fails on its count
    Timer.stop();               // no second look while this box closes
    Seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                    box->standardButtons(), box->windowModality(), box->parentWidget(), box->isActiveWindow()});
    QTest::mouseClick(ok, Qt::LeftButton);
    Timer.start(10);
}

}  // namespace rotavix
