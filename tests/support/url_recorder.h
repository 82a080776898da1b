#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace tav::test {

// Stands for the system's file handler: records what would have been opened.
//   QDesktopServices::setUrlHandler("file", &recorder, "open");
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url);
};

}  // namespace tav::test
