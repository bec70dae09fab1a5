// A fault in a click handler of the real main window, on Qt's offscreen
// platform or under Wine: one exception box, the fields as the handler left
// them, the focus back on the button, and the next click converts normally.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/application.h"
#include "tests/form_driver.h"
#include "tests/modal_boxes.h"
#include "ui/form1.h"

namespace rotavix::internal {
namespace {

// The test drives Form1 through its Qt widgets: Type and Click send key and mouse events,
// CloseBoxesDuring closes and records the boxes a click opens, and FieldTexts snapshots the seven
// fields for comparison. One form serves both fault rows and the final conversion, so each step
// starts from the texts the previous one left.
std::vector<std::string> FieldTexts() {
    std::vector<std::string> texts;
    for (TEdit* edit : {Form1->EdtRz, Form1->EdtRy, Form1->EdtRx, Form1->EdtQ1, Form1->EdtQ2, Form1->EdtQ3, Form1->EdtQ4}) {
        texts.push_back(edit->Text());
    }
    return texts;
}

void Type(TEdit* TForm1::*field, const char* text) { test::Type(*(Form1->*field), text); }

void Click(TButton* TForm1::*button) { test::Click(*(Form1->*button)); }

TEST(FormFault, OneBoxThenTheWindowConvertsAgain) {
    Application->CreateForm(Form1);
    ASSERT_TRUE(test::ShowActive(*Form1));

    struct Row {
        const char* name;
        TEdit* TForm1::*field;
        const char* text;
        TButton* TForm1::*button;
        const char* shown;
    };
    const Row rows[] = {
        {"NaN quaternion field, <--", &TForm1::EdtQ1, "+NAN", &TForm1::Button2, "Invalid floating point operation."},
        {"angle beyond float, -->", &TForm1::EdtRz, "1e39", &TForm1::Button1, "Floating point overflow."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.field, row.text);
        const std::vector<std::string> before = FieldTexts();
        const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
            Click(row.button);
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Caption, "Rotavix");
        EXPECT_EQ(boxes[0].Text, row.shown);
        EXPECT_TRUE(boxes[0].ErrorIcon);
        EXPECT_TRUE(boxes[0].Active);
        EXPECT_EQ(FieldTexts(), before);
        for (TEdit* edit : {Form1->EdtQ1, Form1->EdtQ2, Form1->EdtQ3, Form1->EdtQ4}) EXPECT_EQ(edit->Color(), clWindow);
        EXPECT_TRUE(test::WaitActive(*Form1));
        EXPECT_EQ(test::Focused(*Form1), Form1->*row.button);
    }

    Type(&TForm1::EdtRz, "30");
    Type(&TForm1::EdtRy, "45");
    Type(&TForm1::EdtRx, "60");
    const std::vector<test::TSeenBox> boxes = test::CloseBoxesDuring([&] {
        Click(&TForm1::Button1);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"30", "45", "60", " 0.82236", " 0.36042", " 0.43968", " 0.02226"}));
}

}  // namespace
}  // namespace rotavix::internal

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless another is named
#endif
    rotavix::internal::TApplication application;  // starts the platform's application and owns the form, as at start-up
    application.SetTitle("Rotavix");
    return RUN_ALL_TESTS();
}
