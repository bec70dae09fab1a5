// The keyboard: the focus order under Tab and Shift+Tab, selecting a field's
// text on entry, which keys press a button and which press none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modal_boxes.h"
#include "window_fixture.h"

namespace rotavix::internal::test {
namespace {

class KeyboardTest : public WindowTest {
protected:
    std::string FocusedName() const {
        const TControl* control = Focused(*Form);
        return control != nullptr ? control->Name() : "(none)";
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
        Press(TKey::Tab);
        EXPECT_EQ(FocusedName(), expected);
        EXPECT_EQ(SelectedText(), expected.starts_with("Edt") ? "12,5" : "");
    }
    // Shift+Tab: the same ring backwards, from EdtRz.
    for (auto expected = order.rbegin() + 1; expected != order.rend(); ++expected) {
        Press(TKey::BackTab);
        EXPECT_EQ(FocusedName(), *expected);
        EXPECT_EQ(SelectedText(), expected->starts_with("Edt") ? "12,5" : "");
    }
    Press(TKey::BackTab);
    EXPECT_EQ(FocusedName(), "EdtRz");
}

// Only the keyboard selects on entry: a click puts the cursor in the text.
TEST_F(KeyboardTest, AClickIntoAFieldSelectsNothing) {
    FillAll("12,5");
    for (TEdit* field : {Form->EdtRy, Form->EdtQ3}) {
        SCOPED_TRACE(field->Name());
        Click(*field);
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
        for (TKey key : {TKey::Return, TKey::Enter, TKey::KeypadEnter, TKey::Escape}) {
            SCOPED_TRACE(field->Name() + " key " + KeyName(key));
            FocusByTab(*field);
            const auto boxes = CloseBoxesDuring([&] { Press(key); }, [&] { return Describe(); });
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Describe(), before);
            EXPECT_EQ(FocusedName(), field->Name());
        }
    }
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedButton) {
    const struct {
        TKey Key;
        bool Forward;
        const char* After;
    } rows[] = {
        {TKey::Space, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {TKey::Return, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {TKey::Enter, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {TKey::KeypadEnter, true, "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW"},
        {TKey::Space, false, "[][][] [][][][] YYYY"},
        {TKey::Return, false, "[][][] [][][][] YYYY"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(KeyName(row.Key) + (row.Forward ? " -->" : " <--"));
        FillAll("");
        TypeAngles({"30", "45", "60"});
        TypeQuaternion({"", "", "", ""});
        FocusByTab(row.Forward ? *Form->Button1 : *Form->Button2);
        Press(row.Key);
        EXPECT_EQ(Describe(), row.After);
    }
}

}  // namespace
}  // namespace rotavix::internal::test
