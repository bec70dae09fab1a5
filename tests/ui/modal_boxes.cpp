/*
 * Runs an action that may open message boxes and closes each from a timer, recording its texts,
 * its state and the caller's description of the window first, so that tests can check what the
 * window showed while the box was open.
 */
#include "modal_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace rotavix::test {

std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       const std::function<std::string()>& describeWindow) {
    std::vector<TSeenBox> seen;
    QTimer poll;
    poll.setInterval(5);
    // The box runs its own loop inside action; the timer fires in it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                        box->standardButtons(), box->windowModality(), describeWindow()});
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        // A box without an OK button is rejected; left open, it would keep action from returning.
        if (ok != nullptr)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

}  // namespace rotavix::test
