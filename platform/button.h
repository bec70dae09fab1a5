#pragma once
// TButton: a push button. A mouse click, Space or Enter on the focused button
// runs OnClick.

#include <string>
#include <string_view>

#include "platform/control.h"

namespace rotavix::internal {

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);

protected:
    std::string NativeText() const override;
    void SetNativeText(std::string_view text) override;
};

}  // namespace rotavix::internal
