/*
 * Builds the settings window and makes its fields the live settings store. For each slot there is
 * an enable box and address, name and password fields, plus ten preset captions and three buttons
 * on a fixed backdrop. create() constructs it, and the constructor installs it as SettingsStore
 * and fills the fields with factory defaults. Event_Open then loads the settings file over them,
 * and only a Ready result registers Event_Close as the save step at quit and shows the window. The
 * store's readers see the fields' current text, so edits take effect at once. The hand-over button
 * hides the window and calls the function given to setHandOver.
 */
#include "settings/OpenWindow.h"

#include "common/Dialogs.h"
#include "common/Documents.h"
#include "common/Fonts.h"
#include "common/LengthPrefixed.h"
#include "common/Resources.h"
#include "common/Shutdown.h"
#include "common/Version.h"
#include "files/SettingsFile.h"
#include "menubar/ControlMenu.h"
#include "settings/NetworkCheck.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QValidator>

namespace {

// Set by the constructor; the destructor clears it, and the store, only while they still point at
// this window.
OpenWindow *g_window = nullptr;
// While empty, the hand-over button only hides the window.
std::function<void()> g_handOver;

constexpr int WindowWidth = 766;
constexpr int WindowHeight = 591;

// Top of each row's group of four fields.
constexpr std::array<int, Slots::Rows> RowTop{111, 224, 338};
// A slot in column c sits at x = 23 + 91 * (c - 1), so column 3 starts at 205.
int slotLeft(int slot) { return 23 + 91 * (Slots::column(slot) - 1); }

// Address and password fields are visited in this order, not row by row.
const char *const AddressPasswordTabOrder[] = {
    "IPFieldS1", "IPFieldS2", "IPFieldS3", "IPFieldF1",
    "PJpasswordS1", "PJpasswordS2", "PJpasswordS3", "PJpasswordF1", "IPFieldF2", "IPFieldF3",
    "IPFieldS5", "IPFieldS4", "PJpasswordF2", "PJpasswordF3", "PJpasswordS5", "PJpasswordS4",
    "IPFieldF4", "PJpasswordF4", "IPFieldF5", "IPFieldF6", "PJpasswordF5", "PJpasswordF6",
    "IPFieldS6", "PJpasswordS6",
    "IPFieldS7", "PJpasswordS7", "IPFieldS8", "PJpasswordS8", "IPFieldF7", "PJpasswordF7",
    "PJpasswordF8", "IPFieldF8", "IPFieldC1", "PJpasswordC1", "IPFieldC2", "IPFieldC3",
    "PJpasswordC2", "PJpasswordC3", "IPFieldC4", "PJpasswordC4", "IPFieldC5", "PJpasswordC5",
    "PJpasswordC6", "IPFieldC6", "IPFieldC7", "PJpasswordC7", "PJpasswordC8", "IPFieldC8",
};

// A string item holds at most 255 UTF-8 bytes: refuse edits beyond that.
class Utf8LimitValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Counts encoded bytes, not characters, so non-ASCII text fills a field sooner. Invalid
        // makes the line edit refuse the edit that would cross the limit.
        return input.toUtf8().size() <= LengthPrefixed::MaxBytes ? Acceptable : Invalid;
    }
};

// The window's backdrop, which carries every heading and label of the window.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget *parent)
        : QWidget(parent)
        , m_picture(QStringLiteral(":/OpenWindow.png"))
    {
        setFixedSize(WindowWidth, WindowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The window colour shows through any transparent part of the picture, and alone if the
        // picture fails to load.
        p.fillRect(rect(), palette().window());
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

OpenWindow *OpenWindow::create(OpenResult *result)
{
    // Only one window may exist at a time, because the globals hold just one.
    Q_ASSERT(!g_window);
    auto *window = new OpenWindow;
    // Runs after construction, so the fields already exist and hold the factory defaults that a
    // missing or short file leaves in place.
    const OpenResult r = window->Event_Open();
    if (result)
        *result = r;
    if (r == OpenResult::Ready) {
        // Only a window opened for use saves at quit: after "LANポートが見つかりません" the
        // file stays as it was, however the program is stopped.
        Shutdown::addStep(Shutdown::Stage::SaveSettings, window,
                          [window] { return window->Event_Close(); });
        window->show();
        window->m_address[0]->setFocus();
    }
    // Returned whatever the result; with NoNetwork it is neither shown nor saved at quit.
    return window;
}

OpenWindow *OpenWindow::instance()
{
    return g_window;
}

void OpenWindow::setHandOver(std::function<void()> handOver)
{
    g_handOver = std::move(handOver);
}

OpenWindow::OpenWindow()
{
    loadResources();
    // The store's getters read the fields, which exist only once CreateControls below has run.
    g_window = this;
    SettingsStore::install(this);

    setObjectName(QStringLiteral("OpenWindow"));
    setWindowTitle(QString::fromUtf16(Version::Title));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMenuBar(ControlMenu::instance()->createMenuBar(this));
    setCentralWidget(new Backdrop(this));
    // Together with the backdrop's fixed size, this holds the whole window, menu bar included, at
    // one size that cannot be changed.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    CreateControls();
}

OpenWindow::~OpenWindow()
{
    if (g_window == this) {
        g_window = nullptr;
        if (SettingsStore::current() == this)
            SettingsStore::install(nullptr);
    }
}

void OpenWindow::CreateControls()
{
    QWidget *canvas = centralWidget();
    const QFont fieldFont = pixelFont(12);

    auto *separator = new QFrame(canvas);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(23, 524, 723, 5);

    auto *quit = new QPushButton(QStringLiteral("終　了"), canvas);
    quit->setObjectName(QStringLiteral("BevelButton2"));
    quit->setGeometry(485, 541, 120, 30);
    quit->setFont(fieldFont);
    quit->setFocusPolicy(Qt::NoFocus);
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, &OpenWindow::BevelButton2_Action);

    m_handOverButton = new QPushButton(QStringLiteral("設定完了"), canvas);
    m_handOverButton->setObjectName(QStringLiteral("PushButton1"));
    m_handOverButton->setGeometry(626, 541, 120, 30);
    QFont osaka = pixelFont(12);
    osaka.setFamilies({QStringLiteral("Osaka"), QStringLiteral("Noto Sans CJK JP")});
    m_handOverButton->setFont(osaka);
    m_handOverButton->setDefault(true);
    connect(m_handOverButton, &QPushButton::clicked, this, &OpenWindow::PushButton1_Action);

    // Each field gets its own validator, parented to the field so it is deleted with it.
    // QLineEdit::setText does not run the validator, so values loaded from the file are not
    // checked.
    auto makeField = [&](const QString &objectName, int x, int y, int w) {
        auto *field = new QLineEdit(canvas);
        field->setObjectName(objectName);
        field->setGeometry(x, y, w, 22);
        field->setFont(fieldFont);
        field->setAlignment(Qt::AlignCenter);
        field->setValidator(new Utf8LimitValidator(field));
        return field;
    };

    for (int i = 0; i < Slots::Count; ++i) {
        const QString code = Slots::code(i);
        const int x = slotLeft(i);
        const int top = RowTop[Slots::row(i)];

        m_enabled[i] = new QCheckBox(canvas);
        m_enabled[i]->setObjectName(QStringLiteral("CheckBox") + code);
        m_enabled[i]->setGeometry(x, top, 32, 20);

        // Address, name and password fields stack 27 pixels apart below the check box.
        m_address[i] = makeField(QStringLiteral("IPField") + code, x, top + 20, 86);
        m_name[i] = makeField(QStringLiteral("PJName") + code, x, top + 47, 86);
        m_password[i] = makeField(QStringLiteral("PJpassword") + code, x, top + 74, 86);
    }

    for (int n = 0; n < Slots::PresetCount; ++n) {
        // Two rows of five: index 7 goes to x = 23 + 138 * 2 = 299 in the lower row at y = 489.
        const int x = 23 + 138 * (n % 5);
        const int y = n < 5 ? 458 : 489;
        // Named Caption01 to Caption10, padded to two digits.
        m_caption[n] = makeField(QStringLiteral("Caption%1").arg(n + 1, 2, 10, QLatin1Char('0')),
                                 x, y, 130);
    }

    auto *reset = new QPushButton(QStringLiteral("設定の初期化"), canvas);
    reset->setObjectName(QStringLiteral("BevelButton1"));
    reset->setGeometry(636, 23, 101, 22);
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &OpenWindow::BevelButton1_Action);

    // Keyboard focus order: the hand-over button, the address and password fields in their
    // own order, then the check boxes, names and captions in slot and preset order.
    QList<QWidget *> chain{m_handOverButton};
    // Looked up by object name, so each entry must match a name built above from IPField or
    // PJpassword and a slot code.
    for (const char *name : AddressPasswordTabOrder)
        chain.append(canvas->findChild<QLineEdit *>(QString::fromLatin1(name)));
    for (QCheckBox *box : m_enabled)
        chain.append(box);
    for (QLineEdit *field : m_name)
        chain.append(field);
    for (QLineEdit *field : m_caption)
        chain.append(field);
    // Linking each widget to the next one sets the whole focus order.
    for (qsizetype k = 1; k < chain.size(); ++k)
        QWidget::setTabOrder(chain[k - 1], chain[k]);

    // These defaults are also the fallback that Event_Open passes to SettingsFile::decode through
    // values(), so they must be in place before it runs.
    setValues(SettingsData::factoryDefaults());
}

SettingsData OpenWindow::values() const
{
    // A copy of the fields' current contents; later edits do not change it.
    SettingsData d;
    for (int i = 0; i < Slots::Count; ++i) {
        d.address[i] = m_address[i]->text();
        d.password[i] = m_password[i]->text();
        d.name[i] = m_name[i]->text();
        d.enabled[i] = m_enabled[i]->isChecked();
    }
    for (int n = 0; n < Slots::PresetCount; ++n)
        d.caption[n] = m_caption[n]->text();
    return d;
}

void OpenWindow::setValues(const SettingsData &d)
{
    for (int i = 0; i < Slots::Count; ++i) {
        m_enabled[i]->setChecked(d.enabled[i]);
        m_address[i]->setText(d.address[i]);
        m_name[i]->setText(d.name[i]);
        m_password[i]->setText(d.password[i]);
    }
    for (int n = 0; n < Slots::PresetCount; ++n)
        m_caption[n]->setText(d.caption[n]);
}

QString OpenWindow::address(int slot) const { return m_address[slot]->text(); }
QString OpenWindow::password(int slot) const { return m_password[slot]->text(); }
QString OpenWindow::name(int slot) const { return m_name[slot]->text(); }
bool OpenWindow::enabled(int slot) const { return m_enabled[slot]->isChecked(); }
QString OpenWindow::caption(int preset) const { return m_caption[preset]->text(); }

QString OpenWindow::GetPrefFile()
{
    return SettingsFile::path();
}

OpenWindow::OpenResult OpenWindow::Event_Open()
{
    // A missing file, an unopenable file and a short file all return Ready without checking the
    // network; only a complete file leads on to the interface check.
    QFile file(GetPrefFile());
    if (!file.exists())
        return OpenResult::Ready;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Settings file %s cannot be opened: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
        return OpenResult::Ready;
    }
    // A complete file is at most 21,016 bytes; anything after its last item is ignored.
    const SettingsFile::Decoded decoded = SettingsFile::decode(file.read(32 * 1024), values());
    file.close();
    // Items decoded from the file replace the defaults, and items past its end keep them.
    setValues(decoded.data);
    if (!decoded.complete()) {
        qWarning("Settings file %s ends after item %d of %d; the rest keep their defaults",
                 qPrintable(GetPrefFile()), decoded.itemsRead, SettingsFile::ItemCount);
        return OpenResult::Ready;
    }
    if (NetworkCheck::interfaceCount() <= 0) {
        Dialogs::message(this, QStringLiteral("LANポートが見つかりません"));
        return OpenResult::NoNetwork;
    }
    return OpenResult::Ready;
}

bool OpenWindow::Event_Close()
{
    QString error;
    // This result becomes the Shutdown step's result; on failure the error is reported with the
    // file's path before false is returned.
    if (SettingsFile::save(values(), &error))
        return true;
    Documents::reportNotSaved(GetPrefFile(), error);
    return false;
}

void OpenWindow::PushButton1_Action()
{
    // The window is only hidden: it stays alive and keeps serving as the settings store.
    hide();
    if (g_handOver)
        g_handOver();
}

void OpenWindow::BevelButton2_Action()
{
    Shutdown::run(0);
}

void OpenWindow::BevelButton1_Action()
{
    // Only the fields change; the file is rewritten at quit by Event_Close.
    setValues(SettingsData::factoryDefaults());
}

void OpenWindow::keyPressEvent(QKeyEvent *event)
{
    // Return in any field hands over, as the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits clicked, so the same PushButton1_Action runs as for a mouse press.
        m_handOverButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void OpenWindow::closeEvent(QCloseEvent *event)
{
    // Without a global menu bar there is nothing left to go on with: closing quits (and saves).
    event->accept();
    // The same call the quit button makes.
    Shutdown::run(0);
}
