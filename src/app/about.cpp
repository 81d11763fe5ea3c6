#include "app/about.h"

#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>

namespace mombaro {
namespace {

struct Line {
    const char* name;
    QRect box;
    const char* text;
    bool bold;
    bool value; // white, right-aligned so that it ends at x = 461
};

// Captions in silver on the left, the project's details in white on the right.
const Line kLines[] = {
    {"La_Profile", {312, 16, 105, 14}, "This is my profile...", true, false},
    {"La_Name1", {272, 48, 67, 14}, "My real name:", false, false},
    {"La_Place1", {272, 80, 54, 14}, "Birthplace:", false, false},
    {"La_Date1", {272, 112, 50, 14}, "Birth date:", false, false},
    {"La_Occupation1", {272, 144, 95, 14}, "Occupation:", false, false},
    {"La_Name2", {376, 48, 85, 14}, "Mombaro Sim.", true, true},
    {"La_Place2", {384, 80, 77, 14}, "A Debian PC", true, true},
    {"La_Date2", {386, 112, 75, 14}, "2026-12-15", true, true},
    {"La_Occupation2", {340, 144, 121, 14}, "LCD game simulator", true, true},
    {"La_Hobby2", {401, 176, 60, 14}, "Juggling", true, true},
};

QFont arial11(bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, bool bold, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(arial11(bold));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

QString pictureCaption()
{
    QFile file(QStringLiteral(":/assets/Im_Foto.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace

TAboutForm::TAboutForm()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About he author..."));
    setFixedSize(470, 239);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    move(0, 0);
}

bool TAboutForm::event(QEvent* event)
{
    // Polished just before it first shows: the box is rarely opened, and its
    // labels and photo would otherwise hold up the splash window at start-up.
    // Qt asks every new window to polish itself as soon as the event loop
    // runs; that request waits for the first show here.
    if (event->type() == QEvent::PolishRequest && !built_)
        return true;
    if (event->type() == QEvent::Polish && !built_) {
        built_ = true;
        build();
    }
    return QWidget::event(event);
}

void TAboutForm::build()
{
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Im_Foto"));
    picture->setGeometry(8, 8, 252, 200);
    picture->setPixmap(QPixmap(QStringLiteral(":/assets/Im_Foto.png")));
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Foto"));
    bevel->setGeometry(8, 8, 252, 200);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The two labels that size themselves to their text.
    QLabel* caption = makeLabel(this, "La_Foto", pictureCaption(), false, Qt::white);
    caption->move(40, 216);
    caption->adjustSize();
    caption->setFixedHeight(14);
    QLabel* hobby = makeLabel(this, "La_Hobby1", QStringLiteral("My hobby:"), false, QColor(192, 192, 192));
    hobby->move(272, 176);
    hobby->adjustSize();
    hobby->setFixedHeight(14);

    for (const Line& line : kLines) {
        QLabel* label = makeLabel(this, line.name, QString::fromUtf8(line.text), line.bold,
                                  line.value ? QColor(Qt::white) : QColor(192, 192, 192));
        label->setGeometry(line.box);
        label->setAlignment((line.value ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        // Our Arial-compatible font sets a caption a few pixels wider than the
        // box was drawn for; the box grows rather than cutting the text off.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        if (!line.value && textWidth > line.box.width())
            label->resize(textWidth, line.box.height());
    }
}

} // namespace mombaro
