/*
 * A framed row with an image preview, the file name elided to fit, a remove button and a browse
 * button. setPath is the one place that changes m_path, and refresh redraws preview, name and
 * buttons from it. elideName cuts m_fullName again on every resize. When m_chooser is set it
 * replaces FileChooser::openFile in pick.
 */
#include "presentation/screens/setup/image_picker.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/file_chooser.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace tav {

namespace {

constexpr int kPreview = 48;

// Cuts after the last "/" or "\", so both separators work: "C:\img\logo.png" gives "logo.png".
// With neither separator the index is -1 and the whole path is returned.
QString fileNameOf(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

}  // namespace

ImagePicker::ImagePicker(QWidget* parent) : QFrame(parent) {
    setStyleSheet(QStringLiteral("tav--ImagePicker { border: 1px solid %1; border-radius: 8px; background: %2; }")
                      .arg(theme::css(theme::border), theme::css(theme::surface)));
    m_preview = new QLabel(this);
    m_preview->setFixedSize(kPreview, kPreview);
    m_preview->setAlignment(Qt::AlignCenter);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("fileName"));
    m_name->setMinimumWidth(80);
    // An ignored horizontal policy lets the label shrink below its text width. elideName then fits
    // the text to whatever width the label gets.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeImage"));
    m_remove->setIcon(theme::icon(u"trash", theme::muted, 18));
    m_remove->setIconSize(QSize(18, 18));
    m_remove->setToolTip(QStringLiteral("Retirer"));
    m_remove->setAutoRaise(true);
    m_browse = new QPushButton(this);
    m_browse->setObjectName(QStringLiteral("browseImage"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(m_preview);
    row->addWidget(m_name, 1);
    row->addWidget(m_remove);
    row->addWidget(m_browse);

    connect(m_remove, &QToolButton::clicked, this, [this] { setPath({}); });
    connect(m_browse, &QPushButton::clicked, this, &ImagePicker::pick);
    refresh();
}

void ImagePicker::setPath(const QString& path) {
    // The same path again redraws nothing and emits nothing. For example, "Retirer" on an already
    // empty picker stays silent.
    if (path == m_path) return;
    m_path = path;
    refresh();
    emit pathChanged(m_path);
}

void ImagePicker::setEmptyText(const QString& text) {
    m_emptyText = text;
    refresh();
}

void ImagePicker::pick() {
    // The chooser may run its own event loop, during which the picker could be deleted. A null
    // pointer afterwards stops here, and an empty answer (a cancel) keeps the current path.
    QPointer<ImagePicker> self(this);
    const QString chosen = m_chooser ? m_chooser(this) : FileChooser::openFile(this, QString(), imageFilter());
    if (!self || chosen.isEmpty()) return;
    setPath(chosen);
}

void ImagePicker::refresh() {
    const bool chosen = !m_path.isEmpty();
    m_remove->setVisible(chosen);
    m_browse->setText(chosen ? QStringLiteral("Changer") : QStringLiteral("Parcourir"));
    if (!chosen) {
        m_preview->setPixmap(theme::iconPixmap(u"picture", theme::hint, 24, devicePixelRatioF()));
        m_preview->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px;").arg(theme::css(theme::pageBackground)));
        m_fullName = m_emptyText;
        elideName();
        m_name->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::hint)));
        m_name->setToolTip({});
        return;
    }
    // Auto-transform applies the image's stored orientation, so photos preview upright.
    QImageReader reader(m_path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    m_preview->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;").arg(theme::css(theme::pageBackground)));
    // An unreadable file is still kept as the path. It shows the broken-picture icon, while the
    // name and tooltip still appear.
    m_preview->setPixmap(image.isNull() ? theme::iconPixmap(u"broken-picture", theme::muted, 24, devicePixelRatioF())
                                        : QPixmap::fromImage(image.scaled(kPreview, kPreview, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation)));
    m_fullName = fileNameOf(m_path);
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::ink)));
    m_name->setToolTip(m_path);
    elideName();
}

void ImagePicker::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    elideName();
}

void ImagePicker::elideName() {
    // At least 40 pixels are used, so the label gets a readable elided text even before layout has
    // given it a width.
    m_name->setText(m_name->fontMetrics().elidedText(m_fullName, Qt::ElideRight, std::max(40, m_name->width())));
}

}  // namespace tav

#include "moc_image_picker.cpp"
