/*
 * Asks for the size and background of a new document. A preset only fills the two number fields;
 * the answer is read from the fields, so the user may pick a preset and then type other numbers.
 * Pressing the create button freezes that answer in m_result, and askNewDocument() hands it on, or
 * gives nothing when the dialog is dismissed. A preset's position in documentFormats() is also its
 * button id and its index in m_formatButtons, which is what ties the radio buttons to
 * chooseFormat().
 */
#include "ui/editor/dialogs/new_document_dialog.h"

#include "settings/localized.h"
#include "ui/editor/dialogs/decimal_text.h"
#include "ui/editor/dialogs/document_limits.h"
#include "ui/editor/dialogs/number_field.h"
#include "ui/widgets/color_button.h"
#include "ui/widgets/muted_label.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumetra {

// Builds the list anew on each call, so the labels follow the language in force at that moment.
// The first entry is the one the dialog starts with, and its 1080 by 1350 is repeated as the
// fields' initial text and as the fallback in answer(); moving another preset to the front means
// changing those too.
std::vector<DocumentFormat> documentFormats()
{
    auto l = [](const char *fr, const char *en) { return localized(QString::fromUtf8(fr), QString::fromUtf8(en)); };
    return {
        {l("Publication Instagram (4:5)", "Instagram post (4:5)"), {1080, 1350}},
        {l("Carré (1:1)", "Square (1:1)"), {1080, 1080}},
        {QStringLiteral("Story, Reel, TikTok (9:16)"), {1080, 1920}},
        {l("Miniature YouTube (16:9)", "YouTube thumbnail (16:9)"), {1280, 720}},
        {l("Bannière Facebook", "Facebook banner"), {1640, 924}},
        {l("Affiche A4 (300 dpi)", "A4 poster (300 dpi)"), {2480, 3508}},
    };
}

namespace {

// A compact radio row: the format's name and, below it, its size in muted type.
QWidget *formatRow(const DocumentFormat &format, QRadioButton *radio, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    // Adding the button to this layout makes the row its parent, in place of the dialog it was
    // created with.
    layout->addWidget(radio, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(format.label, row);
    auto *subtitle =
        mutedLabel(QStringLiteral("%1 × %2").arg(format.size.width()).arg(format.size.height()), 12, row);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    row->setCursor(Qt::PointingHandCursor);
    return row;
}

// A click anywhere on a row chooses its format (the labels pass their clicks to the row).
class RowClicks : public QObject {
public:
    RowClicks(QRadioButton *radio, QObject *parent) : QObject(parent), m_radio(radio) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Uses click() rather than setChecked(), because only a click makes the button group emit
        // idClicked and so reach chooseFormat().
        if (event->type() == QEvent::MouseButtonRelease)
            m_radio->click();
        // The event is observed, not consumed, so the row still handles it as usual.
        return false;
    }

private:
    QRadioButton *m_radio;
};

} // namespace

NewDocumentDialog::NewDocumentDialog(QWidget *parent)
    : CardDialog(localized(QStringLiteral("Nouveau document"), QStringLiteral("New document")), 380, parent)
{
    const std::vector<DocumentFormat> formats = documentFormats();
    m_format = formats.front().label;
    // The group is needed for exclusivity: each radio button ends up in a row widget of its own,
    // and Qt's automatic exclusion works only between buttons with the same parent.
    auto *group = new QButtonGroup(this);
    auto *list = new QVBoxLayout;
    list->setSpacing(0);
    for (int i = 0; i < int(formats.size()); ++i) {
        auto *radio = new QRadioButton(this);
        group->addButton(radio, i);
        QWidget *row = formatRow(formats[i], radio, this);
        // The filter belongs to its row and is deleted with it.
        row->installEventFilter(new RowClicks(radio, row));
        list->addWidget(row);
        m_formatButtons.push_back(radio);
    }
    // Checking from code emits no idClicked, so chooseFormat() does not run here; m_format and the
    // field texts are set separately to match the first preset.
    m_formatButtons.front()->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &NewDocumentDialog::chooseFormat);
    content()->addLayout(list);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    m_width = new NumberField(localized(QStringLiteral("Largeur"), QStringLiteral("Width")), QStringLiteral("1080"),
                              QString(), this);
    m_height = new NumberField(localized(QStringLiteral("Hauteur"), QStringLiteral("Height")),
                               QStringLiteral("1350"), QString(), this);
    fields->addWidget(m_width);
    fields->addWidget(m_height);
    content()->addLayout(fields);
    content()->addSpacing(4); // with the layout spacing: 12 above the background row

    auto *backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(new QLabel(localized(QStringLiteral("Fond"), QStringLiteral("Background")), this));
    backgroundRow->addStretch(1);
    m_backgroundButton = new ColorButton(m_background, [this](OptColor c) { setBackground(c); }, true,
                                         QSize(34, 24), this);
    backgroundRow->addWidget(m_backgroundButton);
    content()->addLayout(backgroundRow);

    addCancelAction();
    m_create = addAction(localized(QStringLiteral("Créer"), QStringLiteral("Create")), true, true);
    // The answer is stored before accept(), so chosen() is already filled when run() returns to
    // the caller.
    connect(m_create, &QPushButton::clicked, this, [this] {
        m_result = answer();
        accept();
    });
}

// Serves both clicks and direct calls. After a click the button is already checked and
// setChecked() changes nothing; after a direct call it brings the radio buttons into line. An
// index outside the list leaves everything as it was.
void NewDocumentDialog::chooseFormat(int index)
{
    const std::vector<DocumentFormat> formats = documentFormats();
    if (index < 0 || index >= int(formats.size()))
        return;
    m_format = formats[index].label;
    m_formatButtons[index]->setChecked(true);
    m_width->edit()->setText(QString::number(formats[index].size.width()));
    m_height->edit()->setText(QString::number(formats[index].size.height()));
}

// The colour button reports a choice here and is then told what to show, so the stored colour and
// the button agree whether the call comes from the user or from code.
void NewDocumentDialog::setBackground(OptColor background)
{
    m_background = background;
    m_backgroundButton->setColor(background);
}

// The fallback applies first and the limits after it: "abc" as the width gives 1080, while "5"
// gives 16 and "20000" gives 12000. The fields themselves keep what was typed.
NewDocumentResult NewDocumentDialog::answer() const
{
    const double width = parseDecimal(m_width->text()).value_or(1080);
    const double height = parseDecimal(m_height->text()).value_or(1350);
    return {QSizeF(clampDocumentSide(width), clampDocumentSide(height)), m_background};
}

std::optional<NewDocumentResult> askNewDocument(QWidget *parent)
{
    NewDocumentDialog dialog(parent);
    if (!dialog.run())
        return std::nullopt;
    return dialog.chosen();
}

} // namespace lumetra
