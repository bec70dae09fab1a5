#pragma once
// TGroupBox: a frame with its caption on the frame line, holding controls.
// Tab never stops at it, only at the controls inside.

#include <string>

#include "platform/control.h"

class QGroupBox;

namespace rotavix::internal {

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* owner);

    QGroupBox* GroupBox() const;

protected:
    std::string WidgetText() const override;
    void SetWidgetText(const QString& text) override;
};

}  // namespace rotavix::internal