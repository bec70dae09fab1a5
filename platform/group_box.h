#pragma once
// TGroupBox: a frame with its caption on the frame line, holding controls.
// Tab never stops at it, only at the controls inside.

#include <string>
#include <string_view>

#include "platform/control.h"

namespace rotavix::internal {

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* owner);

protected:
    std::string NativeText() const override;
    void SetNativeText(std::string_view text) override;
};

}  // namespace rotavix::internal
