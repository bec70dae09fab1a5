// The baseline for the window's start-up: the same controls, captions, font,
// style and places as the main form, made directly with Qt Widgets, with none
// of the form layer, resource reading, icon or application object. Placed for
// a 120 dpi screen (QT_FONT_DPI=120), where the main form uses its stored
// layout unscaled. Runs until it is killed or closed.
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

struct TPlace {
    const char* Caption;
    int Left, Top, Width, Height;
};

template <class TWidget>
void Add(QWidget* parent, const TPlace& place) {
    auto* widget = new TWidget(QString::fromUtf8(place.Caption), parent);
    widget->setGeometry(place.Left, place.Top, place.Width, place.Height);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("windows"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(13 * 72.0 / 120);  // 13 pixels at 120 dpi
    window.setFont(font);
    window.setGeometry(303, 173, 612, 352);

    Add<QLabel>(&window, {"Rotavix rotation converter", 40, 250, 171, 16});
    Add<QLabel>(&window, {"https://rotavix.example", 40, 225, 152, 16});
    auto* angles = new QGroupBox(QStringLiteral("Euler angles"), &window);
    angles->setGeometry(30, 30, 201, 171);
    auto* quaternion = new QGroupBox(QStringLiteral("Quaternions"), &window);
    quaternion->setGeometry(355, 30, 201, 171);
    for (const TPlace& place : {TPlace{"Rz(A)", 10, 25, 35, 16}, TPlace{"Ry(B)", 10, 60, 36, 16},
                                TPlace{"Rx(C)", 10, 95, 36, 16}})
        Add<QLabel>(angles, place);
    for (const int top : {20, 55, 90}) Add<QLineEdit>(angles, {"", 60, top, 121, 24});
    for (const TPlace& place : {TPlace{"Q1", 20, 30, 19, 16}, TPlace{"Q2", 20, 60, 19, 16},
                                TPlace{"Q3", 20, 90, 19, 16}, TPlace{"Q4", 20, 120, 19, 16}})
        Add<QLabel>(quaternion, place);
    for (const int top : {25, 55, 85, 115}) Add<QLineEdit>(quaternion, {"", 60, top, 121, 24});
    Add<QPushButton>(&window, {"-->", 250, 65, 75, 25});
    Add<QPushButton>(&window, {"<--", 250, 100, 75, 25});
    Add<QPushButton>(&window, {"Exit", 480, 215, 75, 25});

    window.show();
    return QApplication::exec();
}
