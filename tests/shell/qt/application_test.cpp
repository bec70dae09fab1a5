// The application object in-process, on Qt's offscreen platform: faults
// escaping event processing, the box's look and modality, what it gives back
// after OK, and the loop ending on Terminate.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/modal_boxes.h"
#include "tests/shell/event_faults.h"

namespace rotavix::internal {
namespace {

// An object whose handling of its first event throws what it is given, as a
// click handler that faults would if nothing in the form layer caught it.
class TThrowingObject : public QObject {
public:
    std::function<void()> Throw;
    int Handled = 0;

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        if (++Handled == 1) Throw();
        return true;
    }
};

TEST(EventFault, EachEscapingExceptionGivesOneBoxAndTheLoopGoesOn) {
    for (const test::TEventFault& row : test::EventFaults) {
        SCOPED_TRACE(row.Name);
        TThrowingObject target;
        target.Throw = row.Raise;
        const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
            // A faulting event, an ordinary one and the end, all queued before the loop runs.
            QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
            Application->Terminate();
            Application->Run();
        });
        EXPECT_EQ(target.Handled, 2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Caption, "Rotavix");
        EXPECT_EQ(boxes[0].Text, row.Text);
        EXPECT_TRUE(boxes[0].ErrorIcon);
        EXPECT_TRUE(boxes[0].OkOnly);
        EXPECT_TRUE(boxes[0].ApplicationModal);
        EXPECT_TRUE(boxes[0].Active);
    }
}

TEST(EventFault, CaptionIsTheCurrentTitle) {
    TThrowingObject target;
    target.Throw = [] { throw EZeroDivide(); };
    Application->SetTitle("Another title");
    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        Application->Terminate();
        Application->Run();
    });
    Application->SetTitle("Rotavix");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "Another title");
    EXPECT_EQ(boxes[0].Text, "Floating point division by zero.");
}

TEST(ShowException, ActiveWindowAndFocusComeBackAfterOk) {
    QWidget window;
    QLineEdit first(&window);
    QLineEdit second(&window);
    second.move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &second);

    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        Application->ShowException(EOverflow());
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Owner, &window);  // placed over the window it interrupts
    EXPECT_TRUE(boxes[0].Active);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), &second);
}

TEST(HandleException, OutsideACatchBlockShowsNothing) {
    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        Application->HandleException(nullptr);  // a box would be modal: closed and seen in here
    });
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace rotavix::internal

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    rotavix::internal::TApplication application;  // creates the Qt application, as at start-up
    application.SetTitle("Rotavix");
    return RUN_ALL_TESTS();
}
