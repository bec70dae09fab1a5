// The entry routine with a main form whose constructor fails, on Qt's
// offscreen platform or under Wine: one box from the entry routine's handlers, captioned
// with the title already set, then the end with 0. This program gives TForm1
// a constructor of its own that raises the row's fault once the form's window
// exists; the entry routine and the start-up code are the program's own.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <QApplication>
#endif

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "app/winmain.h"
#include "platform/application.h"
#include "tests/modal_boxes.h"
#include "ui/form1.h"

namespace rotavix::internal {

TForm1* Form1 = nullptr;

namespace {
std::function<void()> ConstructorFault;
}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) { ConstructorFault(); }

namespace {

TEST(StartUpFault, OneBoxThenZero) {
    const struct {
        const char* Name;
        std::function<void()> Raise;
        const char* Text;
    } rows[] = {
        {"Exception",      [] { throw Exception("Form resource TForm1: no class TMemo"); }, "Form resource TForm1: no class TMemo."},
        {"EOverflow",      [] { throw EOverflow(); },                                      "Floating point overflow."},
        {"std::bad_alloc", [] { throw std::bad_alloc(); },                                 ""},
        {"not a class",    [] { throw 42; },                                               ""},
    };
    char program[] = "rotavix";
    char* commandLine[] = {program, nullptr};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        ConstructorFault = row.Raise;
        int status = -1;
        const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
            status = StartUp(WinMain, commandLine);
        });
        EXPECT_EQ(status, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Caption, "Rotavix");
        EXPECT_EQ(boxes[0].Text, row.Text);
        EXPECT_TRUE(boxes[0].ErrorIcon);
        EXPECT_TRUE(boxes[0].OkOnly);
        EXPECT_EQ(Application, nullptr);  // the start-up code destroyed it
    }
}

}  // namespace
}  // namespace rotavix::internal

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    return RUN_ALL_TESTS();
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless another is named
    QApplication qt(argc, argv);  // the start-up code's application object uses it
    return RUN_ALL_TESTS();
#endif
}
