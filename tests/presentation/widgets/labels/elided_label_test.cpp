#include "presentation/widgets/labels/elided_label.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ElidedLabel, ATextThatFitsItsOwnSizeIsNeverCut) {
    // The width a layout gives from the size hint must hold the whole text, whatever its sub-pixel width.
    for (const QString& text :
         {QStringLiteral("Anaïs Dieng"), QStringLiteral("Rokhaya Sarr"), QStringLiteral("Fatou Sène"),
          QStringLiteral("Adja Maïmouna Ndiaye"), QStringLiteral("Aminata N'Diaye-Ménétrier de la Boissière")}) {
        ElidedLabel label;
        QFont font = label.font();
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        label.setFont(font);
        label.setText(text);
        label.resize(label.sizeHint());
        EXPECT_EQ(label.shownText(), text) << text.toStdString();
    }
}

}  // namespace
}  // namespace tav
