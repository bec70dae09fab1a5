#pragma once
// TLabel: static text that never takes the focus. With AutoSize (always on)
// its width and height follow its caption in the form's font.

#include <string>
#include <string_view>

#include "platform/control.h"

namespace rotavix::internal {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    void Loaded() override;

protected:
    std::string NativeText() const override;
    void SetNativeText(std::string_view text) override;

private:
    void AdjustSize();
    bool IsLoaded = false;
};

}  // namespace rotavix::internal
