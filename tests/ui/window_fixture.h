#pragma once
// A fresh main window, shown and active, and the user's ways of using it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/form_driver.h"
#include "ui/form1.h"

namespace rotavix::internal::test {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        Form = std::make_unique<TForm1>(nullptr);
        ASSERT_TRUE(ShowActive(*Form));
    }

    void TypeAngles(const std::vector<std::string>& texts) const {
        TEdit* const fields[] = {Form->EdtRz, Form->EdtRy, Form->EdtRx};
        for (std::size_t i = 0; i < 3; ++i) Type(*fields[i], texts[i]);
    }

    void TypeQuaternion(const std::vector<std::string>& texts) const {
        TEdit* const fields[] = {Form->EdtQ1, Form->EdtQ2, Form->EdtQ3, Form->EdtQ4};
        for (std::size_t i = 0; i < 4; ++i) Type(*fields[i], texts[i]);
    }

    std::vector<std::string> Angles() const { return {Form->EdtRz->Text(), Form->EdtRy->Text(), Form->EdtRx->Text()}; }

    std::vector<std::string> Quaternion() const {
        return {Form->EdtQ1->Text(), Form->EdtQ2->Text(), Form->EdtQ3->Text(), Form->EdtQ4->Text()};
    }

    // "W" for clWindow, "Y" for clYellow, per quaternion field, and whether the
    // painted background agrees with the stored colour.
    std::string QuaternionColors() const {
        std::string colors;
        for (const TEdit* field : {Form->EdtQ1, Form->EdtQ2, Form->EdtQ3, Form->EdtQ4}) {
            colors += field->Color() == clWindow ? 'W' : field->Color() == clYellow ? 'Y' : '?';
            if (!PaintsItsColor(*field)) colors += '!';
        }
        return colors;
    }

    // Everything a conversion may change, in one line.
    std::string Describe() const {
        std::string line;
        for (const std::string& text : Angles()) line += "[" + text + "]";
        line += " ";
        for (const std::string& text : Quaternion()) line += "[" + text + "]";
        return line + " " + QuaternionColors();
    }

    std::unique_ptr<TForm1> Form;
};

}  // namespace rotavix::internal::test
