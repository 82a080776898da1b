#pragma once

// Reads PDF bytes back with poppler's tools, as a person checking a document would.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tav::test {

class PdfTools {
public:
    explicit PdfTools(const QByteArray& pdf) {
        m_path = m_dir.filePath("doc.pdf");
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly)) f.write(pdf);
    }

    QString path() const { return m_path; }
    // Text in reading order; "-layout" keeps the columns of a line on that line.
    QString text(bool layout = true, int page = 0) const {
        QStringList args;
        if (layout) args << "-layout";
        if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
        return run("pdftotext", args << "-enc"
                                     << "UTF-8" << m_path << "-");
    }
    QString info() const { return run("pdfinfo", {m_path}); }
    QString fonts() const { return run("pdffonts", {m_path}); }
    int pages() const {
        for (const QString& line : info().split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        return -1;
    }
    // Renders page 1 to a PNG next to the file (for looking at it by hand).
    QString render(const QString& target, int dpi = 80) const {
        run("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile", m_path, target});
        return target + ".png";
    }

    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace tav::test
