// SPDX-License-Identifier: MIT
#include "window/about.h"

#include "platform/artwork.h"
#include "platform/program_info.h"
#include "window/design_fonts.h"
#include "window/twips_placement.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr float ClientWidth = 5235;
constexpr float ClientHeight = 2595;

// Labels show a carriage return as a line break.
QString shown(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

About::About(const ProgramInfo& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("DUROvoz"));
    setModal(true);
    const double dpi = logicalDpi(*this);
    const auto place = [dpi](QWidget* widget, const TwipsRect& r) {
        placeInTwips(*widget, r, dpi);
    };
    setFixedSize(twipsToPixels(ClientWidth, dpi), twipsToPixels(ClientHeight, dpi));

    // The design font of every text is bold MS Sans Serif.
    DesignFonts fonts;
    const auto designFont = [&fonts](qreal points) {
        return fonts.font(QStringLiteral("MS Sans Serif"), points);
    };
    const auto label = [&](QLabel* made, const char* name, const QString& text, qreal points,
                           Qt::Alignment alignment, const TwipsRect& rect) {
        made->setText(text);
        made->setObjectName(QLatin1String(name));
        made->setFont(designFont(points));
        made->setAlignment(alignment | Qt::AlignTop);
        made->setAttribute(Qt::WA_TranslucentBackground);
        place(made, rect);
    };
    label(Label1, "Label1", QStringLiteral("TAV - menu 1.2"), 18, Qt::AlignHCenter,
          {1080, 60, 4095, 435});

    Command1->setText(QStringLiteral("Ok"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(designFont(8.25));
    Command1->setDefault(true);
    place(Command1, {4020, 2100, 1095, 375});

    label(Label2, "Label2", QString(), 8.25, Qt::AlignLeft, {360, 960, 3135, 975});
    label(Label3, "Label3", QStringLiteral("Label3"), 8.25, Qt::AlignLeft, {360, 2040, 3375, 495});
    label(Label4, "Label4", QStringLiteral("Label4"), 8.25, Qt::AlignHCenter,
          {1080, 600, 3975, 255});

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("DURovoz icon"));
    place(Image1, {120, 120, 480, 480});
    // Drawn for the screen's pixel ratio, so that it stays sharp.
    Image1->setPixmap(
        Artwork::icon(QStringLiteral("durovoz")).pixmap(Image1->size(), devicePixelRatioF()));

    setTabOrder(Command1, Label1);

    connect(Command1, &QPushButton::clicked, this, &About::Command1_Click);
    Form_Load(program);
}

QString About::titleText(const ProgramInfo& program)
{
    return QStringLiteral("DURovoz %1.%2.%3")
        .arg(program.major)
        .arg(program.minor)
        .arg(program.revision);
}

QString About::makersText()
{
    // Makers, institution, address line, country: the project has no persons
    // or postal address to name, so it names itself, its licence and its home.
    return QStringLiteral("The DURovoz team\r"
                          "The DURovoz project\r"
                          "Free software, MIT licence\r"
                          "For Linux desktops");
}

QString About::contactText()
{
    return QStringLiteral("Questions and fixes:\r"
                          "the project's issue tracker");
}

void About::Form_Load(const ProgramInfo& program)
{
    Label1->setText(titleText(program));
    Label4->setText(QLatin1String(ReleaseDate));
    Label2->setText(shown(makersText()));
    Label3->setText(shown(contactText()));
    // Centred on the screen by the window's outer size; on a screen smaller
    // than the window it stands partly off screen.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + area.width() / 2 - outer.width() / 2,
             area.y() + area.height() / 2 - outer.height() / 2);
    }
}

void About::Command1_Click()
{
    // The window is destroyed by whoever opened it once exec() returns.
    accept();
}

void About::paintEvent(QPaintEvent*)
{
    // Rendered from the vector artwork for the screen's pixel ratio and the
    // exact client size, so that it stays sharp at any DPI.
    const qreal ratio = devicePixelRatioF();
    if (m_background.isNull() || m_background.size() != size() * ratio) {
        QImageReader reader(QStringLiteral(":/artwork/about_background.svg"));
        reader.setScaledSize(size() * ratio);
        m_background = QPixmap::fromImage(reader.read());
        m_background.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
