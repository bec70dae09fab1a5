#include "tests/modal_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace rotavix::internal::test {

std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       const std::function<std::string()>& describeWindow) {
    constexpr int PollMilliseconds = 5;
    constexpr int ActivationPolls = 1000;  // five seconds, for a slow sanitizer build
    std::vector<TSeenBox> seen;
    int waited = 0;
    QTimer poll;
    poll.setInterval(PollMilliseconds);
    // The box runs its own loop inside action; the timer fires in it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            waited = 0;
            return;
        }
        // Give the box time to become the active window, as it should.
        if (!box->isActiveWindow() && ++waited < ActivationPolls) return;
        waited = 0;
        seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(),
                        box->icon() == QMessageBox::Critical, box->standardButtons() == QMessageBox::Ok,
                        box->windowModality() == Qt::ApplicationModal,
                        describeWindow ? describeWindow() : std::string(), box->parentWidget(),
                        box->isActiveWindow()});
        poll.stop();  // no second look while this box closes
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok != nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
        poll.start();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

}  // namespace rotavix::internal::test
