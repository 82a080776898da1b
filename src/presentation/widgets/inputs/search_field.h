#pragma once

#include <QLineEdit>

namespace tav {

// A search box: a magnifying glass at the start, a grey hint, and a fixed width when one is given.
// Pupils, staff, payments, access codes, the guardian search and the subscription dialog use it; each
// change of its text is the screen's search text (textChanged / textEdited).
//
//   auto* search = new SearchField(QStringLiteral("Nom, prénom ou matricule..."), 280, this);
//   connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { setSearch(text); });
//
// objectName "searchField" unless named.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchField(const QString& hint = {}, int width = 0, QWidget* parent = nullptr);
};

}  // namespace tav
