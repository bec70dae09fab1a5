// Reading a form resource: controls in order with their parents, fields and
// handlers bound by name, a clear error for each kind of mistake, and an
// exception from a handler stopped where the layer calls it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/published.h"
#include "tests/form_driver.h"
#include "tests/modal_boxes.h"

namespace rotavix::internal::test {
namespace {

// A form built from whatever resource a test passes in. The three pointers start null and are set
// by name while the constructor reads the resource, so a test can use them as soon as construction
// succeeds.
class TTestForm : public TForm {
public:
    explicit TTestForm(const TFormResource& resource);

    TGroupBox* Box = nullptr;
    TEdit* Field = nullptr;
    TButton* Go = nullptr;

    // The sender is recorded before the throw and the text set after it. A throwing click
    // therefore still adds to Senders but leaves the field's text alone, which lets a test see
    // where the handler stopped.
    void GoClick(TObject* sender) {
        Senders.push_back(sender);
        if (Throw) throw Exception("stopped here");
        Field->SetText("went");
    }

    std::vector<TObject*> Senders;
    bool Throw = false;
};

// These names must match the control names in the resource. An entry with no control of its name
// is an error, as is a control whose class does not fit the member's pointer type.
const TPublishedField<TTestForm> TestFields[] = {
    {"Box", &TTestForm::Box}, {"Field", &TTestForm::Field}, {"Go", &TTestForm::Go}};
const TPublishedMethod<TTestForm> TestMethods[] = {{"GoClick", &TTestForm::GoClick}};

// A mistake in the resource leaves this constructor as an Exception, so no half-bound form reaches
// a test.
TTestForm::TTestForm(const TFormResource& resource) : TForm(nullptr) {
    ReadResource(resource, TPublishedBinder<TTestForm>(*this, TestFields, TestMethods));
}

// The span only refers to the caller's rows, so the array must outlive the reading of the
// resource.
TFormResource TestResource(std::span<const TControlResource> controls) {
    return {"TTESTFORM", "Test", 10, 10, 300, 200, clBtnFace, {"MS Sans Serif", -13}, 120, 16, controls};
}

// The number before the handler name is the tab order, counted among siblings: Box 0 and Go 1 on
// the form, Field 0 inside Box.
constexpr TControlResource Box{"Box", "TGroupBox", "", 10, 10, 100, 100, "Box", 0, ""};
constexpr TControlResource Field{"Field", "TEdit", "Box", 5, 20, 50, 24, "typed", 0, ""};
constexpr TControlResource Go{"Go", "TButton", "", 120, 10, 75, 25, "Go", 1, "GoClick"};

TEST(FormReader, CreatesBindsAndParents) {
    const TControlResource controls[] = {Box, Field, Go};
    TTestForm form(TestResource(controls));
    ASSERT_EQ(form.Controls().size(), 3u);
    EXPECT_EQ(form.Controls()[0], form.Box);
    EXPECT_EQ(form.Controls()[1], form.Field);
    EXPECT_EQ(form.Controls()[2], form.Go);
    EXPECT_EQ(form.Field->Parent(), form.Box);
    EXPECT_TRUE(IsNativeChild(*form.Field, *form.Box));
    EXPECT_EQ(form.Go->Parent(), &form);
    EXPECT_EQ(form.Field->Text(), "typed");
    EXPECT_EQ(form.Go->Caption(), "Go");
    EXPECT_EQ(form.Caption(), "Test");

    ASSERT_TRUE(ShowActive(form));
    Click(*form.Go);
    EXPECT_EQ(form.Senders, std::vector<TObject*>{form.Go});
    EXPECT_EQ(form.Field->Text(), "went");
}

// Tab follows TabOrder among siblings, a group's fields at the group's place,
// whatever the creation order.
TEST(FormReader, TabOrderIsNotCreationOrder) {
    // Created as Box, Field, Go, Other but numbered Box 1, Go 0, Other 2. Field's own 0 counts
    // only inside Box, so it takes Box's place and the order is Go, Field, Other.
    const TControlResource controls[] = {{"Box", "TGroupBox", "", 10, 10, 100, 100, "Box", 1, ""}, Field,
                                         {"Go", "TButton", "", 120, 10, 75, 25, "Go", 0, "GoClick"},
                                         {"Other", "TButton", "", 120, 50, 75, 25, "Other", 2, ""}};
    TTestForm form(TestResource(controls));
    // Other has no published field, which is no error, so it has to be looked up by name.
    TControl* other = form.FindControl("Other");
    EXPECT_EQ(form.TabOrderList(), (std::vector<TControl*>{form.Go, form.Field, other}));
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(Focused(form), form.Go);
    // The third Tab wraps from the last control back to Go, and the fourth starts the ring again.
    for (const TControl* expected : std::vector<const TControl*>{form.Field, other, form.Go, form.Field}) {
        Press(TKey::Tab);
        EXPECT_EQ(Focused(form), expected) << expected->Name();
    }
}

TEST(FormReader, MistakesAreErrorsAtStartUp) {
    // Each table departs from the valid Box, Field, Go in one way only, so the message expected
    // can have no other cause.
    const TControlResource unknownClass[] = {Box, {"Field", "TMemo", "Box", 5, 20, 50, 24, "", 0, ""}, Go};
    const TControlResource unknownHandler[] = {Box, Field, {"Go", "TButton", "", 120, 10, 75, 25, "Go", 1, "StopClick"}};
    const TControlResource unknownParent[] = {Box, {"Field", "TEdit", "Panel", 5, 20, 50, 24, "", 0, ""}, Go};
    // The rows are all valid and only their order is wrong: a parent must come before its
    // children, otherwise it counts as unknown.
    const TControlResource parentLater[] = {Field, Box, Go};
    const TControlResource wrongClass[] = {Box, Field, {"Go", "TEdit", "", 120, 10, 75, 25, "", 1, ""}};
    const TControlResource missing[] = {Box, Go};
    const TControlResource twice[] = {Box, Field, Go, Go};
    const struct {
        std::span<const TControlResource> Controls;
        const char* Message;
    } rows[] = {
        {unknownClass, "Form resource TTESTFORM: control \"Field\" is of the unknown class \"TMemo\""},
        {unknownHandler, "Form resource TTESTFORM: control \"Go\" names the unknown handler \"StopClick\""},
        {unknownParent, "Form resource TTESTFORM: control \"Field\" names the unknown parent \"Panel\""},
        {parentLater, "Form resource TTESTFORM: control \"Field\" names the unknown parent \"Box\""},
        {wrongClass, "Form resource TTESTFORM: the field \"Go\" cannot hold a control of the class \"TEdit\""},
        {missing, "Form resource TTESTFORM: the field \"Field\" has no control"},
        {twice, "Form resource TTESTFORM: two controls are named \"Go\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Message);
        try {
            // Construction alone must throw; the next line runs only if the mistake was accepted.
            TTestForm form(TestResource(row.Controls));
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, row.Message);
        }
    }
}

// The exception ends the handler; the application object shows it and the
// event loop goes on.
TEST(FormReader, ExceptionInAHandlerIsShownAndStopsThere) {
    const TControlResource controls[] = {Box, Field, Go};
    TTestForm form(TestResource(controls));
    form.Throw = true;
    ASSERT_TRUE(ShowActive(form));
    // The second lambda supplies the field's text that is recorded with the box as Window.
    const auto boxes = CloseBoxesDuring([&] { Click(*form.Go); }, [&] { return form.Field->Text(); });
    ASSERT_EQ(boxes.size(), 1u);
    // The exception's text has no full stop; the box adds it.
    EXPECT_EQ(boxes[0].Text, "stopped here.");
    EXPECT_EQ(boxes[0].Window, "typed");
    EXPECT_EQ(form.Field->Text(), "typed");
    EXPECT_EQ(form.Senders.size(), 1u);

    // The same form is clicked again without the fault, to show that its binding and the event
    // handling survived the exception.
    form.Throw = false;
    Click(*form.Go);
    EXPECT_EQ(form.Field->Text(), "went");
}

}  // namespace
}  // namespace rotavix::internal::test
