#pragma once
// TButton: a push button. A mouse click, Space or Enter on the focused button
// runs OnClick.

#include <string>

#include "platform/control.h"

class QPushButton;

namespace rotavix::internal {

class TButton : public TControl {
public:
    explicit TButton(TComponent* owner);

    QPushButton* PushButton() const;

protected:
    std::string WidgetText() const override;
    void SetWidgetText(const QString& text) override;
};

}  // namespace rotavix::internal