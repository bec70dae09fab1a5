// The application object in-process, on the Win32 layer under Wine: faults
// in click handlers, each one box (Windows' own, its look and modality),
// the loop going on and ending on Terminate, a box that outlives Terminate,
// and what the box gives back after OK; the application's window, which
// owns the forms and has the task-bar button.

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/published.h"
#include "platform/win32/native.h"
#include "tests/form_driver.h"
#include "tests/modal_boxes.h"
#include "tests/shell/event_faults.h"
#include "tests/win32/message_pump.h"

namespace rotavix::internal {
namespace {

// A form with a field and a button whose handler throws what it is given the
// first time and counts every click.
class TFaultForm : public TForm {
public:
    TFaultForm();

    TEdit* Field = nullptr;
    TEdit* Other = nullptr;
    TButton* Go = nullptr;

    void GoClick(TObject*) {
        if (++Clicks == 1 && Throw) Throw();
    }

    std::function<void()> Throw;
    int Clicks = 0;
};

const TPublishedField<TFaultForm> FaultFields[] = {
    {"Field", &TFaultForm::Field}, {"Other", &TFaultForm::Other}, {"Go", &TFaultForm::Go}};
const TPublishedMethod<TFaultForm> FaultMethods[] = {{"GoClick", &TFaultForm::GoClick}};
constexpr TControlResource FaultControls[] = {
    {"Field", "TEdit", "", 10, 10, 100, 24, "", 0, ""},
    {"Other", "TEdit", "", 10, 40, 100, 24, "", 1, ""},
    {"Go", "TButton", "", 120, 10, 75, 25, "Go", 2, "GoClick"},
};
const TFormResource FaultResource = {
    "TFAULTFORM", "Faults", 40, 40, 300, 200, clBtnFace, {"MS Sans Serif", -13}, 120, 16, FaultControls};

TFaultForm::TFaultForm() : TForm(nullptr) {
    ReadResource(FaultResource, TPublishedBinder<TFaultForm>(*this, FaultFields, FaultMethods));
}

// Clicks queued before the loop runs, as a user's clicks wait in the queue.
void QueueClick(const TButton& button) { PostMessageW(WindowOf(button), BM_CLICK, 0, 0); }

TEST(EventFault, EachFaultGivesOneBoxAndTheLoopGoesOn) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    for (const test::TEventFault& row : test::EventFaults) {
        SCOPED_TRACE(row.Name);
        form.Clicks = 0;
        form.Throw = row.Raise;
        const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
            // A faulting click, an ordinary one and the end, all queued before the loop runs.
            QueueClick(*form.Go);
            QueueClick(*form.Go);
            Application->Terminate();
            Application->Run();
        });
        EXPECT_EQ(form.Clicks, 2);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Caption, "Rotavix");
        EXPECT_EQ(boxes[0].Text, row.Text);
        EXPECT_TRUE(boxes[0].ErrorIcon);
        EXPECT_TRUE(boxes[0].OkOnly);
        EXPECT_TRUE(boxes[0].ApplicationModal);
        EXPECT_TRUE(boxes[0].Active);
        EXPECT_EQ(boxes[0].Owner, WindowOf(form));  // placed over the window it interrupts
    }
}

TEST(EventFault, CaptionIsTheCurrentTitle) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    form.Throw = [] { throw EZeroDivide(); };
    Application->SetTitle("Another title");
    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        QueueClick(*form.Go);
        Application->Terminate();
        Application->Run();
    });
    Application->SetTitle("Rotavix");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "Another title");
    EXPECT_EQ(boxes[0].Text, "Floating point division by zero.");
}

// Terminate while a box is open ends the loop once the box is closed, not
// the box: the user still reads it.
TEST(Terminate, ABoxOpenThenStaysUntilOk) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    form.Throw = [] {
        Application->Terminate();
        throw EOverflow();
    };
    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        QueueClick(*form.Go);
        QueueClick(*form.Go);  // queued before Terminate: still processed
        Application->Run();
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].Active);
    EXPECT_EQ(form.Clicks, 2);
}

TEST(ShowException, ActiveWindowAndFocusComeBackAfterOk) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    test::Click(*form.Other);
    ASSERT_EQ(test::Focused(form), form.Other);

    const std::vector<test::TSeenBox> boxes =
        test::CloseBoxesDuring([&] { Application->ShowException(EOverflow()); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Owner, WindowOf(form));
    EXPECT_TRUE(boxes[0].Active);
    EXPECT_TRUE(boxes[0].ApplicationModal);
    EXPECT_TRUE(test::WaitActive(form));
    EXPECT_EQ(test::Focused(form), form.Other);
}

HWND ApplicationWindow(const TForm& form) { return GetWindow(WindowOf(form), GW_OWNER); }

// The task bar shows the application's window, titled with the title, and
// no form of its own: a form is owned and not an application window.
TEST(ApplicationWindow, OwnsTheFormAndHasTheTaskBarButton) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    const HWND application = ApplicationWindow(form);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(WindowText(application), "Rotavix");
    EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowVisible(application));
    const LONG_PTR extended = GetWindowLongPtrW(application, GWL_EXSTYLE);
    EXPECT_EQ(extended & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), WS_EX_APPWINDOW);
    RECT bounds;
    GetWindowRect(application, &bounds);
    EXPECT_TRUE(IsRectEmpty(&bounds));
    EXPECT_EQ(GetWindowLongPtrW(WindowOf(form), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(WindowText(WindowOf(form)), "Faults");  // the form keeps its own caption

    Application->SetTitle("Another title");
    EXPECT_EQ(WindowText(application), "Another title");
    Application->SetTitle("Rotavix");
    EXPECT_EQ(WindowText(application), "Rotavix");
}

// However the form is minimised (its minimise box, or a program started
// minimised), the application's window is minimised in its place, which
// hides the form, itself restored; restored from the task bar (SC_RESTORE
// to the application's window), the form is back, active, the focus where
// it was.
TEST(ApplicationWindow, MinimisedAndRestoredWithTheForm) {
    // A program started minimised has its focus in the first field.
    const struct {
        const char* Name;
        void (*Minimise)(HWND form);
        TEdit* TFaultForm::*Focus;
    } rows[] = {
        {"minimise box",      [](HWND form) { SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, &TFaultForm::Other},
        {"started minimised", [](HWND form) { ShowWindow(form, SW_SHOWMINNOACTIVE); },             &TFaultForm::Field},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TFaultForm form;
        ASSERT_TRUE(test::ShowActive(form));
        test::Click(*(form.*row.Focus));
        const HWND application = ApplicationWindow(form);
        row.Minimise(WindowOf(form));
        test::ProcessMessages();
        EXPECT_TRUE(IsIconic(application));
        EXPECT_FALSE(IsWindowVisible(WindowOf(form)));
        EXPECT_FALSE(IsIconic(WindowOf(form)));

        PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
        test::ProcessMessages();
        EXPECT_FALSE(IsIconic(application));
        EXPECT_TRUE(IsWindowVisible(WindowOf(form)));
        EXPECT_TRUE(test::WaitActive(form));
        EXPECT_EQ(test::Focused(form), form.*row.Focus);
    }
}

// Activated itself (the task bar's button, Alt+Tab), the application's window
// hands the activation to the form, whose focus comes back.
TEST(ApplicationWindow, ActivationGoesOnToTheForm) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    test::Click(*form.Other);
    SetForegroundWindow(ApplicationWindow(form));
    EXPECT_TRUE(test::WaitActive(form));
    EXPECT_EQ(test::Focused(form), form.Other);
}

// "Close" on the task bar's button closes the main form, which ends the loop.
TEST(ApplicationWindow, CloseIsTheMainFormsClose) {
    TFaultForm form;
    ASSERT_TRUE(test::ShowActive(form));
    Application->MainForm = &form;
    static bool timedOut;
    timedOut = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
        timedOut = true;
        Application->Terminate();
    });
    PostMessageW(ApplicationWindow(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Application->Run();
    KillTimer(nullptr, timer);
    Application->MainForm = nullptr;
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(IsWindowVisible(WindowOf(form)));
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
    rotavix::internal::TApplication application;  // as at start-up
    application.SetTitle("Rotavix");
    return RUN_ALL_TESTS();
}
