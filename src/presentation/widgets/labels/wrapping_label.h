#pragma once

#include <QLabel>
#include <QList>
#include <QString>

#include <utility>

class QEvent;

namespace tav {

// A word-wrapped label that keeps its height for a width: a layout asks it many times per pass with the same
// width, and each answer laid its whole text out again (with a fallback font for an emoji, a good part of
// laying out a screen). The heights are forgotten when the text, the font or the style change.
class WrappingLabel : public QLabel {
public:
    explicit WrappingLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    mutable QString m_measured;  // the text the heights were found for
    mutable QList<std::pair<int, int>> m_heights;
};

}  // namespace tav
