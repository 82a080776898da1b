#pragma once

#include <QWidget>

namespace tav {

// The page of a section whose screen is not there yet: a grey construction sign, the section's title
// and "Module à venir", centred. Children: "sectionPlaceholderTitle".
class SectionPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit SectionPlaceholder(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }

private:
    QString m_label;
};

}  // namespace tav
