#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tav {

class ElidedLabel;

// A white card with a title line (an optional item at its right end: a legend, a count, a percentage)
// and its content below: the dashboard's cards ("Six derniers mois", "Dernières inscriptions"), the
// accounting breakdown ("Répartition des dépenses").
//
//   auto* card = new TitledCard(QStringLiteral("Absences du jour"), this);
//   card->setTrailing(countLabel);
//   card->content()->addWidget(chips);
//
// A title too long for the card is cut with "…" and shows whole as a tooltip. Without a title (and without
// a trailing item) the card is only its content.
// Children: "titledCardTitle". objectName "titledCard" unless named.
class TitledCard : public QWidget {
    Q_OBJECT
public:
    explicit TitledCard(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // The item at the right end of the title line (the card owns it); null removes it.
    void setTrailing(QWidget* widget);
    QWidget* trailing() const { return m_trailing; }
    QVBoxLayout* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElidedLabel* m_title;
    QHBoxLayout* m_header;
    QWidget* m_trailing = nullptr;
    QVBoxLayout* m_content;
};

}  // namespace tav
