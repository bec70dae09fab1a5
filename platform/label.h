#pragma once
// TLabel: static text that never takes the focus. With AutoSize (always on)
// its width and height follow its caption in the form's font.

#include <string>

#include "platform/control.h"

class QLabel;

namespace rotavix::internal {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    QLabel* Label() const;
    void Loaded() override;

protected:
    std::string WidgetText() const override;
    void SetWidgetText(const QString& text) override;

private:
    void AdjustSize();
    bool IsLoaded = false;
};

}  // namespace rotavix::internal