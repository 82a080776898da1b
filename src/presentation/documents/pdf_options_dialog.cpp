#include "presentation/documents/pdf_options_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tav {

namespace {

// Small line icons drawn here, so that the tiles look the same on every system.
enum class Glyph { eye, folder, printer };

QIcon drawn(Glyph glyph) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x69, 0xC7), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
        case Glyph::eye: {
            QPainterPath lid;
            lid.moveTo(5, 24);
            lid.quadTo(24, 4, 43, 24);
            lid.quadTo(24, 44, 5, 24);
            p.drawPath(lid);
            p.drawEllipse(QPointF(24, 24), 6, 6);
            break;
        }
        case Glyph::folder: {
            QPainterPath folder;
            folder.moveTo(6, 13);
            folder.lineTo(19, 13);
            folder.lineTo(23, 17);
            folder.lineTo(42, 17);
            folder.lineTo(42, 38);
            folder.lineTo(6, 38);
            folder.closeSubpath();
            p.drawPath(folder);
            break;
        }
        case Glyph::printer:
            p.drawRect(QRectF(14, 6, 20, 11));
            p.drawRoundedRect(QRectF(6, 17, 36, 17), 3, 3);
            p.drawRect(QRectF(14, 28, 20, 13));
            break;
    }
    return QIcon(pixmap);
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
    QFont bold = heading->font();
    bold.setBold(true);
    // The application's font may be set in pixels (its point size then reads -1): enlarge
    // whichever of the two is set.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(qRound(bold.pixelSize() * 1.15));
    else
        bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    layout->addWidget(heading);

    layout->addWidget(option(QStringLiteral("pdfOptionPreview"), drawn(Glyph::eye),
                             QStringLiteral("Ouvrir le document"), QStringLiteral("Enregistre le PDF et l'affiche"),
                             PdfAction::preview));
    layout->addWidget(option(QStringLiteral("pdfOptionSave"), drawn(Glyph::folder),
                             QStringLiteral("Enregistrer seulement"),
                             QStringLiteral("Dans Documents\\Le Tavelune\\") + subFolder, PdfAction::save));
    layout->addWidget(option(QStringLiteral("pdfOptionPrint"), drawn(Glyph::printer), QStringLiteral("Imprimer"),
                             QStringLiteral("Ouvre la boîte d'impression"), PdfAction::print));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("pdfOptionsCancel"));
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
    tile->setAutoDefault(false);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: 1px solid #DDE3EC; "
                       "border-radius: 8px; padding: 10px; background: palette(base); }"
                       "QPushButton:hover { border-color: #0069C7; }"
                       // The highlighted tile is the one Enter or Space chooses: it shows it.
                       "QPushButton:focus { border: 2px solid #0069C7; padding: 9px; outline: none; }"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 12, 8);
    auto* iconLabel = new QLabel(tile);
    iconLabel->setPixmap(icon.pixmap(24, 24));
    row->addWidget(iconLabel);
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, tile);
    QFont f = titleLabel->font();
    f.setBold(true);
    titleLabel->setFont(f);
    auto* explanationLabel = new QLabel(explanation, tile);
    explanationLabel->setStyleSheet(QStringLiteral("color: #5A6982; font-size: 11px;"));
    texts->addWidget(titleLabel);
    texts->addWidget(explanationLabel);
    row->addLayout(texts, 1);
    row->addWidget(new QLabel(QStringLiteral("›"), tile));
    for (QLabel* label : tile->findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->setMinimumHeight(row->sizeHint().height());
    connect(tile, &QPushButton::clicked, this, [this, action] {
        m_choice = action;
        accept();
    });
    return tile;
}

}  // namespace tav

#include "moc_pdf_options_dialog.cpp"
