#pragma once

// Reads PDF bytes back with poppler's tools, as a person checking a document would.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace tav::test {

// Pages can be looked at by hand: TAV_PDF_DUMP=/some/dir keeps them there.
inline void dumpPdf(const QByteArray& bytes, const QString& name) {
    const QString dir = qEnvironmentVariable("TAV_PDF_DUMP");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name + ".pdf"));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// One word as pdftotext -bbox places it: points from the top left of its page, the box
// reaching from the font's ascent to its descent.
struct PdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;  // from 1
};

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
    std::vector<PdfWord> words() const {
        static const QRegularExpression word(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*)</word>");
        std::vector<PdfWord> out;
        int page = 0;
        for (const QString& line : run("pdftotext", {"-bbox", "-enc", "UTF-8", m_path, "-"}).split('\n')) {
            if (line.contains("<page ")) ++page;
            const auto m = word.match(line);
            if (!m.hasMatch()) continue;
            QString text = m.captured(5);
            text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
            text.replace("&amp;", "&");
            out.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble(), page});
        }
        return out;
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
