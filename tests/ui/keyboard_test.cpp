// The keyboard: the focus order under Tab and Shift+Tab, selecting a field's
// text on entry, which keys press a button and which press none.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <string>
#include <vector>

#include "tests/modal_boxes.h"
#include "window_fixture.h"

namespace rotavix::internal::test {
namespace {

class KeyboardTest : public WindowTest {
protected:
    TControl* Focused() const {
        for (TControl* control : Form->Controls())
            if (control->Widget() == QApplication::focusWidget()) return control;
        return nullptr;
    }

    std::string FocusedName() const {
        const TControl* control = Focused();
        return control != nullptr ? control->Name() : "(none)";
    }

    // The selected text of the focused field; empty on a button.
    static std::string SelectedText() {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit != nullptr ? edit->selectedText().toStdString() : "";
    }

    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    void FillAll(const std::string& text) const {
        for (TEdit* field : {Form->EdtRz, Form->EdtRy, Form->EdtRx, Form->EdtQ1, Form->EdtQ2, Form->EdtQ3, Form->EdtQ4})
            field->SetText(text);
    }
};

TEST_F(KeyboardTest, TabWalksTheFocusOrderAndSelectsFields) {
    const std::vector<std::string> order = {"EdtRy", "EdtRx", "Button1", "EdtQ1", "EdtQ2", "EdtQ3",
                                            "EdtQ4", "Button2", "Button3", "EdtRz"};
    FillAll("12,5");
    ASSERT_EQ(FocusedName(), "EdtRz");
    for (const std::string& expected : order) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), expected);
        EXPECT_EQ(SelectedText(), expected.starts_with("Edt") ? "12,5" : "");
    }
    // Shift+Tab: the same ring backwards, from EdtRz.
    for (auto expected = order.rbegin() + 1; expected != order.rend(); ++expected) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(), *expected);
        EXPECT_EQ(SelectedText(), expected->starts_with("Edt") ? "12,5" : "");
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), "EdtRz");
}

// Only the keyboard selects on entry: a click puts the cursor in the text.
TEST_F(KeyboardTest, AClickIntoAFieldSelectsNothing) {
    FillAll("12,5");
    for (TEdit* field : {Form->EdtRy, Form->EdtQ3}) {
        SCOPED_TRACE(field->Name());
        QTest::mouseClick(field->LineEdit(), Qt::LeftButton);
        EXPECT_EQ(FocusedName(), field->Name());
        EXPECT_EQ(SelectedText(), "");
    }
}

// With the focus in a field, Enter and Escape convert nothing: the texts would
// change if either arrow button ran ("2 0 0 0" is rejected).
TEST_F(KeyboardTest, EnterAndEscapeInAFieldPressNothing) {
    TypeAngles({"30", "45", "60"});
    TypeQuaternion({"2", "0", "0", "0"});
    const std::string before = Describe();
    for (TEdit* field : {Form->EdtRz, Form->EdtRy, Form->EdtRx, Form->EdtQ1, Form->EdtQ2, Form->EdtQ3, Form->EdtQ4}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(field->Name() + " key " + std::to_string(key));
            field->Widget()->setFocus(Qt::TabFocusReason);
            const auto boxes = CloseBoxesDuring([&] { Press(key); }, [&] { return Describe(); });
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Describe(), before);
            EXPECT_EQ(FocusedName(), field->Name());
        }
    }
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedButton) {
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;  // the keypad's Enter comes with KeypadModifier
        bool Forward;
        const char* After;
    } rows[] = {
        {Qt::Key_Space, Qt::NoModifier, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {Qt::Key_Return, Qt::NoModifier, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {Qt::Key_Enter, Qt::NoModifier, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {Qt::Key_Enter, Qt::KeypadModifier, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {Qt::Key_Space, Qt::NoModifier, false, "[][][] [][][][] YYYY"},
        {Qt::Key_Return, Qt::NoModifier, false, "[][][] [][][][] YYYY"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Key) + (row.Forward ? " -->" : " <--"));
        FillAll("");
        TypeAngles({"30", "45", "60"});
        TypeQuaternion({"", "", "", ""});
        TButton* button = row.Forward ? Form->Button1 : Form->Button2;
        button->Widget()->setFocus(Qt::TabFocusReason);
        Press(row.Key, row.Modifiers);
        EXPECT_EQ(Describe(), row.After);
    }
}

}  // namespace
}  // namespace rotavix::internal::test
