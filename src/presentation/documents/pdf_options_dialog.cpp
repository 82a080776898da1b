/*
 * Builds the modal dialog asking what to do with a built PDF: a title, three clickable tiles for
 * preview, save and print, then a Cancel button. Each tile is a QPushButton made by option, whose
 * click stores its PdfAction in m_choice and accepts the dialog, so choice() holds a value only
 * after a tile was clicked; Cancel rejects and leaves it empty.
 */
#include "presentation/documents/pdf_options_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

namespace {

// The tiles' icons, large and in the theme's blue.
QIcon tileIcon(QStringView name) {
    // The icon is asked for at 48 px in the theme's blue; option shows it as a 24 by 24 pixmap.
    return theme::icon(name, QColor(0x00, 0x69, 0xC7), 48);
}

}  // namespace

PdfOptionsDialog::PdfOptionsDialog(const QString& title, const QString& subFolder, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pdfOptionsDialog"));
    setWindowTitle(title);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pdfOptionsTitle"));
    heading->setWordWrap(true);
    theme::setTextStyle(heading, theme::TextStyle::Title);
    layout->addWidget(heading);

    // Tiles go in the order preview, save, print, each with its own object name.
    layout->addWidget(option(QStringLiteral("pdfOptionPreview"), tileIcon(u"eye"), QStringLiteral("Ouvrir le document"),
                             QStringLiteral("Enregistre le PDF et l'affiche"), PdfAction::preview));
    // The save tile explains where the file goes: subFolder joined to the fixed folder path, with
    // native separators, so "Factures" shows as Documents\Le Tavelune\Factures on Windows.
    layout->addWidget(
        option(QStringLiteral("pdfOptionSave"), tileIcon(u"folder"), QStringLiteral("Enregistrer seulement"),
               QDir::toNativeSeparators(QStringLiteral("Dans Documents/Le Tavelune/") + subFolder), PdfAction::save));
    layout->addWidget(option(QStringLiteral("pdfOptionPrint"), tileIcon(u"printer-outline"), QStringLiteral("Imprimer"),
                             QStringLiteral("Ouvre la boîte d'impression"), PdfAction::print));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("pdfOptionsCancel"));
    // Cancel only rejects, so m_choice stays empty.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

QWidget* PdfOptionsDialog::option(const QString& objectName, const QIcon& icon, const QString& title,
                                  const QString& explanation, PdfAction action) {
    // A bordered tile: icon, title over a small grey explanation, chevron.
    auto* tile = new QPushButton(this);
    tile->setObjectName(objectName);
    // Not auto-default, so a tile is not made the dialog's default button by gaining focus.
    tile->setAutoDefault(false);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; border: 1px solid #DDE3EC; "
        "border-radius: 8px; padding: 10px; background: palette(base); }"
        "QPushButton:hover { border-color: #0069C7; }"
        // The highlighted tile is the one Enter or Space chooses: it shows it.
        "QPushButton[focusRing=\"true\"]:focus { border: 2px solid #0069C7; padding: 9px; outline: none; }"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 12, 8);
    auto* iconLabel = new QLabel(tile);
    iconLabel->setPixmap(icon.pixmap(24, 24));
    row->addWidget(iconLabel);
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, tile);
    theme::setTextStyle(titleLabel, theme::TextStyle::Emphasis);
    auto* explanationLabel = new QLabel(explanation, tile);
    theme::setTextStyle(explanationLabel, theme::TextStyle::Fine);
    theme::setTextColour(explanationLabel, theme::muted);
    texts->addWidget(titleLabel);
    texts->addWidget(explanationLabel);
    row->addLayout(texts, 1);
    row->addWidget(new QLabel(QStringLiteral("›"), tile));
    // The labels ignore the mouse so clicks and hovers reach the tile under them; otherwise a
    // click on the text would not press it.
    for (QLabel* label : tile->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tile's minimum height follows its row's preferred height, including the row's 8 px top
    // and bottom margins.
    tile->setMinimumHeight(row->sizeHint().height());
    // action is captured by value, so each tile records its own choice before accepting.
    connect(tile, &QPushButton::clicked, this, [this, action] {
        m_choice = action;
        accept();
    });
    return tile;
}

}  // namespace tav

#include "moc_pdf_options_dialog.cpp"
