/*
 * Builds an Excel workbook for the import benchmarks and returns its bytes. importWorkbook writes
 * a header row, then one row per pupil whose every cell is derived from the row index by modular
 * arithmetic over the name, first-name and place tables. It closes the workbook to write the file,
 * then reads the file back. Any failure ends the process with exit code 1.
 */
#pragma once

// The workbook of pupils a school would prepare for the import, written with libxlsxwriter: typed texts,
// dates as date cells on every other line and as text otherwise, phones as numbers or texts, two or three
// pupils per family, in classes named "Classe 1", "Classe 2", ...
#include <xlsxwriter.h>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace tav::bench {

// The loop picks from the tables below with % 12, % 20 and % 7, so changing a table's length
// requires changing its modulus too.
inline const char* const kImportFirstNames[] = {"Aïssatou", "Mamadou", "Ndèye Fatou", "Cheikh Ahmadou",
                                                "Maïmouna", "Ousmane", "Khadidiatou", "Serigne Mbaye",
                                                "Aminata",  "Babacar", "Mariètou",    "El Hadji"};
inline const char* const kImportLastNames[] = {"Diop", "Ndiaye", "Fall",  "Sow",   "Ba",    "Gueye", "Mbaye",
                                               "Sarr", "Faye",   "Thiam", "Cissé", "Kâ",    "Diouf", "Ndour",
                                               "Sène", "Wade",   "Niang", "Seck",  "Touré", "Camara"};
inline const char* const kImportPlaces[] = {"Dakar",   "Thiès", "Saint-Louis", "Ziguinchor",
                                            "Kaolack", "Mbour", "Rufisque"};

inline QString className(int c) {
    // Numbering starts at 1, so index 0 gives "Classe 1".
    return QStringLiteral("Classe %1").arg(c + 1);
}

// Writes the workbook of `lines` pupils in `classes` classes into `file` and gives its bytes.
inline QByteArray importWorkbook(const QString& fileName, int lines, int classes) {
    const QByteArray path = fileName.toLocal8Bit();
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Élèves");
    lxw_format* day = workbook_add_format(wb);
    format_set_num_format(day, "dd/mm/yyyy");
    const char* header[] = {"Nom",    "Prénom",     "Sexe",          "Date de naissance", "Lieu de naissance",
                            "Classe", "Nom parent", "Prénom parent", "Téléphone",         "Remarques"};
    // The ten header cells match the ten columns, numbered 0 to 9, that each row writes.
    for (int c = 0; c < 10; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), header[c], nullptr);
    for (int i = 0; i < lines; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        // Integer division groups the rows as 0, 0, 0, 1, 1, 2, 2, 2, 3, 3, so families alternate
        // between three and two pupils. Each family shares a last name and a phone number.
        const int family = i * 2 / 5;  // 2.5 pupils per family on average
        const QByteArray last = kImportLastNames[family % 20];
        // Every third pupil gets a compound first name; for example, row 0 gives "Aïssatou Marie".
        const QByteArray first = QByteArray(kImportFirstNames[i % 12]) + (i % 3 == 0 ? " Marie" : "");
        worksheet_write_string(ws, r, 0, last.constData(), nullptr);
        worksheet_write_string(ws, r, 1, first.constData(), nullptr);
        worksheet_write_string(ws, r, 2, i % 2 ? "M" : "F", nullptr);
        if (i % 2) {
            // Capping the day at 28 keeps every month valid; i = 1 gives day 2, month 2, 2011.
            lxw_datetime birth{2010 + i % 8, 1 + i % 12, 1 + i % 28, 0, 0, 0};
            worksheet_write_datetime(ws, r, 3, &birth, day);
        } else {
            // The day and month are not zero-padded, so i = 0 gives "1/1/2010".
            const QByteArray text =
                QStringLiteral("%1/%2/%3").arg(1 + i % 28).arg(1 + i % 12).arg(2010 + i % 8).toUtf8();
            worksheet_write_string(ws, r, 3, text.constData(), nullptr);
        }
        worksheet_write_string(ws, r, 4, kImportPlaces[i % 7], nullptr);
        worksheet_write_string(ws, r, 5, className(i % classes).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 6, last.constData(), nullptr);
        worksheet_write_string(ws, r, 7, kImportFirstNames[(family + 5) % 12], nullptr);
        // The multiplication comes before the %, so family 1 gets 770007919. Odd families store
        // the number as a numeric cell, and even families store it as text after "+221 ".
        const qint64 phone = 770000000 + qint64(family) * 7919 % 9999999;
        if (family % 2)
            worksheet_write_number(ws, r, 8, double(phone), nullptr);
        else
            worksheet_write_string(ws, r, 8, ("+221 " + QByteArray::number(phone)).constData(), nullptr);
        // Only every tenth row has a remark; the others leave column 9 empty.
        if (i % 10 == 0) worksheet_write_string(ws, r, 9, "Allergie signalée par la famille", nullptr);
    }
    // Closing the workbook is what writes the file to disk.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        std::fprintf(stderr, "workbook not written\n");
        std::exit(1);
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) std::exit(1);
    return file.readAll();
}

}  // namespace tav::bench
