#pragma once

#include <QWidget>

namespace tav {

// A full page with a busy indicator in its centre, while the start-up reads are under way.
class LoadingPage : public QWidget {
    Q_OBJECT

public:
    explicit LoadingPage(QWidget* parent = nullptr);
};

}  // namespace tav
