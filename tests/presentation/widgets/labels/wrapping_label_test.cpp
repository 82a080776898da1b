#include "presentation/widgets/labels/wrapping_label.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

namespace tav {
namespace {

// The height a plain word-wrapped label gives `text` at `width` in `font`.
int plainHeight(const QString& text, const QFont& font, int width) {
    QLabel label(text);
    label.setWordWrap(true);
    label.setFont(font);
    return label.heightForWidth(width);
}

TEST(WrappingLabel, HeightFollowsTheTextHoweverItIsSetAndTheFont) {
    const QString longer = QStringLiteral("Groupe Scolaire Privé Cheikh Anta Diop de Sédhiou, annexe de Ziguinchor");
    WrappingLabel label(QStringLiteral("Court"));
    const int one = label.heightForWidth(160);
    EXPECT_EQ(one, plainHeight(QStringLiteral("Court"), label.font(), 160));

    // Through the label's own interface, as a screen holding it as a QLabel sets it.
    QLabel& plain = label;
    plain.setText(longer);
    EXPECT_GT(label.heightForWidth(160), one);
    EXPECT_EQ(label.heightForWidth(160), plainHeight(longer, label.font(), 160));
    EXPECT_EQ(label.heightForWidth(600), plainHeight(longer, label.font(), 600));

    QFont larger = label.font();
    larger.setPointSize(larger.pointSize() * 2);
    label.setFont(larger);
    EXPECT_EQ(label.heightForWidth(160), plainHeight(longer, larger, 160));
}

}  // namespace
}  // namespace tav
