#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace tav {

// A row of two or more joined segments of which exactly one is chosen: "Ce mois" / "Année entière",
// "Par classe" / "Par enseignant", "Parents" / "Enseignants". The chosen segment is pale blue with a blue
// text and a check mark; Left and Right move the choice when the control has the focus.
//
//   auto* period = new SegmentedToggle({QStringLiteral("Ce mois"), QStringLiteral("Année entière")}, this);
//   connect(period, &SegmentedToggle::currentChanged, this, [this](int index) { m_wholeYear = index == 1; refresh();
//   });
//
// currentChanged follows the user's choices only (not setCurrentIndex). Segments are named "segment_0",
// "segment_1", ...; objectName "segmentedToggle" unless named.
class SegmentedToggle : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedToggle(const QStringList& labels, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    int count() const { return int(m_labels.size()); }
    QAbstractButton* segment(int index) const;

signals:
    void currentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(int index);

    QStringList m_labels;
    QButtonGroup* m_group;
    int m_current = 0;
};

}  // namespace tav
