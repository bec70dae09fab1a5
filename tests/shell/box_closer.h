#pragma once
// Closes every message box that opens while it lives, as a user pressing OK
// would, and records what each one showed.

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace rotavix {

struct TBoxSeen {
    std::string Caption;
    std::string Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    Qt::WindowModality Modality = Qt::NonModal;
    QWidget* Parent = nullptr;
    bool Active = false;  // the active window while it was open
};

class TBoxCloser {
public:
    explicit TBoxCloser(std::vector<TBoxSeen>& seen);
    ~TBoxCloser();
    TBoxCloser(const TBoxCloser&) = delete;
    TBoxCloser& operator=(const TBoxCloser&) = delete;

private:
    void Poll();

    std::vector<TBoxSeen>& Seen;
    QTimer Timer;
    int WaitedForActive = 0;
};

}  // namespace rotavix
