// Draws the program's three pictures: the settings window backdrop (OpenWindow.png),
// the control panel backdrop (haikei.bmp) and the projector tile (PJ.png).
// Usage: drawpictures <output folder>
//
// Every label is placed in the free space between the windows' controls, so the geometry
// below mirrors the control positions of the two windows.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <iterator>

namespace {

const char kRowLetters[3] = {'S', 'F', 'C'};

QFont jpFont(int px, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void text(QPainter &p, const QRectF &r, const QString &s, int px, const QColor &c,
          int flags = Qt::AlignCenter, bool bold = false)
{
    p.setFont(jpFont(px, bold));
    p.setPen(c);
    p.drawText(r, flags, s);
}

void box(QPainter &p, const QRectF &r, qreal radius, const QBrush &fill, const QColor &border = Qt::transparent)
{
    p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// ---------------------------------------------------------------- settings window, 766 x 591

namespace settings {

constexpr int kWidth = 766, kHeight = 591;
constexpr int kRowTop[3] = {111, 224, 338};
constexpr int kColumnStep = 91, kFirstLeft = 23, kFieldWidth = 86;

struct FieldTag { int dy; int height; const char *tag; const char *meaning; };
// One tag per control line of a slot column; the tags sit in the 20-point margin left of column 1.
const FieldTag kFieldTags[] = {
    {0, 20, "使用", "接続する"},
    {20, 22, "IP", "IPアドレス"},
    {47, 22, "名前", "プロジェクター名"},
    {74, 22, "PW", "PJLink パスワード"},
};

const char *const kRowHeadings[3] = {
    "コントロールパネル 上段　S1 〜 S8",
    "コントロールパネル 中段　F1 〜 F8",
    "コントロールパネル 下段　C1 〜 C8",
};

const QColor kInk(0x2b, 0x3a, 0x4d), kMuted(0x6b, 0x7a, 0x8c), kAccent(0x35, 0x5c, 0x8a);
const QColor kPanel(0xfb, 0xfc, 0xfe), kPanelLine(0xc8, 0xd2, 0xde), kBand(0xe1, 0xe9, 0xf3);

void tagChip(QPainter &p, const QRectF &r, const QString &s)
{
    box(p, r, 3, kAccent);
    text(p, r, s, 9, Qt::white, Qt::AlignCenter, true);
}

QImage draw()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, kHeight, QColor(0xf4, 0xf6, 0xf9), QColor(0xe0, 0xe6, 0xed)));

    // Title block, left of the reset button at 636,23.
    text(p, QRectF(23, 12, 420, 30), QStringLiteral("Vantrell 5.0 設定"), 22, kInk, Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(23, 42, 600, 16), QStringLiteral("PJLink プロジェクター 24台の接続設定"), 11, kMuted,
         Qt::AlignLeft | Qt::AlignVCenter);

    // Legend of the margin tags.
    qreal x = 23;
    for (const FieldTag &t : kFieldTags) {
        const QString tag = QString::fromUtf8(t.tag), meaning = QString::fromUtf8(t.meaning);
        tagChip(p, QRectF(x, 67, 24, 15), tag);
        p.setFont(jpFont(11));
        const qreal w = p.fontMetrics().horizontalAdvance(meaning);
        text(p, QRectF(x + 28, 64, w + 2, 20), meaning, 11, kInk, Qt::AlignLeft | Qt::AlignVCenter);
        x += 28 + w + 22;
    }

    // The slot grid: one panel, a heading band per row, tags in the left margin, slot codes beside the check boxes.
    box(p, QRectF(3.5, 91.5, kWidth - 7, 346), 6, kPanel, kPanelLine);
    for (int r = 0; r < 3; ++r) {
        const int top = kRowTop[r];
        const QRectF band(4, top - 15, kWidth - 8, 12);
        p.fillRect(band, kBand);
        tagChip(p, QRectF(5, top - 15, 16, 12), QString(QLatin1Char(kRowLetters[r])));
        text(p, QRectF(28, top - 16, 500, 14), QString::fromUtf8(kRowHeadings[r]), 10, kAccent,
             Qt::AlignLeft | Qt::AlignVCenter, true);
        for (const FieldTag &t : kFieldTags)
            text(p, QRectF(2, top + t.dy, 20, t.height), QString::fromUtf8(t.tag), 10, kMuted);
        for (int c = 0; c < 8; ++c) {
            const int left = kFirstLeft + kColumnStep * c;
            box(p, QRectF(left - 1.5, top - 0.5, kFieldWidth + 3, 97), 3, QColor(0xee, 0xf2, 0xf7));
            text(p, QRectF(left + 36, top, kFieldWidth - 38, 20), QStringLiteral("%1%2").arg(kRowLetters[r]).arg(c + 1),
                 13, kInk, Qt::AlignLeft | Qt::AlignVCenter, true);
        }
    }

    // Preset captions: two rows of five fields at 458 and 489; numbers above the upper row, below the lower row.
    box(p, QRectF(3.5, 440.5, kWidth - 7, 83), 6, kPanel, kPanelLine);
    for (int n = 1; n <= 10; ++n) {
        const int left = 23 + 138 * ((n - 1) % 5);
        const QRectF label = n <= 5 ? QRectF(left, 443, 130, 14) : QRectF(left, 511, 130, 12);
        text(p, label, QStringLiteral("プリセット %1").arg(n), 10, kMuted, Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, QRectF(707, 458, 54, 53), QStringLiteral("プリセット\nボタン名"), 10, kAccent, Qt::AlignCenter, true);

    // Bottom strip: a hint beside the two buttons at 485,541 and 626,541.
    text(p, QRectF(23, 541, 450, 30), QStringLiteral("「設定完了」でコントロールパネルを開きます"), 11, kMuted,
         Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

} // namespace settings

// ---------------------------------------------------------------- control panel, 1150 x 588

namespace panel {

constexpr int kWidth = 1150, kHeight = 588;
constexpr int kTileTop[3] = {60, 180, 300};
constexpr int kTileWidth = 130, kTileHeight = 66; // the tile picture below
const QPointF kOvalCentre(1140, 578);              // the 10 x 10 poll indicator at 1135,573

int tileLeft(int col0) { return 20 + 140 * col0; }

struct LampLegend { QColor fill; const char *meaning; };
const LampLegend kLamps[] = {
    {QColor(255, 255, 0), "シャッター 開"},
    {QColor(0, 0, 0), "シャッター 閉"},
    {QColor(255, 0, 0), "電源エラー"},
    {QColor(192, 192, 192), "状態なし"},
};

const QColor kPlate(0xcf, 0xd6, 0xdf), kCard(0x1f, 0x27, 0x33), kCardLine(0x34, 0x40, 0x51);
const QColor kRecess(0x10, 0x15, 0x1c), kText(0xe4, 0xe9, 0xf0), kDim(0x7d, 0x8a, 0x9b), kCode(0x8f, 0xb2, 0xda);

void lamp(QPainter &p, const QPointF &c, qreal r, const QColor &fill)
{
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
}

// One bay per slot: status plate above the tile, dark recess under the tile, name plate below.
void slotBay(QPainter &p, int row, int col0)
{
    const qreal x = tileLeft(col0), y = kTileTop[row];
    box(p, QRectF(x - 3.5, y - 23.5, kTileWidth + 7, 113), 5, kCard, kCardLine);
    box(p, QRectF(x, y - 20, kTileWidth, 20), 3, kPlate);
    box(p, QRectF(x, y, kTileWidth, kTileHeight), 2, kRecess);
    box(p, QRectF(x, y + 65, kTileWidth, 21), 3, kPlate);
    // The slot code stays visible left of the projector drawing; the word under it is covered when the slot is in use.
    text(p, QRectF(x, y + 8, 30, 44), QStringLiteral("%1%2").arg(kRowLetters[row]).arg(col0 + 1), 13, kCode,
         Qt::AlignCenter, true);
    text(p, QRectF(x + 30, y, kTileWidth - 30, kTileHeight), QStringLiteral("未使用"), 11, QColor(0x3a, 0x45, 0x54));
}

QImage draw()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, kHeight, QColor(0x1b, 0x22, 0x2c), QColor(0x0e, 0x12, 0x18)));

    // Header: title left, lamp colour legend right (the first status plates start at y 37).
    p.fillRect(QRectF(0, 0, kWidth, 32), vertical(0, 32, QColor(0x26, 0x30, 0x3d), QColor(0x1d, 0x25, 0x30)));
    p.fillRect(QRectF(0, 32, kWidth, 1), QColor(0x3a, 0x48, 0x5a));
    text(p, QRectF(20, 0, 200, 32), QStringLiteral("Vantrell 5.0"), 17, kText, Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(138, 0, 300, 32), QStringLiteral("PJLink 24台 コントロールパネル"), 11, kDim,
         Qt::AlignLeft | Qt::AlignVCenter);
    qreal x = kWidth - 20;
    for (int i = int(std::size(kLamps)) - 1; i >= 0; --i) {
        const QString s = QString::fromUtf8(kLamps[i].meaning);
        p.setFont(jpFont(11));
        const qreal w = p.fontMetrics().horizontalAdvance(s);
        x -= w;
        text(p, QRectF(x, 0, w + 2, 32), s, 11, kDim, Qt::AlignLeft | Qt::AlignVCenter);
        lamp(p, QPointF(x - 10, 16), 5.5, kLamps[i].fill);
        x -= 34;
    }

    // Rows of bays, each with its row letter in the 20-point margin on the left.
    for (int r = 0; r < 3; ++r) {
        const int y = kTileTop[r];
        box(p, QRectF(2.5, y - 23.5, 12, 113), 4, QColor(0x2f, 0x4a, 0x6b));
        text(p, QRectF(2, y - 24, 13, 113), QString(QLatin1Char(kRowLetters[r])), 12, Qt::white, Qt::AlignCenter, true);
        for (int c = 0; c < 8; ++c)
            slotBay(p, r, c);
    }

    // Button deck: seven columns of 150 from x 18, rows at 412 and 498; a notch for the poll indicator.
    QPainterPath deck;
    deck.addRoundedRect(QRectF(8.5, 398.5, kWidth - 17, 183), 6, 6);
    QPainterPath notch;
    notch.addEllipse(kOvalCentre, 10, 10);
    p.setPen(QPen(kCardLine, 1));
    p.setBrush(vertical(398, 582, QColor(0x24, 0x2d, 0x3a), QColor(0x1a, 0x21, 0x2b)));
    p.drawPath(deck.subtracted(notch));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x57, 0x69), 1.5));
    p.drawEllipse(kOvalCentre, 7, 7);
    text(p, QRectF(1090, 572, 38, 12), QStringLiteral("POLL"), 8, kDim, Qt::AlignRight | Qt::AlignVCenter);

    // Hint between the two preset rows (presets span x 340..1134; the rows end at 484 and start at 498).
    text(p, QRectF(340, 484, 794, 14), QStringLiteral("プリセット ： クリックで呼び出し　／　Shift ＋ クリックで現在のシャッター状態を記憶"),
         10, kDim);

    // Countdown display under the power-off count (71,495 206 x 82): light, so its black digits read well.
    // The caption names the number rather than a power state, as the count is hidden most of the time.
    box(p, QRectF(18, 492, 311, 85), 4, vertical(492, 577, QColor(0xc9, 0xd1, 0xc6), QColor(0xb4, 0xbe, 0xb0)),
        QColor(0x5d, 0x68, 0x5a));
    text(p, QRectF(25, 497, 80, 32), QStringLiteral("電源OFF後\nカウントダウン"), 10, QColor(0x3c, 0x46, 0x3a),
         Qt::AlignLeft | Qt::AlignTop, true);
    text(p, QRectF(279, 540, 48, 30), QStringLiteral("秒"), 14, QColor(0x3c, 0x46, 0x3a), Qt::AlignCenter, true);
    return img;
}

} // namespace panel

// ---------------------------------------------------------------- projector tile, 130 x 66

namespace tile {

// The lamp (33 x 33 at 48,13) becomes the lens, the input code (35 x 20 at 85,17..18) sits on a dark display,
// and the left 30 points stay clear so the slot code of the backdrop shows through.
const QPointF kLens(65, 29.5);
const QRectF kBody(30.5, 5.5, 97, 48), kDisplay(86.5, 14.5, 39, 27);

QImage draw()
{
    QImage img(panel::kTileWidth, panel::kTileHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow and feet.
    QRadialGradient shadow(QPointF(79, 58), 50);
    shadow.setColorAt(0, QColor(0, 0, 0, 150));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(28, 53, 102, 11));
    for (qreal fx : {38.0, 110.0})
        box(p, QRectF(fx, 51, 12, 7), 2, QColor(0x2a, 0x30, 0x38));

    // Body.
    box(p, kBody, 7, vertical(5, 54, QColor(0xe3, 0xe8, 0xee), QColor(0x93, 0x9d, 0xa9)), QColor(0x4f, 0x5a, 0x67));
    p.fillRect(QRectF(36, 7, 85, 1), QColor(255, 255, 255, 120));
    for (int i = 0; i < 4; ++i) // vents left of the lens
        box(p, QRectF(34.5 + 2.5 * i, 15, 1.4, 30), 0.7, QColor(0x5a, 0x64, 0x70));

    // Lens bezel around the lamp.
    QRadialGradient bezel(kLens, 21);
    bezel.setColorAt(0.75, QColor(0x20, 0x26, 0x2e));
    bezel.setColorAt(1, QColor(0x4a, 0x53, 0x5e));
    p.setPen(QPen(QColor(0xc9, 0xd0, 0xd8), 1.2));
    p.setBrush(bezel);
    p.drawEllipse(kLens, 20.5, 20.5);

    // Input display.
    box(p, kDisplay, 3, QColor(0x0d, 0x12, 0x18), QColor(0x3e, 0x48, 0x54));
    text(p, QRectF(86, 42, 40, 10), QStringLiteral("INPUT"), 7, QColor(0x3b, 0x44, 0x50), Qt::AlignCenter, true);
    return img;
}

} // namespace tile

struct Picture { const char *file; const char *format; QImage (*draw)(); };
const Picture kPictures[] = {
    {"OpenWindow.png", "PNG", settings::draw},
    {"haikei.bmp", "BMP", panel::draw},
    {"PJ.png", "PNG", tile::draw},
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts need a GUI application, not a screen
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "drawpictures: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const Picture &pic : kPictures) {
        const QString path = out.filePath(QString::fromLatin1(pic.file));
        if (!pic.draw().save(path, pic.format)) {
            std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
