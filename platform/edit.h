#pragma once
// TEdit: a single-line edit field with a single border. It takes any text,
// with no length limit; entering it by Tab or Shift+Tab selects its whole text;
// Enter and Escape in it press nothing. Color paints its background.

#include <string>
#include <string_view>

#include "platform/control.h"

namespace rotavix::internal {

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);

    std::string Text() const { return NativeText(); }
    void SetText(std::string_view text) { SetCaption(text); }

protected:
    std::string NativeText() const override;
    void SetNativeText(std::string_view text) override;
};

}  // namespace rotavix::internal
