#pragma once
// TEdit: a single-line edit field with a single border. It takes any text,
// with no length limit; entering it by Tab or Shift+Tab selects its whole text;
// Enter and Escape in it press nothing. Color paints its background.

#include <string>
#include <string_view>

#include "platform/control.h"

class QLineEdit;

namespace rotavix::internal {

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);

    std::string Text() const { return WidgetText(); }
    void SetText(std::string_view text) { SetCaption(text); }

    QLineEdit* LineEdit() const;

protected:
    std::string WidgetText() const override;
    void SetWidgetText(const QString& text) override;
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
};

}  // namespace rotavix::internal